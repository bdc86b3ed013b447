/*
 * Formats a backup as one line for questions and messages: its slashed date, its time and, in
 * parentheses, why it was taken.
 */
#include "BackupTexts.h"

#include "data/safety/DatabaseBackups.h"
#include "platform/notify/BidiText.h"
#include "texts/SolarHijri.h"

QString DescribeBackup(const BackupFile &backup)
{
    return Isolated(SolarHijri::SlashDate(backup.shamsiDate)) + u" ساعت "_qs
        + Isolated(backup.time.toString(u"HH:mm:ss"_qs)) + u" ("_qs + BackupKindText(backup.kind) + u')';
}
