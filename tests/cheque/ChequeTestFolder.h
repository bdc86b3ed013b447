#pragma once

// A fresh copy of the delivered program folder (cheque.db and reports/) in a
// temporary folder, with CHEQUE_PROGRAM_DIR pointing at it and a data module
// open on its database for the life of the object (the windows reach it; the
// logic is handed database() and reportsFolder()). Tests add the bank and
// layout rows they need. On a server run the database is a copy of that
// cheque.db on the run's server (TestServerCopy).

#include "cheque/ChequeDef.h"
#include "cheque/ChequeDefTable.h"
#include "data/DataModule.h"
#include "data/ProgramFolder.h"
#include "platform/db/SqlQuery.h"

#include "TestDatabaseFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

class ChequeTestFolder
{
public:
    ChequeTestFolder()
        : m_previous(qgetenv("CHEQUE_PROGRAM_DIR"))
    {
        const QDir delivered(QStringLiteral(CHEQUE_PROGRAM_DIR));
        QFile::copy(delivered.filePath(u"cheque.db"_qs), path(u"cheque.db"_qs));
        QFile::setPermissions(path(u"cheque.db"_qs), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        copyFolder(delivered.filePath(u"reports"_qs), path(u"reports"_qs));
        qputenv("CHEQUE_PROGRAM_DIR", m_dir.path().toUtf8());
        m_serverCopy = std::make_unique<TestServerCopy>(path(u"cheque.db"_qs));
        m_dm = std::make_unique<DataModule>();
        m_dm->OpenDatabase();
        m_dm->setReportsFolder(ProgramFolder() + u"reports/"_qs);
    }

    ~ChequeTestFolder()
    {
        m_dm.reset();
        m_serverCopy.reset();
        if (m_previous.isNull())
            qunsetenv("CHEQUE_PROGRAM_DIR");
        else
            qputenv("CHEQUE_PROGRAM_DIR", m_previous);
    }

    QString folder() const { return m_dir.path() + u'/'; }
    QString reportsFolder() const { return folder() + u"reports/"_qs; }
    SqlDatabase &database() const { return m_dm->Connection(); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    void addBank(int bankCode, const QString &name, bool active = true)
    {
        SqlQuery query(database());
        query.prepare(u"insert into bank (bank_code, bank_name, active) values (:code, :name, :active)"_qs);
        query.bindValue(u":code"_qs, bankCode);
        query.bindValue(u":name"_qs, name);
        query.bindValue(u":active"_qs, active ? 1 : 0);
        query.exec();
    }

    // A new layout of a bank as the cheque-definition window writes it: the
    // values of a new row and the default item layout.
    static ChequeDef newLayout(int id, int bankCode, double width, double height)
    {
        ChequeDef row = ChequeDef::NewRow(u"admin"_qs, u"14030101"_qs);
        row.id = id;
        row.bank_code = bankCode;
        row.descr = u"چک ملي"_qs;
        row.width = width;
        row.height = height;
        row.ApplyDefaultItemLayout();
        return row;
    }

private:
    static void copyFolder(const QString &from, const QString &to)
    {
        if (!QFileInfo(from).isDir())
            return;
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = to + u'/' + QDir(from).relativeFilePath(file);
            QDir().mkpath(QFileInfo(target).path());
            QFile::copy(file, target);
        }
    }

    QTemporaryDir m_dir;
    QByteArray m_previous;
    std::unique_ptr<TestServerCopy> m_serverCopy;
    std::unique_ptr<DataModule> m_dm;
};
