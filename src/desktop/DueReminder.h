#pragma once

#include "DesktopNotifier.h"

#include <QDate>
#include <QString>

#include <optional>

// The cheques that fall due, told to the desktop as well as in the status bar:
// once after the login, then again on each new day while the program runs,
// so that a program left open for days still reminds of the cheques of each
// day. A caller looks now and then (a timer of a few minutes); the reminder
// says whether this look is the day's first.
class DueReminder
{
public:
    // The action of the notification's button, besides the click on the
    // notification itself (DesktopNotifier::DefaultAction): both open the
    // due list.
    static constexpr auto DueListAction = "open-due-list";

    // True, once a day, when the due cheques are to be told on `today`. A day
    // whose look found nothing due, or could not read the cheques, is not
    // looked at again.
    bool takeTurn(const QDate &today);

private:
    // Whether a look on `today` is the day's first, after the last one on
    // `lastLook` (invalid before the first). A clock put back is a new day too.
    static bool IsNewDay(const QDate &lastLook, const QDate &today);

    QDate m_lastLook;
};

// The notification of the cheques that fall due: `count` cheques, said as
// `notice` says them (the status bar's words). None when no cheque falls due.
// With `offerDueList` a click on it, or its button, asks for the due list; a
// user who may not open the list is offered nothing to press.
std::optional<DesktopNotice> DueChequesNotice(qint64 count, const QString &notice, bool offerDueList);
