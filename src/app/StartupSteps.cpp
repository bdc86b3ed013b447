#include "StartupSteps.h"

#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "platform/notify/BidiText.h"
#include "texts/SolarHijri.h"
#include "users/Login.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool RemoveTempFolder(const QString &programFolder)
{
    const QString folder = programFolder + u"temp"_qs;
    const QFileInfo info(folder);
    // A link named temp goes itself; the folder it points at is never
    // emptied.
    if (info.isSymLink())
        return QFile::remove(folder);
    if (!info.isDir())
        return true;
    SolarHijri::DeleteFilesByMask(folder + u"/*.*"_qs);
    // The files go above; links in the folder, which that leaves alone, go
    // as links.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink())
            QFile::remove(entry.absoluteFilePath());
    }
    return QDir().rmdir(folder);
}

bool CountProgramStart(SqlDatabase &database)
{
    // One statement, so that two starts at the same moment both count; only
    // a sane count (digits, no more than a 64-bit count can go on from) is
    // counted on.
    SqlQuery query(database);
    query.prepare(u"update parameter set var_value = cast(cast(var_value as integer) + 1 as text)"
                  " where var_name = 'run_num' and length(var_value) between 1 and :digits"
                  " and trim(var_value, '0123456789') = ''"_qs);
    query.bindValue(u":digits"_qs, kRunNumberDigits);
    query.exec();
    return database.changes() == 1;
}

QString TempFolderErrorMessage(const QString &programFolder)
{
    return u"پوشه موقت "_qs + Isolated(QDir::toNativeSeparators(programFolder + u"temp"_qs))
        + u" پاک نشد ؛ پرونده ها يا پوشه هاي داخل آن را پاک کنيد و نرم افزار را دوباره اجرا کنيد"_qs;
}

QString RunCounterErrorMessage(const QString &value)
{
    return u"مقدار « "_qs + Isolated(value) + u" » در پارامتر "_qs + Isolated(u"run_num"_qs)
        + u" تعداد درستي از اجراهاي نرم افزار نيست ( فقط رقم ، حداکثر ۱۵ رقم )"_qs;
}
