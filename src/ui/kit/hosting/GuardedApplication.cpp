#include "GuardedApplication.h"

#include "platform/notify/ErrorText.h"
#include "platform/notify/PlainMessage.h"

#include <exception>

namespace {

// Shows the error being handled; called from a catch block.
void showCaughtError()
{
    try {
        throw;
    } catch (const std::exception &error) {
        ShowPlainMessage(ErrorText(error));
    } catch (...) {
        ShowPlainMessage(UnexpectedErrorMessage());
    }
}

} // namespace

bool RunShowingErrors(const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (...) {
        showCaughtError();
    }
    return false;
}

QString UnexpectedErrorMessage()
{
    return u"خطاي پيش بيني نشده اي رخ داد ؛ کار نيمه تمام ماند"_qs;
}

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    // Every event passes here: a plain try costs nothing until something
    // throws, where wrapping each event in a function object would not.
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showCaughtError();
    }
    // The action is abandoned: a window whose close query failed stays open,
    // an event that failed is not taken as handled.
    event->ignore();
    return false;
}
