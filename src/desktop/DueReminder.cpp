/*
 * Decides once per day whether due cheques are told, and builds their notification.
 */
#include "DueReminder.h"

#include "platform/notify/BidiText.h"

bool DueReminder::IsNewDay(const QDate &lastLook, const QDate &today)
{
    // An invalid today is never new; any other date than the last look is, earlier ones included.
    return today.isValid() && today != lastLook;
}

bool DueReminder::takeTurn(const QDate &today)
{
    if (!IsNewDay(m_lastLook, today))
        return false;
    // Recorded on the first look, so later looks that day return false.
    m_lastLook = today;
    return true;
}

std::optional<DesktopNotice> DueChequesNotice(qint64 count, const QString &notice, bool offerDueList)
{
    if (count <= 0)
        return std::nullopt;
    // The title of the due list, which the notification opens.
    DesktopNotice told{u"چک هاي سررسيد"_qs, RightToLeftLines(notice), {}};
    if (offerDueList) {
        const QString label = u"نمايش چک هاي سررسيد"_qs;
        told.actions = {{QString::fromLatin1(DesktopNotifier::DefaultAction), label},
                        {QString::fromLatin1(DueReminder::DueListAction), label}};
    }
    return told;
}
