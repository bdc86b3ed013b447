#include "OrganizationLogo.h"

#include "platform/db/SqlQuery.h"
#include "platform/notify/BidiText.h"

#include <QByteArray>

QImage ReadOrganizationLogo(SqlDatabase &database, const QString &column)
{
    SqlQuery query(database);
    query.prepare(u"select `"_qs + column + u"` from organization limit 1"_qs);
    QByteArray data;
    if (query.next())
        data = query.value(0).toByteArray();
    query.close();
    if (data.isEmpty())
        return {};
    // A JPEG file begins with the start-of-image marker; the check keeps the
    // decoder from taking a picture of another kind for one.
    QImage decoded;
    if (data.startsWith("\xFF\xD8\xFF"))
        decoded = QImage::fromData(data, "JPEG");
    if (decoded.isNull()) {
        throw OrganizationLogoError(u"لوگوي سازمان تصوير "_qs + Isolated(u"JPEG"_qs)
                                    + u" نيست و گزارش ساخته نمي شود. "_qs + u"در ستون "_qs + Isolated(column)
                                    + u" جدول "_qs + Isolated(u"organization"_qs) + u" يک تصوير "_qs
                                    + Isolated(u"JPEG"_qs) + u" بگذاريد يا آن را خالي کنيد."_qs);
    }
    return decoded;
}
