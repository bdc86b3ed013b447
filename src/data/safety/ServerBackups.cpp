/*
 * Backs up and restores the server database by running pg_dump and pg_restore as child processes
 * and turning their failures into BackupError with Persian messages. TakeServerBackup writes a
 * custom-format dump beside the other backups. RestoreServerBackup first runs the same checks as
 * CheckServerBackup: the archive's leading bytes, then a listing by pg_restore. Only after both
 * pass does it restore.
 */
#include "ServerBackups.h"

#include "BackupError.h"
#include "DatabaseBackups.h"

#include "platform/notify/BidiText.h"

#include <QFile>
#include <QProcess>

namespace {

// ok is true only when the tool exited normally with code 0; output is its trimmed standard error.
struct ToolRun
{
    bool ok = false;
    QString output;
};

// The tools run without a shell: the connection string is one argument and
// can say nothing but where to connect.
ToolRun runTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.setProgram(tool);
    process.setArguments(arguments);
    process.start();
    // A tool that cannot start within ten seconds is taken as not installed.
    if (!process.waitForStarted(10000))
        return {false, QStringLiteral("«%1» اجرا نشد؛ بسته postgresql-client را نصب کنيد.").arg(tool)};
    // No time limit, since dumping or restoring a large database can take long.
    process.waitForFinished(-1);
    const QString output = QString::fromUtf8(process.readAllStandardError()).trimmed();
    return {process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, output};
}

} // namespace

bool IsServerBackup(const QString &file)
{
    QFile archive(file);
    // pg_dump's custom format begins with "PGDMP".
    return archive.open(QIODevice::ReadOnly) && archive.read(5) == "PGDMP";
}

QString TakeServerBackup(const QString &connection, const QString &programFolder, const QDateTime &now)
{
    const QString path = NewBackupPath(programFolder, BackupKind::Manual, now, u".dump"_qs);
    // The dump goes to a ".part" file and is renamed only on success, so a failed dump leaves
    // nothing at the backup path.
    const QString partial = path + u".part"_qs;
    const ToolRun dump =
        runTool(u"pg_dump"_qs,
                {u"--format=custom"_qs, u"--no-owner"_qs, u"--file="_qs + partial, u"--dbname="_qs + connection});
    if (!dump.ok) {
        QFile::remove(partial);
        throw BackupError(u"پشتيبان پايگاه داده سرور گرفته نشد: "_qs + Isolated(dump.output));
    }
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        throw BackupError(QStringLiteral("فايل پشتيبان «%1» نوشته نشد.").arg(Isolated(path)));
    }
    return path;
}

QStringList CheckServerBackup(const QString &file)
{
    if (!IsServerBackup(file))
        return {QStringLiteral("«%1» پشتيبان پايگاه داده سرور نيست.").arg(Isolated(file))};
    // "--list" only reads the archive's contents and touches no database.
    const ToolRun list = runTool(u"pg_restore"_qs, {u"--list"_qs, file});
    if (!list.ok)
        return {QStringLiteral("پشتيبان «%1» خوانده نشد: %2").arg(Isolated(file), Isolated(list.output))};
    return {};
}

void RestoreServerBackup(const QString &connection, const QString &file)
{
    const QStringList problems = CheckServerBackup(file);
    if (!problems.isEmpty())
        throw BackupError(problems.join(u'\n'));
    // "--single-transaction" with "--exit-on-error" rolls the whole restore back at the first
    // error, which is what the failure message promises.
    const ToolRun restore = runTool(u"pg_restore"_qs,
                                    {u"--clean"_qs, u"--if-exists"_qs, u"--no-owner"_qs, u"--single-transaction"_qs,
                                     u"--exit-on-error"_qs, u"--dbname="_qs + connection, file});
    if (!restore.ok)
        throw BackupError(u"پشتيبان روي سرور بازيابي نشد و پايگاه داده سرور همان است که بود: "_qs
                          + Isolated(restore.output));
}
