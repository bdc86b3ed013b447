/*
 * Handles the start-up case where the database cannot be used. It looks for the newest backup that
 * passes the check; if there is none it says so and gives false. Otherwise it asks whether to
 * restore from that backup. Only an explicit Yes followed by a restore that does not throw gives
 * true; a throwing restore shows its error and gives false.
 */
#include "DatabaseRecovery.h"

#include "BackupTexts.h"

#include "data/DataModule.h"
#include "data/ProgramFolder.h"
#include "data/safety/DatabaseBackups.h"
#include "platform/notify/BidiText.h"
#include "platform/notify/ErrorText.h"
#include "platform/notify/PlainMessage.h"
#include "ui/kit/dialogs/MessDlgs.h"

bool OfferNewestGoodBackup(const DatabaseUnusableError &error)
{
    const std::optional<BackupFile> backup = NewestGoodBackup(DataFolder());
    if (!backup) {
        ShowPlainMessage(error.message() + u"\n\n"_qs + u"پشتيبان سالمي در پوشه "_qs
                         + Isolated(BackupFolder(DataFolder())) + u" نيست. "_qs
                         + u"فايل پايگاه داده را از نسخه اي که جاي ديگري نگه داشته ايد برگردانيد."_qs);
        return false;
    }
    const QString question = error.message() + u"\n\n"_qs + u"تازه ترين پشتيبان سالم، "_qs + DescribeBackup(*backup)
        + u"، در پوشه پشتيبان هست. "_qs
        + u"پايگاه داده از آن بازيابي شود؟ فايل کنوني در پوشه پشتيبان نگه داشته مي شود."_qs;
    // Only the Yes button goes on, and any other answer leaves the file untouched.
    if (MsgDlg(question, mtConfirmation, {mbYes, mbNo}) != mrYes)
        return false;
    try {
        DM->RestoreFromBackup(backup->path, BackupsToKeep());
    } catch (const std::exception &restoreError) {
        ShowPlainMessage(ErrorText(restoreError));
        return false;
    }
    ShowMsg(u"پايگاه داده از پشتيبان "_qs + DescribeBackup(*backup) + u" بازيابي شد."_qs);
    return true;
}
