#include "WholeFile.h"

#include "ReportError.h"

#include "platform/notify/BidiText.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

WholeFileCalls &replacedCalls()
{
    static WholeFileCalls calls;
    return calls;
}

ssize_t writeSome(int fd, const void *data, size_t size)
{
    const WholeFileCalls &calls = replacedCalls();
    return calls.write ? calls.write(fd, data, size) : ::write(fd, data, size);
}

int flushToDisk(int fd)
{
    const WholeFileCalls &calls = replacedCalls();
    return calls.fsync ? calls.fsync(fd) : ::fsync(fd);
}

QString shown(const QString &path)
{
    return Isolated(QDir::toNativeSeparators(path));
}

QString reasonOf(int error)
{
    return Isolated(QString::fromLocal8Bit(std::strerror(error)));
}

QString kindOf(mode_t mode)
{
    if (S_ISLNK(mode))
        return QStringLiteral("پيوند نمادين");
    if (S_ISDIR(mode))
        return QStringLiteral("پوشه");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("فايل دستگاه");
    if (S_ISFIFO(mode))
        return QStringLiteral("لوله");
    if (S_ISSOCK(mode))
        return QStringLiteral("سوکت");
    return QStringLiteral("نوع ناشناخته");
}

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The hidden file as a signal handler sees it. Files are written one at a
// time, from the program's one user-interface thread.
char g_partialPath[4096];
volatile sig_atomic_t g_partialSet = 0;
struct sigaction g_previousAction[NSIG];

// A signal that reaches another thread of the program while the hidden file
// exists removes it, and then takes the course it had before.
extern "C" void removePartialAndResignal(int signal)
{
    if (g_partialSet) {
        g_partialSet = 0;
        ::unlink(g_partialPath);
    }
    ::sigaction(signal, &g_previousAction[signal], nullptr);
    ::raise(signal);
}

// The signals that end a program from the terminal or the session, while the
// hidden file exists: held back in this thread, handled by
// removePartialAndResignal in any other, and let through again with their
// own handling on destruction.
class HeldSignals
{
public:
    HeldSignals()
    {
        sigemptyset(&m_held);
        for (int signal : kEndingSignals)
            sigaddset(&m_held, signal);
        pthread_sigmask(SIG_BLOCK, &m_held, &m_before);
        struct sigaction action = {};
        action.sa_handler = removePartialAndResignal;
        sigfillset(&action.sa_mask);
        for (int signal : kEndingSignals) {
            struct sigaction previous;
            if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
                continue;
            g_previousAction[signal] = previous;
            m_installed[signal] = ::sigaction(signal, &action, nullptr) == 0;
        }
    }
    ~HeldSignals()
    {
        for (int signal : kEndingSignals) {
            if (m_installed[signal])
                ::sigaction(signal, &g_previousAction[signal], nullptr);
        }
        pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
    }
    HeldSignals(const HeldSignals &) = delete;
    HeldSignals &operator=(const HeldSignals &) = delete;

    // True when one of them arrived while held (and was not held before).
    bool arrived() const
    {
        sigset_t pending;
        if (sigpending(&pending) != 0)
            return false;
        for (int signal : kEndingSignals) {
            if (sigismember(&pending, signal) == 1 && sigismember(&m_before, signal) != 1)
                return true;
        }
        return false;
    }

private:
    sigset_t m_held;
    sigset_t m_before;
    bool m_installed[NSIG] = {};
};

// The signals held by the whole file this thread is writing, if any.
thread_local const HeldSignals *t_held = nullptr;

class HeldHere
{
public:
    explicit HeldHere(const HeldSignals &held) { t_held = &held; }
    ~HeldHere() { t_held = nullptr; }
    HeldHere(const HeldHere &) = delete;
    HeldHere &operator=(const HeldHere &) = delete;
};

// The random part of a hidden file's name: 64 bits in base 36, 13 digits
// (12 or 13 in files left by earlier versions, which did not pad them).
QString hiddenNamePattern(const QString &base, const QString &suffix)
{
    return u"^\\."_qs + QRegularExpression::escape(base) + u"\\.[0-9a-z]{12,13}"_qs
        + (suffix.isEmpty() ? QString() : u"\\."_qs + QRegularExpression::escape(suffix)) + u'$';
}

// Removes the hidden files a killed writer of `target` left beside it: ours
// by name and owner, regular files, and free of the lock a living writer
// holds on its own.
void removeLeftHiddenFiles(const QFileInfo &target)
{
    const QRegularExpression pattern(hiddenNamePattern(target.completeBaseName(), target.suffix()));
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        if (!pattern.match(QFile::decodeName(entry->d_name)).hasMatch())
            continue;
        const QByteArray path = folder + '/' + entry->d_name;
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened, named;
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid()
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.constData(), &named) == 0
            && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
            ::unlink(path.constData());
        }
        ::close(fd);
    }
    ::closedir(dir);
}

struct FileIdentity
{
    dev_t device;
    ino_t inode;
    nlink_t links;

    bool operator==(const FileIdentity &other) const { return device == other.device && inode == other.inode; }
};

std::optional<FileIdentity> identityOf(const QString &path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino, status.st_nlink};
}

// The hidden file beside the target: removed unless it has been moved into place.
class PartialFile
{
public:
    ~PartialFile() { discard(); }

    // ".name.RANDOM.suffix" in the target's folder, of the target's suffix.
    void create(const QFileInfo &target, const QString &shownTarget)
    {
        const QByteArray folder = QFile::encodeName(target.absolutePath());
        const QByteArray base = QFile::encodeName(target.completeBaseName());
        const QByteArray suffix = target.suffix().isEmpty() ? QByteArray() : '.' + QFile::encodeName(target.suffix());
        for (int attempt = 0; attempt < 16; ++attempt) {
            const QByteArray random = QByteArray::number(QRandomGenerator::global()->generate64(), 36);
            m_path = folder + "/." + base + '.' + random.rightJustified(13, '0') + suffix;
            m_fd = ::open(m_path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_fd >= 0) {
                // Held until the file is moved or removed: while it is, no
                // other writer takes the file for one left by a killed print.
                m_lockFd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
                if (m_lockFd >= 0)
                    ::flock(m_lockFd, LOCK_EX);
                if (size_t(m_path.size()) < sizeof g_partialPath) {
                    std::memcpy(g_partialPath, m_path.constData(), size_t(m_path.size()) + 1);
                    g_partialSet = 1;
                }
                return;
            }
            if (errno != EEXIST)
                break;
        }
        const int error = errno;
        m_path.clear();
        throw ReportError(QStringLiteral("فايل %1 ساخته نشد: %2. پوشه و اجازه نوشتن در آن را بررسي کنيد.")
                              .arg(shownTarget, reasonOf(error)));
    }

    int fd() const { return m_fd; }
    const QByteArray &path() const { return m_path; }

    // Closes the file; the errno of a failed close, else 0.
    int close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

    void kept()
    {
        g_partialSet = 0;
        m_path.clear();
        unlock();
    }

    void discard()
    {
        g_partialSet = 0;
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        if (!m_path.isEmpty())
            ::unlink(m_path.constData());
        m_path.clear();
        unlock();
    }

private:
    void unlock()
    {
        if (m_lockFd >= 0)
            ::close(m_lockFd);
        m_lockFd = -1;
    }

    QByteArray m_path;
    int m_fd = -1;
    int m_lockFd = -1;
};

std::function<KeptPlaces()> &keptPlacesSource()
{
    static std::function<KeptPlaces()> source;
    return source;
}

// Refuses a target that is one of the program's own files.
void refuseKeptPlace(const QString &path, const QString &shownTarget)
{
    const std::function<KeptPlaces()> &source = keptPlacesSource();
    if (!source)
        return;
    const QString kept = KeptPlaceAt(path, source());
    if (kept.isEmpty())
        return;
    throw ReportError(
        QStringLiteral(
            "%1 از فايل‌هاي خود برنامه است (%2) و چيزي به جاي آن نوشته نمي‌شود. نام فايلي "
            "بيرون از پوشه‌هاي برنامه بدهيد.")
            .arg(shownTarget, shown(kept)));
}

// The hidden file as a device for what writes it piece by piece: every
// write is checked, and the first failure is kept for the writer to report.
class PartialDevice : public QIODevice
{
public:
    explicit PartialDevice(int fd)
        : m_fd(fd)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        m_gathered.reserve(kBlockBytes);
    }

    // Writes what is still gathered; the error of any write so far.
    int finish()
    {
        flush();
        return m_error;
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    // A PDF comes in pieces of a few bytes: they are gathered and written in
    // blocks, not with a system call each.
    qint64 writeData(const char *data, qint64 size) override
    {
        if (m_error)
            return -1;
        if (m_gathered.size() + size > kBlockBytes)
            flush();
        if (size >= kBlockBytes)
            writeAll(data, size);
        else
            m_gathered.append(data, size);
        return m_error ? -1 : size;
    }

private:
    static constexpr qint64 kBlockBytes = 64 * 1024;

    void flush()
    {
        writeAll(m_gathered.constData(), m_gathered.size());
        m_gathered.resize(0); // keeps its block for the next ones
    }

    void writeAll(const char *data, qint64 size)
    {
        qint64 left = m_error ? 0 : size;
        while (left > 0) {
            const ssize_t written = writeSome(m_fd, data, size_t(left));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                m_error = written == 0 ? ENOSPC : errno;
                return;
            }
            data += written;
            left -= written;
        }
    }

    int m_fd;
    int m_error = 0;
    QByteArray m_gathered;
};

} // namespace

void WriteWholeFile(const QString &path, const QByteArray &bytes, WholeFileTarget kind)
{
    WriteWholeFileFrom(
        path, [&](QIODevice &file) { file.write(bytes); }, {}, kind);
}

bool WholeFileInterruptWaiting()
{
    return t_held && t_held->arrived();
}

void SetKeptPlacesSource(std::function<KeptPlaces()> source)
{
    keptPlacesSource() = std::move(source);
}

QString KeptPlaceAt(const QString &path, const KeptPlaces &kept)
{
    const QFileInfo target(path);
    const std::optional<FileIdentity> file = identityOf(target.absoluteFilePath());
    const std::optional<FileIdentity> folder = identityOf(target.absolutePath());
    for (const QString &keptFile : kept.files) {
        const QFileInfo keptInfo(keptFile);
        const std::optional<FileIdentity> identity = identityOf(keptInfo.absoluteFilePath());
        if (file && identity && *file == *identity)
            return keptFile;
        // Not there yet (a journal): the same name in the same folder.
        const std::optional<FileIdentity> keptFolder = identityOf(keptInfo.absolutePath());
        if (folder && keptFolder && *folder == *keptFolder && target.fileName() == keptInfo.fileName())
            return keptFile;
    }
    for (const QString &keptFolder : kept.folders) {
        const std::optional<FileIdentity> identity = identityOf(keptFolder);
        if (!identity)
            continue;
        // The target's folder or any folder above it.
        for (QDir above(target.absolutePath()); folder;) {
            const std::optional<FileIdentity> here = identityOf(above.absolutePath());
            if (here && *here == *identity)
                return keptFolder;
            if (above.isRoot() || !above.cdUp())
                break;
        }
        // A hard link to a file inside.
        if (file && file->links > 1) {
            QDirIterator inside(keptFolder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
            while (inside.hasNext()) {
                const QString name = inside.next();
                const std::optional<FileIdentity> one = identityOf(name);
                if (one && *one == *file)
                    return name;
            }
        }
    }
    return {};
}

void WriteWholeFileFrom(const QString &path, const std::function<void(QIODevice &)> &produce,
                        const OutputCommit &commit, WholeFileTarget kind)
{
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    const QString shownTarget = shown(path);
    if (kind == WholeFileTarget::Output)
        refuseKeptPlace(path, shownTarget);

    bool replacing = false;
    mode_t keptMode = 0;
    struct stat existing;
    if (::lstat(target.constData(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode)) {
            throw ReportError(
                QStringLiteral(
                    "%1 يک فايل معمولي نيست (%2) و به جاي آن چيزي نوشته نمي‌شود. نام يک "
                    "فايل تازه يا يک فايل معمولي را بدهيد.")
                    .arg(shownTarget, kindOf(existing.st_mode)));
        }
        replacing = true;
        keptMode = existing.st_mode & 07777;
    }
    const QString untouched = replacing ? QStringLiteral(" فايل قبلي با همين نام دست نخورده مانده است.") : QString();
    const auto failed = [&](int error) {
        return ReportError(QStringLiteral("فايل %1 نوشته نشد: %2.%3").arg(shownTarget, reasonOf(error), untouched));
    };

    removeLeftHiddenFiles(info);

    // Declared first, so that the hidden file is gone before a held signal
    // is let through.
    HeldSignals held;
    const HeldHere heldHere(held);
    PartialFile partial;
    partial.create(info, shownTarget);

    if (replacing && ::fchmod(partial.fd(), keptMode) != 0)
        throw failed(errno);
    {
        PartialDevice device(partial.fd());
        produce(device);
        if (const int error = device.finish())
            throw failed(error);
    }
    if (flushToDisk(partial.fd()) != 0)
        throw failed(errno);
    if (const int error = partial.close())
        throw failed(error);
    if (held.arrived()) {
        throw ReportError(QStringLiteral("نوشتن فايل %1 متوقف شد.%2").arg(shownTarget, untouched));
    }
    // Again at the last moment: the name may have been pointed elsewhere
    // while the file was written.
    if (kind == WholeFileTarget::Output)
        refuseKeptPlace(path, shownTarget);
    commit.runCommit();
    if (::rename(partial.path().constData(), target.constData()) != 0) {
        const int error = errno;
        commit.runRevoke();
        throw failed(error);
    }
    partial.kept();

    // The new name itself reaches the disk with its folder.
    const int folder = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

namespace WholeFileTesting {

void setCalls(WholeFileCalls calls)
{
    replacedCalls() = std::move(calls);
}

} // namespace WholeFileTesting
