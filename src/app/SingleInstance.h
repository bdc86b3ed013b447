#pragma once

#include "data/safety/ProgramLock.h"

#include <QObject>
#include <QString>

class QLocalServer;

// One program at a time on a program folder. The first start takes the
// folder's lock (ProgramLock) and listens on a local channel; a second start
// finds the lock held, asks the running program over that channel to come
// to the front and ends without opening the database.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString &programFolder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Takes the folder and starts listening. False when a running program
    // holds the folder.
    bool start();
    // From a second start: asks the running program to come to the front.
    // False when it did not answer within `timeoutMs` (it may be starting
    // or ending at that moment).
    bool activateRunning(int timeoutMs = 5000) const;
    // After a start that failed: whether a running program or a restore
    // holds the folder, when that could be read.
    std::optional<ProgramLock::Holder> holder() const { return m_lock.holder(); }

signals:
    // A second start asked this program to come to the front.
    void activationRequested();

private:
    void acceptConnection();

    QString m_programFolder;
    ProgramLock m_lock;
    QLocalServer *m_server = nullptr;
};
