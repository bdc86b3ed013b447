#include "ProgramLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFile>

#include <unistd.h>

namespace {

// The user's runtime folder, or a folder of the user's own in the temporary
// folder where the session has none: a lock another user's file holds would
// be taken for a running program.
QString lockFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime;
    const QString folder = QDir::tempPath() + u"/cheque-locks-"_qs + QString::number(::getuid());
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

} // namespace

ProgramLock::ProgramLock(const QString &programFolder)
    : m_file(std::make_unique<QLockFile>(lockFolder() + u'/' + Key(programFolder) + u".lock"_qs))
{
    // Only a lock whose program is no longer running is stale, however old.
    m_file->setStaleLockTime(0);
}

ProgramLock::~ProgramLock() = default;

bool ProgramLock::tryLock()
{
    return m_file->isLocked() || m_file->tryLock(0);
}

void ProgramLock::unlock()
{
    m_file->unlock();
}

bool ProgramLock::isLocked() const
{
    return m_file->isLocked();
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
    return lockFolder() + u'/' + Key(programFolder) + u".channel"_qs;
}
