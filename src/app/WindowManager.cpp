/*
 * Checks the manager through the EWMH check property, read twice: on the root window, then on the
 * window it names. Without a QGuiApplication or an X display, the answer is false. On a platform
 * other than X11, the answer is true except on the offscreen platform.
 */
#include "WindowManager.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

bool WindowManagerRunning()
{
    if (!qGuiApp)
        return false;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return QGuiApplication::platformName() != u"offscreen"_qs;
    Display *display = x11->display();
    if (!display)
        return false;

    // A compliant manager names its own window on the root window, and that
    // window names itself back.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    const auto supportingWindow = [&](Window window) -> Window {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char *data = nullptr;
        Window found = None;
        // Accepts exactly one 32-bit WINDOW item; any other type, format or count gives None. Xlib
        // allocates data, so it is freed whatever the outcome.
        if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &remaining,
                               &data)
                == Success
            && type == XA_WINDOW && format == 32 && count == 1)
            found = *reinterpret_cast<Window *>(data);
        if (data)
            XFree(data);
        return found;
    };
    const Window manager = supportingWindow(DefaultRootWindow(display));
    // The root's property alone is not enough: the window it names must name itself too.
    return manager != None && supportingWindow(manager) == manager;
}
