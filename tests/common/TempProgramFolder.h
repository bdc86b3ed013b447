#pragma once

// A fresh copy of the delivered program folder (cheque.db, and reports/ and
// ChequePic/ when they exist) in a temporary folder, with CHEQUE_PROGRAM_DIR
// pointing at it for the life of the object.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

class TempProgramFolder
{
public:
    TempProgramFolder()
        : m_previous(qgetenv("CHEQUE_PROGRAM_DIR"))
    {
        const QDir delivered(QStringLiteral(CHEQUE_PROGRAM_DIR));
        m_ok = m_dir.isValid() && QFile::copy(delivered.filePath(u"cheque.db"_qs), path(u"cheque.db"_qs));
        QFile::setPermissions(path(u"cheque.db"_qs), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        copyFolder(delivered, u"reports"_qs);
        copyFolder(delivered, u"ChequePic"_qs);
        qputenv("CHEQUE_PROGRAM_DIR", m_dir.path().toUtf8());
    }
    ~TempProgramFolder() { qputenv("CHEQUE_PROGRAM_DIR", m_previous); }

    bool isValid() const { return m_ok; }
    QString folder() const { return m_dir.path() + u'/'; }
    QString path(const QString &name) const { return m_dir.filePath(name); }

private:
    void copyFolder(const QDir &from, const QString &name)
    {
        const QString source = from.filePath(name);
        if (!QFileInfo(source).isDir())
            return;
        QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = path(name + u'/' + QDir(source).relativeFilePath(file));
            QDir().mkpath(QFileInfo(target).path());
            QFile::copy(file, target);
        }
    }

    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_ok = false;
};
