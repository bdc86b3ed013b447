/*
 * Runs the start-up safety steps in a fixed order and gathers their failures instead of stopping
 * at the first. Each failure is stored as a Persian heading followed by the error's own message,
 * and later steps still run. The two removals of leftovers run outside the catcher, so an
 * exception from them reaches the caller. The upgrade backup and the upgrade run only when the
 * check succeeded and answered yes.
 */
#include "StartSafeguards.h"

#include "DatabaseBackups.h"
#include "DatabaseRestore.h"
#include "SchemaUpgrade.h"

#include "platform/notify/UserError.h"

namespace {

// Catches UserError, keeping its message, and any other std::exception, keeping what(); anything
// else propagates to the caller.
template <typename Step>
void run(QStringList &failures, const QString &what, Step step)
{
    try {
        step();
    } catch (const UserError &error) {
        failures.append(what + u"\n"_qs + error.message());
    } catch (const std::exception &error) {
        failures.append(what + u"\n"_qs + QString::fromUtf8(error.what()));
    }
}

} // namespace

QStringList SafeguardAtStart(SqlDatabase &database, const QString &programFolder, int keep)
{
    QStringList failures;
    // The program holds the folder: nothing is being restored, and what a
    // killed backup or restore left is removed.
    RemoveUnfinishedBackups(programFolder);
    RemoveUnfinishedRestore(programFolder);
    run(failures, u"پشتيبان روزانه پايگاه داده گرفته نشد. برنامه کار مي کند، ولي از امروز پشتيباني نيست."_qs,
        [&] { TakeStartBackup(database, programFolder, keep); });
    bool upgrade = false;
    // If the check throws, upgrade stays false and no upgrade is tried.
    run(failures, u"ساختار پايگاه داده خوانده نشد."_qs, [&] { upgrade = SchemaUpgradeNeeded(database); });
    if (upgrade) {
        run(failures, u"پيش از ارتقاي ساختار پايگاه داده پشتيبان گرفته نشد."_qs,
            [&] { TakeBackup(database, programFolder, BackupKind::Upgrade, keep); });
        run(failures,
            u"ارتقاي ساختار پايگاه داده انجام نشد؛ مرحله اي که نوشته نشد هيچ تغييري در پايگاه داده نگذاشت."_qs,
            [&] { UpgradeSchema(database); });
    }
    return failures;
}
