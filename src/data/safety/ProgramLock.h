#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

// One program at a time on a program folder. The running program holds this
// lock for its whole life; a second start finds it held and hands over to the
// running one, and cheque-cli restore refuses to replace the database under
// it. The lock is a lock file in the user's runtime folder, named after the
// program folder, so a read-only program folder can still be locked; a lock
// left by a program that crashed is taken over.
class ProgramLock
{
public:
    explicit ProgramLock(const QString &programFolder);
    ~ProgramLock();
    ProgramLock(const ProgramLock &) = delete;
    ProgramLock &operator=(const ProgramLock &) = delete;

    // False when a running program holds the folder.
    bool tryLock();
    void unlock();
    bool isLocked() const;

    // The name shared by everything that stands for the folder: the lock file
    // and the running program's local channel.
    static QString Key(const QString &programFolder);
    // Where the running program's local channel listens.
    static QString ChannelPath(const QString &programFolder);

private:
    std::unique_ptr<QLockFile> m_file;
};
