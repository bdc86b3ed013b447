#pragma once

// A copy of the delivered database in a temporary folder, holding two banks
// and `rows` issued cheques, for the benchmarks of the lists; received
// cheques are added on request.

#include "platform/db/SqlDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

struct BenchChequeDatabase
{
    explicit BenchChequeDatabase(int rows)
    {
        const QString copy = folder.filePath(QStringLiteral("cheque.db"));
        QFile::copy(QDir(QStringLiteral(CHEQUE_PROGRAM_DIR)).filePath(QStringLiteral("cheque.db")), copy);
        QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        database.open(copy);
        database.execute(QStringLiteral("insert into bank (bank_code, bank_name) values (1, 'ملت'), (2, 'ملي')"));
        database.execute(
            QStringLiteral(
                "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                "insert into cheque_book (id, perfix, chq_no, tran_date, chq_date, amount, vajh, hamel, bank_id) "
                "select printf('%07d', i), 'ب' || (i % 50), 'A' || i, '14030101', '140305' || printf('%02d', 1 + i % "
                "30), "
                "i * 1000.0, 'پرداخت به آقاي ' || (i % 977), i % 2, 1 + i % 2 from n")
                .arg(rows));
    }

    // `rows` received cheques of two drawers' banks, due on every day of
    // 1403 (the 1st to the 29th of each month in turn), each with its own
    // Sayad identifier; one in eight is deposited, one in sixteen cleared,
    // the rest in hand.
    void addReceived(int rows)
    {
        database.execute(
            QStringLiteral(
                "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                "insert into received_cheque (id, drawer_name, bank_code, serial, sayad_id, amount, due_date, "
                "received_date, status) "
                "select i, 'آقاي ' || (i % 977), 1 + i % 2, 'S' || i, substr('0000000000000000' || i, -16, 16), i * 1000, "
                "'1403' || printf('%02d', 1 + i % 12) || printf('%02d', 1 + (i / 12) % 29), '14030101', "
                "case when i % 16 = 0 then 'cleared' when i % 8 = 0 then 'deposited' else 'in_hand' end from n")
                .arg(rows));
    }

    QTemporaryDir folder;
    SqlDatabase database;
};
