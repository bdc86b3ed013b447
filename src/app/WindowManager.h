#pragma once

// Whether a window manager (or compositor) looks after the program's windows:
// it carries out the request to maximise. Under X11 that is a manager that
// announces itself on the root window; Wayland always has its compositor.
// Without one (a bare X server) a window shows at the geometry it is given.
bool WindowManagerRunning();
