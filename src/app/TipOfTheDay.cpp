/*
 * Picks a tip with one query: random order, the shown id left out, at most one row.
 */
#include "TipOfTheDay.h"

#include "platform/db/SqlQuery.h"

Tip NextTip(SqlDatabase &database, int shownId)
{
    SqlQuery query(database);
    query.prepare(u"select id,tip from tip\n"
                  "where id <> :id\n"
                  "order by random()\n"
                  "limit 1"_qs);
    query.bindValue(u":id"_qs, shownId);
    Tip tip;
    // When no row comes back, the default Tip stays: id 0, empty text.
    if (query.next()) {
        tip.id = query.value(0).toInt();
        tip.text = query.value(1).toString();
    }
    return tip;
}
