#pragma once

#include "MsgDlgTypes.h"

#include <QColor>
#include <QDialog>
#include <QRegion>

#include <optional>

class QLabel;
class QPushButton;

// The message window, built at run time from a text, a kind and a set of
// buttons, with the look of MsgDlgSettings() as it stands when it is built.
//
// Its children carry fixed object names so that callers and tests can find
// them: "ThePanel" (with the panel body), "Image" (the icon, absent for a
// custom message), "Message" (the text) and one button per member of the set,
// named by its component name ("Yes", "NoToAll", ...).
//
// Escape presses the cancel button: Cancel, else No, else OK, when it is in
// the set; without any of them Escape does nothing. Closing the window in any
// other way gives mrCancel. Help calls the help handler and keeps the window.
class MessageForm : public QDialog
{
    Q_OBJECT

public:
    // `text` may break lines with "\r\n", "\r" or "\n". Enter presses
    // `defaultButton` (msgDlgDefaultButton of the set when it is not given).
    MessageForm(const QString &text, MsgDlgType kind, MsgDlgButtons buttons, int language,
                std::optional<MsgDlgButton> defaultButton = std::nullopt);
    ~MessageForm() override;

    int helpContext() const { return m_helpContext; }
    void setHelpContext(int context) { m_helpContext = context; }

    // The button Enter presses wherever the focus is (only plain buttons have
    // one) and the button Escape presses; nullptr when the set has none.
    QPushButton *defaultButton() const { return m_defaultButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

    // The shape the window is clipped to; empty unless corners are curved.
    const QRegion &windowRegion() const { return m_region; }

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buttonClicked(MsgDlgButton button);

    int m_helpContext = 0;
    QRegion m_region;
    QPushButton *m_defaultButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    bool m_gradientFill = false;
    QColor m_gradientTop;
    QColor m_gradientBottom;
};
