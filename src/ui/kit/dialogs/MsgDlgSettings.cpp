#include "MsgDlgSettings.h"

#include "MsgDlgLanguages.h"

MessageDialogSettings &MsgDlgSettings()
{
    // Built on first use rather than at load time, so that its font is made
    // after the application object exists.
    static MessageDialogSettings settings;
    return settings;
}

void setProgramMsgDlgSettings()
{
    MessageDialogSettings &s = MsgDlgSettings();
    s.language = langPersian;
    s.bordered = false;
    s.panelBody = true;
    s.panelScheme = 4;
    s.styledButtons = true;
    s.buttonScheme = 8;
    s.customFont = true;
    s.messageFont = QFont(QStringLiteral("Tahoma"), 10, QFont::Bold);
    s.textDirection = Qt::RightToLeft;
    s.gradientFill = true;
    s.gradientTop = QColor(0, 0, 128);
    s.gradientBottom = QColor(0, 0, 0);
    s.curvedCorners = true;
    s.cornerSize = 40;
}
