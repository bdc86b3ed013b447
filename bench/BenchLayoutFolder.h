#pragma once

// A copy of the delivered program folder (cheque.db and the cheque print
// template) in a temporary folder, with CHEQUE_PROGRAM_DIR pointing at it, a
// data module open on it, and one bank (11) with a 175 × 80 mm layout laid
// out as a new definition is: what the printing benchmarks print with.

#include "cheque/ChequeDefTable.h"
#include "data/DataModule.h"
#include "platform/db/SqlQuery.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

struct BenchLayoutFolder
{
    explicit BenchLayoutFolder(int layoutId)
    {
        const QDir delivered(QStringLiteral(CHEQUE_PROGRAM_DIR));
        QFile::copy(delivered.filePath(QStringLiteral("cheque.db")), dir.filePath(QStringLiteral("cheque.db")));
        QFile::setPermissions(dir.filePath(QStringLiteral("cheque.db")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QDir().mkpath(dir.filePath(QStringLiteral("reports")));
        QFile::copy(delivered.filePath(QStringLiteral("reports/cheque_print.fr3")),
                    dir.filePath(QStringLiteral("reports/cheque_print.fr3")));
        qputenv("CHEQUE_PROGRAM_DIR", dir.path().toUtf8());
        dm = std::make_unique<DataModule>();
        dm->OpenDatabase();
        SqlQuery bank(dm->Connection());
        bank.prepare(QStringLiteral("insert into bank (bank_code, bank_name) values (11, :name)"));
        bank.bindValue(QStringLiteral(":name"), QStringLiteral("ملي"));
        bank.exec();
        layout = ChequeDef::NewRow(QStringLiteral("admin"), QStringLiteral("14030101"));
        layout.id = layoutId;
        layout.bank_code = 11;
        layout.descr = QStringLiteral("چک ملي");
        layout.width = 175;
        layout.height = 80;
        layout.ApplyDefaultItemLayout();
        ChequeDefTable::Insert(dm->Connection(), layout);
    }

    QString path(const QString &name) const { return dir.filePath(name); }
    QString reportsFolder() const { return path(QStringLiteral("reports/")); }
    SqlDatabase &database() const { return dm->Connection(); }

    QTemporaryDir dir;
    std::unique_ptr<DataModule> dm;
    ChequeDef layout;
};
