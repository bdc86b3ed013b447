/*
 * Opens an update package with libzip and either reads chosen files from it into memory or
 * extracts all of it into a folder. Both paths go through openChecked, which checks every entry
 * name, refuses duplicates, and records each entry's cleaned path, folder flag and execute bit
 * before anything is read or written. Extraction creates folders part by part, refusing links or
 * non-folders along the way. It writes each file through a freshly created descriptor and removes
 * a partly written file before throwing UpdateError.
 */
#include "PackageExtract.h"

#include "UpdateError.h"
#include "platform/notify/BidiText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSet>

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct ArchiveCloser
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
struct EntryCloser
{
    void operator()(zip_file_t *entry) const { zip_fclose(entry); }
};

struct Entry
{
    zip_uint64_t index;
    QString relative; // cleaned, '/'-separated, inside the folder
    bool folder;
    // True when the Unix mode stored with the entry has any execute bit set.
    bool executable;
};

UpdateError unsafeName(const QString &name)
{
    return UpdateError(QStringLiteral("بسته بروز رساني نام ناامن «%1» دارد که به بيرون پوشه بروز رساني "
                                      "مي‌رسد؛ "
                                      "بسته پذيرفته نشد و چيزي نوشته نشد.")
                           .arg(Isolated(name)));
}

// The entry's name as a path inside the folder, or an empty text when unsafe.
QString safeRelativePath(QString name)
{
    // Backslashes become slashes first, so "a\..\..\b" is judged as "a/../../b".
    name.replace(u'\\', u'/');
    if (name.isEmpty() || name.startsWith(u'/'))
        return {};
    // A drive-letter start such as "C:" is refused as absolute.
    if (name.size() >= 2 && name[1] == u':' && name[0].isLetter())
        return {};
    for (const QChar c : name) {
        // Any control character below 0x20, or DEL, refuses the whole name.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return {};
    }
    const QString clean = QDir::cleanPath(name);
    // Cleaning resolves "." and "..": "a/../../b" becomes "../b" and is refused, while "dir/./f"
    // becomes "dir/f" and is kept.
    if (clean == u"." || clean == u".." || clean.startsWith(u"../") || clean.startsWith(u'/'))
        return {};
    return clean;
}

QString zipMessage(zip_t *archive)
{
    return QString::fromLocal8Bit(zip_strerror(archive));
}

// Creates the folders of a path below base one by one, refusing any that is a link.
void makeFolders(const QString &base, const QString &relative)
{
    QString path = base;
    for (const QString &part : relative.split(u'/', Qt::SkipEmptyParts)) {
        // Each part is checked before the next is added, so no later part is created through a
        // link.
        path += u'/' + part;
        const QFileInfo info(path);
        if (info.isSymLink() || (info.exists() && !info.isDir()))
            throw UpdateError(QStringLiteral("«%1» در پوشه بروز رساني پوشه نيست؛ بسته باز نشد.").arg(Isolated(path)));
        if (!info.exists() && !QDir().mkdir(path))
            throw UpdateError(QStringLiteral("پوشه «%1» ساخته نشد.").arg(Isolated(path)));
    }
}

void writeEntry(zip_t *archive, const Entry &entry, const QString &folder)
{
    const qsizetype slash = entry.relative.lastIndexOf(u'/');
    // Only files below a folder need parents made; a leading slash was already refused, so slash
    // is never 0.
    if (slash > 0)
        makeFolders(folder, entry.relative.left(slash));
    const QString target = folder + u'/' + entry.relative;

    std::unique_ptr<zip_file_t, EntryCloser> source(zip_fopen_index(archive, entry.index, 0));
    if (!source)
        throw UpdateError(QStringLiteral("«%1» از بسته بروز رساني خوانده نشد: %2")
                              .arg(Isolated(entry.relative), Isolated(zipMessage(archive))));

    ::unlink(QFile::encodeName(target).constData()); // a link or file left there is replaced, never followed
    // O_EXCL fails if anything reappeared at the target after the unlink, and O_NOFOLLOW refuses a
    // link there. The mode is further limited by the process umask.
    const int fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          entry.executable ? 0755 : 0644);
    if (fd < 0)
        throw UpdateError(QStringLiteral("«%1» نوشته نشد: %2")
                              .arg(Isolated(target), Isolated(QString::fromLocal8Bit(std::strerror(errno)))));
    char buffer[64 * 1024];
    bool ok = true;
    QString reason;
    for (;;) {
        const zip_int64_t read = zip_fread(source.get(), buffer, sizeof buffer);
        if (read < 0) {
            ok = false;
            reason = QString::fromLocal8Bit(zip_file_strerror(source.get()));
            break;
        }
        if (read == 0)
            break;
        // write may store fewer bytes than asked, so the loop carries on from `written`; an
        // interrupted call (EINTR) is retried.
        for (zip_int64_t written = 0; written < read;) {
            const ssize_t n = ::write(fd, buffer + written, size_t(read - written));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ok = false;
                reason = QString::fromLocal8Bit(std::strerror(errno));
                break;
            }
            written += n;
        }
        if (!ok)
            break;
    }
    // A failed close counts only when nothing failed before it, so the first reason is the one
    // reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        reason = QString::fromLocal8Bit(std::strerror(errno));
    }
    // A failed file is removed so that no partial copy is left in the folder.
    if (!ok) {
        ::unlink(QFile::encodeName(target).constData());
        throw UpdateError(
            QStringLiteral("«%1» از بسته بروز رساني باز نشد: %2").arg(Isolated(entry.relative), Isolated(reason)));
    }
}

// The package opened, with every name checked before anything is read from it
// or written.
struct CheckedArchive
{
    std::unique_ptr<zip_t, ArchiveCloser> archive;
    QList<Entry> entries;
};

CheckedArchive openChecked(const QString &packagePath)
{
    int error = 0;
    CheckedArchive opened{std::unique_ptr<zip_t, ArchiveCloser>(
                              zip_open(QFile::encodeName(packagePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error)),
                          {}};
    if (!opened.archive) {
        zip_error_t details;
        // zip_open gives only an error code, which is turned into text through a zip_error_t.
        zip_error_init_with_code(&details, error);
        const QString message = QString::fromLocal8Bit(zip_error_strerror(&details));
        zip_error_fini(&details);
        throw UpdateError(QStringLiteral("بسته بروز رساني «%1» يک فايل zip خوانا نيست: %2")
                              .arg(Isolated(packagePath), Isolated(message)));
    }

    zip_t *archive = opened.archive.get();
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    QSet<QString> seen;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *rawName = zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString name = rawName ? QString::fromUtf8(rawName) : QString();
        const QString relative = safeRelativePath(name);
        if (relative.isEmpty())
            throw unsafeName(name);
        // Names that differ but clean to one path, such as "a/b" and "a//b", count as duplicates.
        if (seen.contains(relative))
            throw UpdateError(
                QStringLiteral("بسته بروز رساني «%1» را دو بار دارد؛ بسته پذيرفته نشد.").arg(Isolated(relative)));
        seen.insert(relative);
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(archive, zip_uint64_t(i), 0, &system, &attributes);
        const bool unixMode = system == ZIP_OPSYS_UNIX;
        // The upper 16 bits of a Unix entry's attributes hold its mode. For 0100755, masking with
        // 0111 is nonzero, so the entry is executable.
        const bool executable = unixMode && ((attributes >> 16) & 0111) != 0;
        // The folder flag is read from the raw name, because cleaning drops the trailing slash.
        opened.entries.append({zip_uint64_t(i), relative, name.endsWith(u'/') || name.endsWith(u'\\'), executable});
    }
    return opened;
}

QByteArray readEntry(zip_t *archive, const Entry &entry)
{
    std::unique_ptr<zip_file_t, EntryCloser> source(zip_fopen_index(archive, entry.index, 0));
    QByteArray bytes;
    char buffer[64 * 1024];
    // A failed open starts at -1, so the loop is skipped and the archive's own message is
    // reported.
    zip_int64_t read = source ? 0 : -1;
    while (source && (read = zip_fread(source.get(), buffer, sizeof buffer)) > 0)
        bytes.append(buffer, qsizetype(read));
    if (read < 0)
        throw UpdateError(
            QStringLiteral("«%1» از بسته بروز رساني خوانده نشد: %2")
                .arg(Isolated(entry.relative),
                     Isolated(source ? QString::fromLocal8Bit(zip_file_strerror(source.get())) : zipMessage(archive))));
    return bytes;
}

} // namespace

PackageFiles ReadPackageFiles(const QString &packagePath, const QStringList &wanted)
{
    const CheckedArchive opened = openChecked(packagePath);
    PackageFiles files;
    for (const Entry &entry : opened.entries) {
        if (entry.folder)
            continue;
        // paths lists every file entry, while contents holds only the wanted ones. These are
        // matched against the cleaned path, so a wanted name must match it exactly.
        files.paths.insert(entry.relative);
        if (wanted.contains(entry.relative))
            files.contents.insert(entry.relative, readEntry(opened.archive.get(), entry));
    }
    return files;
}

void ExtractUpdate(const QString &packagePath, const QString &folder)
{
    const CheckedArchive opened = openChecked(packagePath);
    const QFileInfo base(folder);
    // The destination itself must be a real folder, not a link to one.
    if (base.isSymLink() || !base.isDir())
        throw UpdateError(QStringLiteral("پوشه بروز رساني «%1» پوشه نيست.").arg(Isolated(folder)));
    for (const Entry &entry : opened.entries) {
        // Entries are handled in archive order; writeEntry makes a file's parent folders, so a
        // folder entry need not come first.
        if (entry.folder)
            makeFolders(folder, entry.relative);
        else
            writeEntry(opened.archive.get(), entry, folder);
    }
}
