// FollowKeyboard, apart from KeyboardLayout.cpp: the X11 headers there define FocusIn.

#include "KeyboardLayout.h"

#include <QEvent>
#include <QObject>

namespace {

// Lives as a child of the editor it watches.
class KeyboardFollower : public QObject
{
public:
    KeyboardFollower(QObject *editor, bool farsi)
        : QObject(editor)
        , m_farsi(farsi)
    {
        editor->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            Lang().setFarsiLang(m_farsi);
        return false;
    }

private:
    bool m_farsi;
};

} // namespace

void FollowKeyboard(QObject *editor, bool farsi)
{
    new KeyboardFollower(editor, farsi);
}
