#include "ErrorGuard.h"

#include "platform/notify/ErrorText.h"
#include "platform/notify/PlainMessage.h"

#include <exception>

bool RunShowingErrors(const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const std::exception &error) {
        ShowPlainMessage(ErrorText(error));
    } catch (...) {
        ShowPlainMessage(UnexpectedErrorMessage());
    }
    return false;
}

QString UnexpectedErrorMessage()
{
    return u"خطاي پيش بيني نشده اي رخ داد ؛ کار نيمه تمام ماند"_qs;
}

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    bool handled = false;
    if (!RunShowingErrors([&] { handled = QApplication::notify(receiver, event); })) {
        // The action is abandoned: a window whose close query failed stays
        // open, an event that failed is not taken as handled.
        event->ignore();
        return false;
    }
    return handled;
}
