#pragma once

#include "FileLock.h"

#include <QLockFile>
#include <QString>

#include <memory>
#include <optional>

// One program at a time on a program folder, and no restore under it. The
// running program holds this lock for its whole life, and cheque-cli restore
// for the time it replaces the database; a second start finds it held and
// hands over to the running one, and a restore is refused.
//
// Two locks stand for the folder. The one that decides is the lock file
// "cheque.lock" in the program folder itself, so that every process working on
// the folder finds it whatever its environment; the system releases it when
// its holder ends, so a lock left by a program that crashed is taken over.
// The second, a lock file in the user's runtime folder named after the program
// folder, goes with the channel over which a second start brings the running
// program to the front. A folder that may not be written and has no
// cheque.lock yet is held by the runtime lock alone: there the engine cannot
// write cheque.db (it cannot make its journal beside it) and a restore cannot
// put a file in its place, so no process can write into a database another
// one has replaced.
class ProgramLock
{
public:
    // Who holds the folder.
    enum class Holder { Program, Restore };

    explicit ProgramLock(const QString &programFolder, Holder as = Holder::Program);
    ~ProgramLock();
    ProgramLock(const ProgramLock &) = delete;
    ProgramLock &operator=(const ProgramLock &) = delete;

    // False when another process (or another lock of this one) holds the folder.
    bool tryLock();
    void unlock();
    bool isLocked() const;
    // After a tryLock that failed: who holds the folder, as its holder wrote
    // in cheque.lock; nothing when that could not be read.
    std::optional<Holder> holder() const { return m_holder; }

    // The lock file in the program folder.
    static QString FileName() { return QStringLiteral("cheque.lock"); }
    // The name shared by everything that stands for the folder in the
    // runtime folder: the lock file and the running program's local channel.
    static QString Key(const QString &programFolder);
    // Where the running program's local channel listens.
    static QString ChannelPath(const QString &programFolder);

private:
    QString m_folderLockPath;
    Holder m_as;
    FileLock m_folderLock;
    std::unique_ptr<QLockFile> m_runtimeLock;
    std::optional<Holder> m_holder;
};
