#include "ProgramLock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

// The user's runtime folder, or a folder of the user's own in the temporary
// folder where the session has none: a lock another user's file holds would
// be taken for a running program.
QString runtimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime;
    const QString folder = QDir::tempPath() + u"/cheque-locks-"_qs + QString::number(::getuid());
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

// The first word of cheque.lock names its holder.
QByteArray holderWord(ProgramLock::Holder holder)
{
    return holder == ProgramLock::Holder::Restore ? QByteArrayLiteral("restore") : QByteArrayLiteral("program");
}

} // namespace

ProgramLock::ProgramLock(const QString &programFolder, Holder as)
    : m_folderLockPath(QDir(programFolder).filePath(FileName()))
    , m_as(as)
    , m_runtimeLock(std::make_unique<QLockFile>(runtimeFolder() + u'/' + Key(programFolder) + u".lock"_qs))
{
    // Only a lock whose program is no longer running is stale, however old.
    m_runtimeLock->setStaleLockTime(0);
}

ProgramLock::~ProgramLock() = default;

bool ProgramLock::tryLock()
{
    if (isLocked())
        return true;
    m_holder.reset();
    if (!m_folderLock.lock(m_folderLockPath, FileLock::Mode::Exclusive) && m_folderLock.opened()) {
        const QByteArray word = m_folderLock.contents().split(' ').value(0).trimmed();
        for (Holder holder : {Holder::Program, Holder::Restore}) {
            if (word == holderWord(holder))
                m_holder = holder;
        }
        m_folderLock.unlock();
        return false;
    }
    // Written at once, so that a process refused a moment later reads who
    // holds the folder.
    m_folderLock.setContents(holderWord(m_as) + ' ' + QByteArray::number(QCoreApplication::applicationPid()) + '\n');
    if (!m_runtimeLock->tryLock(0)) {
        m_folderLock.unlock();
        return false;
    }
    return true;
}

void ProgramLock::unlock()
{
    m_runtimeLock->unlock();
    m_folderLock.unlock();
}

bool ProgramLock::isLocked() const
{
    return m_runtimeLock->isLocked();
}

QString ProgramLock::Key(const QString &programFolder)
{
    // The same folder reached by another path (a link, a trailing '/') is
    // the same folder.
    QString canonical = QFileInfo(programFolder).canonicalFilePath();
    if (canonical.isEmpty())
        canonical = QDir::cleanPath(QDir(programFolder).absolutePath());
    const QByteArray digest = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256);
    return u"cheque-"_qs + QString::fromLatin1(digest.toHex().left(24));
}

QString ProgramLock::ChannelPath(const QString &programFolder)
{
    return runtimeFolder() + u'/' + Key(programFolder) + u".channel"_qs;
}
