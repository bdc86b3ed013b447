#pragma once

#include <QList>
#include <QString>

#include <optional>

class SqlDatabase;

// The reasons for payment («بابت») the Sayad system knows, each by its code
// (e.g. GPPC for buying goods) with its Persian text; delivered as the rows
// of sayad_reason. A cheque is registered with one of them, and the bank's
// app asks for the code.

struct SayadReason
{
    QString code;
    QString text;
    bool active = true;
};

// The reasons in the order of their texts; the inactive ones only when asked.
QList<SayadReason> ReadSayadReasons(SqlDatabase &database, bool withInactive = false);

// The reason of `code`, active or not; nothing for an unknown code.
std::optional<SayadReason> FindSayadReason(SqlDatabase &database, const QString &code);

// "CODE text", as a page or a list shows a reason; `code` alone when it is
// unknown, empty for an empty code.
QString SayadReasonLabel(SqlDatabase &database, const QString &code);
