/*
 * Works out this process's program folder and data folder and, for a packaged install, fills the
 * data folder from the delivered files. Places gathers the override variable, the executable's
 * folder and the data home, and PlacesFor decides from those three values alone. ProgramFolder,
 * DataFolder and InstalledFromPackage each recompute Places on every call. PrepareDataFolder then
 * copies the delivered cheque.db and pictures into the data folder, leaving any file already there
 * untouched.
 */
#include "ProgramFolder.h"

#include "platform/notify/BidiText.h"
#include "platform/notify/UserError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString asFolder(const QString &path)
{
    // cleanPath after absolutePath gives one form for a relative or dotted path, and the trailing
    // slash lets callers append a file name directly.
    QString folder = QDir::cleanPath(QDir(path).absolutePath());
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString executableFolder()
{
    // Without an application object the executable's folder is taken from /proc/self/exe, a Linux
    // path.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                        : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

QString dataHome()
{
    // $XDG_DATA_HOME, else ~/.local/share, as the desktop's other programs.
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules require.
    if (home.isEmpty() || QDir::isRelativePath(home))
        home = QDir::homePath() + u"/.local/share"_qs;
    return home;
}

void makeFolder(const QString &folder, QFileDevice::Permissions permissions)
{
    // An existing folder keeps its permissions; they are set only on a folder made here.
    if (QFileInfo(folder).isDir())
        return;
    if (!QDir().mkpath(folder))
        throw UserError(u"پوشه "_qs + Isolated(QDir::toNativeSeparators(folder))
                        + u" براي فايل هاي کاربر ساخته نشد."_qs);
    QFile::setPermissions(folder, permissions);
}

// Copies `source` to `target` unless `target` is there: under a scratch name
// first, renamed when whole, and writable by its owner (the delivered file is
// read-only).
void copyUnlessThere(const QString &source, const QString &target)
{
    if (QFileInfo::exists(target))
        return;
    // A leftover scratch file from an interrupted start is removed first, since QFile::copy
    // refuses to overwrite an existing file.
    const QString scratch = target + u".copying"_qs;
    QFile::remove(scratch);
    QFile copy(source);
    // Deletes the scratch copy before building the error, so a failed copy leaves no partial file;
    // the caller throws what it returns.
    const auto failed = [&](const QString &why) {
        QFile::remove(scratch);
        return UserError(u"فايل "_qs + Isolated(QDir::toNativeSeparators(source)) + u" به "_qs
                         + Isolated(QDir::toNativeSeparators(target)) + u" کپي نشد: "_qs + Isolated(why));
    };
    if (!copy.copy(scratch))
        throw failed(copy.errorString());
    // The copy keeps the delivered file's read-only mode, so owner read and write are set before
    // the rename.
    QFile::setPermissions(scratch, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile renamed(scratch);
    // The target appears only through this rename, so a later start finds either no file or a
    // whole one.
    if (!renamed.rename(target))
        throw failed(renamed.errorString());
}

} // namespace

ProgramPlaces PlacesFor(const QString &overrideFolder, const QString &executableFolder, const QString &dataHome)
{
    ProgramPlaces places;
    // An override wins outright: one folder serves both roles and packaged stays false, so
    // PrepareDataFolder does nothing for it.
    if (!overrideFolder.isEmpty()) {
        places.programFolder = places.dataFolder = asFolder(overrideFolder);
        return places;
    }
    places.programFolder = asFolder(executableFolder);
    // The mark file alone decides packaging; without it the executable's folder also holds the
    // data.
    places.packaged = QFileInfo(places.programFolder + QLatin1String(kPackagedMarkFile)).isFile();
    places.dataFolder = places.packaged ? asFolder(dataHome + u"/delvan-cheque"_qs) : places.programFolder;
    return places;
}

ProgramPlaces Places()
{
    return PlacesFor(qEnvironmentVariable("CHEQUE_PROGRAM_DIR"), executableFolder(), dataHome());
}

QString ProgramFolder()
{
    return Places().programFolder;
}

QString DataFolder()
{
    return Places().dataFolder;
}

bool InstalledFromPackage()
{
    return Places().packaged;
}

void PrepareDataFolder(const ProgramPlaces &places)
{
    if (!places.packaged)
        return;
    // The user's cheques are his alone: the folder is closed to others.
    makeFolder(places.dataFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    copyUnlessThere(places.programFolder + u"cheque.db"_qs, places.dataFolder + u"cheque.db"_qs);
    const QString pictures = u"ChequePic/"_qs;
    const QDir delivered(places.programFolder + pictures);
    // Without a delivered ChequePic/ no picture folder is made, but the database has already been
    // copied.
    if (!delivered.exists())
        return;
    makeFolder(places.dataFolder + pictures, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Only plain files at the top level are copied; a picture already in the data folder is kept.
    for (const QString &name : delivered.entryList(QDir::Files))
        copyUnlessThere(delivered.filePath(name), places.dataFolder + pictures + name);
}

void PrepareDataFolder()
{
    PrepareDataFolder(Places());
}

QString ReportTemplatePath(const QString &reportsFolder, const QString &fileName)
{
    // A given folder without a trailing slash gets one, so "rep" and "rep/" give the same path.
    QString folder = reportsFolder.isEmpty() ? ProgramFolder() + u"reports/"_qs : reportsFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + fileName;
}
