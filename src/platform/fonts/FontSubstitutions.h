#pragma once

// The layouts, templates and dialogs name fonts of the desktop the program came
// from (Tahoma, B Nazanin, zar, ...). Registering substitutions maps each of
// them onto an installed font that holds Persian letters, on screen and on
// paper alike. Call once after the QGuiApplication exists and before any text
// is measured.
void registerFontSubstitutions();
