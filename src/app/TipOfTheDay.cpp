#include "TipOfTheDay.h"

#include "data/DataModule.h"

TTip NextTip(int shownId)
{
    SqlQuery &query = DM->ScratchQuery1;
    query.prepare(u"select id,tip from tip\n"
                  "where id <> :id\n"
                  "order by random()\n"
                  "limit 1"_qs);
    query.bindValue(u":id"_qs, shownId);
    TTip tip;
    if (query.next()) {
        tip.id = query.value(0).toInt();
        tip.text = query.value(1).toString();
    }
    query.close();
    return tip;
}
