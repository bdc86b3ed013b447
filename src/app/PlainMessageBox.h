#pragma once

// Makes the plain messages of the logic (ShowPlainMessage) appear in the
// platform's own message box, as the system's error box of the program.
void installPlainMessageBox();
