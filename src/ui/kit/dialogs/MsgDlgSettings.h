#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// The look of every message dialog of the process. A default-constructed
// record holds the values the dialogs have before the program says otherwise;
// setProgramMsgDlgSettings() puts in the program's own look. A dialog reads the
// record once, when it is built.
struct MessageDialogSettings
{
    // Row of the language table.
    int language = 0;
    // On: a dialog frame with a title bar. Off: no border and no title bar.
    bool bordered = true;
    // On: the panel "ThePanel" fills the window and holds every control.
    bool panelBody = false;
    // Colour scheme of the panel; 4 is the sky scheme.
    int panelScheme = 4;
    // On: gradient buttons in the button scheme instead of plain push buttons.
    bool styledButtons = false;
    // Colour scheme of the styled buttons; 8 is the blue that goes with the sky.
    int buttonScheme = 8;
    // On: the whole window uses messageFont; off: the system's message font.
    bool customFont = false;
    // The message text always uses it.
    QFont messageFont{QStringLiteral("Verdana"), 10, QFont::Bold};
    // Reading direction of the message text.
    Qt::LayoutDirection textDirection = Qt::RightToLeft;
    // A vertical gradient behind the controls; only without the panel body,
    // which covers the window.
    bool gradientFill = false;
    QColor gradientTop{157, 185, 235};
    QColor gradientBottom{61, 149, 255};
    // Clip the window to a rectangle with curved corners; only without the
    // panel body.
    bool curvedCorners = false;
    // Width and height, in pixels, of the ellipse that shapes each corner.
    int cornerSize = 15;
};

// The one settings record of the process. It lives until the process ends; the
// program changes it once at start-up, before any dialog is shown. First use
// must come after the application object exists, since the record holds a font.
MessageDialogSettings &MsgDlgSettings();

// The program's look: Persian, borderless, the sky panel, styled blue buttons,
// Tahoma 10 pt bold, right to left. The gradient fill and the curved corners
// are switched on as well but the panel covers them.
void setProgramMsgDlgSettings();
