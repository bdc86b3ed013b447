#pragma once

#include <QByteArray>
#include <QString>

// An advisory lock (flock) on a file or a folder. The system releases it when
// the descriptor closes, however the process ends, so a lock is never left
// behind by a program that crashed; and two locks of one process on the same
// file exclude each other as two processes' do.
class FileLock
{
public:
    enum class Mode { Shared, Exclusive };

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Opens `path` (a file is created when missing and the folder allows it;
    // a file that may only be read is locked all the same) and takes the lock,
    // waiting for it when `wait`. False when another holds it, or when the
    // path cannot be opened at all (opened() tells which).
    bool lock(const QString &path, Mode mode, bool wait = false);
    void unlock();
    bool isLocked() const { return m_locked; }
    // Whether the last lock() found something to lock.
    bool opened() const { return m_descriptor >= 0; }

    // What the holder wrote into a locked file, and writing it (a file opened
    // only for reading keeps what it had).
    QByteArray contents() const;
    void setContents(const QByteArray &contents);

private:
    int m_descriptor = -1;
    bool m_locked = false;
    bool m_writable = false;
};
