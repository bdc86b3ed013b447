#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString ProgramFolder()
{
    QString folder = qEnvironmentVariable("CHEQUE_PROGRAM_DIR");
    if (folder.isEmpty()) {
        folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                              : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    }
    folder = QDir::cleanPath(QDir(folder).absolutePath());
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString ReportTemplatePath(const QString &reportsFolder, const QString &fileName)
{
    QString folder = reportsFolder.isEmpty() ? ProgramFolder() + u"reports/"_qs : reportsFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + fileName;
}
