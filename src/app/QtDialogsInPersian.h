#pragma once

// Qt's own dialogs (the file dialog, the print dialog, the print preview's
// tool tips) in Persian, as the rest of the program.

// Loads Qt's Persian translations (Debian's qt6-translations-l10n) into the
// application. False when they are not installed: the dialogs then stay in
// English and the program goes on.
bool InstallQtPersianTranslations();

// A file's path reads left to right whatever the window's direction: in a
// right-to-left file dialog "/home/ali/cheques.pdf" would otherwise show as
// "home/ali/cheques.pdf/". Makes the path boxes of every file dialog and
// print dialog the program opens from now on left to right (the dialogs
// themselves stay right to left). Harmless to call again.
void KeepFilePathsLeftToRight();
