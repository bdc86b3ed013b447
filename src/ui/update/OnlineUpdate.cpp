#include "OnlineUpdate.h"

#include "DownloadFile.h"
#include "ProgressWindow.h"

#include "data/DataModule.h"
#include "data/ProgramFolder.h"
#include "data/safety/DatabaseBackups.h"
#include "desktop/ShellSettings.h"
#include "desktop/SiteCheck.h"
#include "platform/notify/BidiText.h"
#include "platform/notify/ErrorText.h"
#include "platform/notify/PlainMessage.h"
#include "ui/kit/dialogs/MessDlgs.h"
#include "update/PackageCheck.h"
#include "update/PackageExtract.h"
#include "update/PackageSignature.h"
#include "update/ReplaceScript.h"
#include "update/SchemaScript.h"
#include "update/UpdateError.h"
#include "update/UpdateSettings.h"
#include "update/UpdateVersion.h"
#include "update/VersionFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QWidget>

namespace {

QUrl Under(QUrl base, const QString &relative)
{
    // "http://host/site" names a folder here, as "http://host/site/" does.
    if (!base.path().endsWith(u'/'))
        base.setPath(base.path() + u'/');
    return base.resolved(QUrl(relative));
}

// The temp folder as it was never used: a link there is removed as a link,
// whatever an earlier update left is removed, and the folder is made again.
void PrepareTempFolder(const QString &temp)
{
    const QFileInfo info(temp);
    bool cleared = true;
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        cleared = QFile::remove(temp);
    else if (info.exists())
        cleared = QDir(temp).removeRecursively();
    if (!cleared || !QDir().mkpath(temp))
        throw UpdateError(u"پوشه "_qs + Isolated(temp) + u" ساخته نشد"_qs);
}

} // namespace

const QString kPackagedUpdateMessage =
    u"اين نرم افزار از بسته دبيان نصب شده است و نسخه هاي جديد آن را مدير بسته هاي سيستم مي آورد. "_qs
    u"براي بروز رساني ، دستور sudo apt update و سپس sudo apt upgrade را اجرا کنيد"_qs;

void OnlineUpdate::run() const
{
    if (packaged) {
        ShowMsg(kPackagedUpdateMessage);
        return;
    }
    const bool available = siteAvailable ? siteAvailable(siteBaseUrl) : SiteAvailable(siteBaseUrl);
    if (!available) {
        ShowMsg(u"ارتباط اينترنت شناسايي نگرديد"_qs);
        return;
    }

    // An answer left from an earlier check is never read as this one's, and
    // a version file that did not come whole is told as such: only one that
    // came offers a version or none.
    const QString iniPath = programFolder + u"update.ini"_qs;
    QFile::remove(iniPath);
    const DownloadResult versionFile = DownloadFile(Under(siteBaseUrl, u"downloads/update_schq.txt"_qs).toString(),
                                                    iniPath, nullptr, downloadTimeoutMs, kMaxVersionFileSize);
    if (versionFile.end != DownloadResult::End::Complete)
        throw UpdateError(DownloadFailureText(versionFile, u"فايل نسخه سايت"_qs));
    const UpdateOffer offer = ReadVersionFile(iniPath);

    if (CompareVersions(offer.version, kProgramVersion) <= 0 || offer.file.isEmpty()) {
        ShowMsg(u"نرم افزار شما بروز مي باشد ، نسخه جديدي در سايت وجود ندارد"_qs);
        return;
    }
    // An offer whose package could never verify is not worth its download.
    CheckSignatureReadable(offer.signature);

    const QString question = u"نسخه "_qs + offer.version + u" آماده دانلود از سايت ميناوک مي باشد "_qs + u'\n'
        + u"نسخه جاري "_qs + kProgramVersion + u" مي باشد "_qs + u'\n' + u"آيا بروز رساني شود؟"_qs;
    if (MsgDlg(question, mtConfirmation, {mbYes, mbNo}) != mrYes)
        return;

    const QString temp = programFolder + u"temp/"_qs;
    PrepareTempFolder(temp);

    const QString package = temp + offer.file;
    DownloadResult download;
    {
        ProgressWindow progress(QApplication::activeWindow());
        download = DownloadFile(
            Under(siteBaseUrl, u"downloads/"_qs + QString::fromUtf8(QUrl::toPercentEncoding(offer.file))).toString(),
            package, &progress, downloadTimeoutMs, MaxPackageBytes());
    }
    if (download.end == DownloadResult::End::Stopped)
        return;
    if (download.end != DownloadResult::End::Complete) {
        QString message = DownloadFailureText(download, u"بسته بروز رساني "_qs + Isolated(offer.file));
        if (download.end == DownloadResult::End::TooLarge)
            message += u" اگر اين بسته از سازنده برنامه است، حد max_package_mb را در بخش [update] فايل "
                       u"cheque.ini بيشتر کنيد و دوباره سعي کنيد."_qs;
        throw UpdateError(message);
    }

    try {
        VerifyPackage(package, offer.signature, UpdatePublicKey());
    } catch (...) {
        QFile::remove(package);
        throw;
    }

    // The whole package is checked before any of it runs or is written, so
    // that a refused one leaves the database and the program as they were.
    const CheckedPackage checked = CheckPackage(package, programFolder, DM->Connection());

    ExtractUpdate(package, temp);
    const QString script = temp + u"update.sh"_qs;
    WriteReplaceScript(script, checked.copies, programFolder, programName);

    // The database as it was before the update changes it. A backup that
    // fails is told and the update goes on: its schema script runs in one
    // transaction of its own.
    try {
        TakeBackup(DM->Connection(), programFolder, BackupKind::Update, BackupsToKeep());
    } catch (const std::exception &error) {
        ShowPlainMessage(u"پيش از بروز رساني از پايگاه داده پشتيبان گرفته نشد؛ بروز رساني ادامه مي يابد.\n"_qs
                         + ErrorText(error));
    }

    // The schema changes last: once they are committed only the start of
    // the script is left.
    if (checked.hasSchemaScript) {
        try {
            RunSchemaStatements(checked.statements, temp + u"sql_script2.sql"_qs, DM->Connection());
        } catch (...) {
            QFile::remove(script);
            throw;
        }
    }
    runHiddenAndClose(script);
}

void RunHiddenAndClose(const QString &scriptPath, QWidget *mainWindow)
{
    // The windows are asked first: one that keeps unsaved work open (its
    // close query answered Cancel) stops the update before anything runs.
    if (mainWindow && !mainWindow->close()) {
        ShowMsg(u"بروز رساني انجام نشد ، براي بروز رساني پنجره هاي باز را ببنديد و دوباره سعي کنيد"_qs);
        return;
    }
    const QString folder = QFileInfo(scriptPath).absolutePath();
    // The script waits until this process is gone before it replaces a file.
    // It lowers its own priority to idle for the replacing and starts the
    // new program at the priority it was given, so it is started as it is:
    // started at idle, the new program would inherit idle priority.
    if (!QProcess::startDetached(u"sh"_qs, {scriptPath, QString::number(QCoreApplication::applicationPid())}, folder)) {
        // The program still ends, as its windows are closed; the user learns
        // that nothing was replaced rather than taking the end for the update.
        ShowMsg(
            u"اسکريپت بروز رساني "_qs + Isolated(scriptPath)
            + u" اجرا نشد ، فايل هاي برنامه تغيير نکردند. برنامه را دوباره اجرا کنيد و بروز رساني را تکرار کنيد"_qs);
    }
    QCoreApplication::quit();
}

void RunOnlineUpdate(QWidget *mainWindow)
{
    OnlineUpdate update;
    update.siteBaseUrl = ShellSettings::SiteBaseUrl();
    update.programFolder = ProgramFolder();
    update.packaged = InstalledFromPackage();
    update.runHiddenAndClose = [mainWindow](const QString &script) { RunHiddenAndClose(script, mainWindow); };
    update.run();
}
