/*
 * Helpers for start-up chores: clearing the program's temp folder, counting runs in the run_num
 * parameter, and the Persian messages for when either fails.
 */
#include "StartupSteps.h"

#include "data/DataModule.h"
#include "platform/notify/BidiText.h"
#include "texts/StoM.h"

#include <QDir>
#include <QFileInfo>

// programFolder is joined to "temp" as it stands, so it must end in a separator. A missing folder
// counts as success; false means the folder could not be removed.
bool RemoveTempFolder(const QString &programFolder)
{
    const QString folder = programFolder + u"temp"_qs;
    if (!QFileInfo(folder).isDir())
        return true;
    TStoM::DeleteFilesByMask(folder + u"/*.*"_qs);
    return QDir().rmdir(folder);
}

bool CountProgramStart()
{
    bool isNumber = false;
    // A run_num that is not an integer is left as it is, and false is returned.
    const int count = DM->GetParam(u"run_num"_qs).toInt(&isNumber);
    if (!isNumber)
        return false;
    DM->SetParam(u"run_num"_qs, QString::number(count + 1));
    return true;
}

QString TempFolderErrorMessage(const QString &programFolder)
{
    return u"پوشه موقت "_qs + Isolated(QDir::toNativeSeparators(programFolder + u"temp"_qs))
           + u" پاک نشد ؛ پرونده ها يا پوشه هاي داخل آن را پاک کنيد و نرم افزار را دوباره اجرا کنيد"_qs;
}

QString RunCounterErrorMessage(const QString &value)
{
    return u"مقدار « "_qs + value + u" » در پارامتر run_num عدد صحيح نيست"_qs;
}
