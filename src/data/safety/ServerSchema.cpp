/*
 * Builds the program's tables on a PostgreSQL server, copies a file database into them, and counts
 * rows on either engine. CreateServerDatabase runs, in one transaction, the delivered schema
 * translated for the server, the server-only functions and every schema step, then records the
 * newest step. Given an admin, it also adds the delivered rows and that user, and moves the
 * identity series on. CopyToServer creates the tables if needed, refuses a server that has users,
 * then empties and refills the tables in reference order with the due-day triggers off. It
 * rebuilds the day sums once, turns the triggers back on, advances the series and commits.
 * TallyTables then counts rows and sums amounts on both sides for the caller to compare.
 */
#include "ServerSchema.h"

#include "ProgramSchema.h"
#include "SchemaUpgrade.h"
#include "ServerStatements.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "platform/notify/BidiText.h"

#include <QSet>

namespace {

// The lookup lists' text tests, which the file engine is given by the
// program at each connection, and the file engine's total() (a sum that is 0
// over no rows), which the footers use; on the server they are part of the
// schema.
const QString kServerFunctions = uR"(
create aggregate total(double precision) (sfunc = float8pl, stype = double precision, initcond = '0');
create function lookup_like(text, text) returns bigint language sql immutable as $$
  select case when lower($1) like lower($2) then 1 else 0 end::bigint $$;
create function lookup_contains(text, text) returns bigint language sql immutable as $$
  select case when strpos(lower($1), lower($2)) > 0 then 1 else 0 end::bigint $$;
create function lookup_starts(text, text) returns bigint language sql immutable as $$
  select case when starts_with(lower($1), lower($2)) then 1 else 0 end::bigint $$;
)"_qs;

// Lists only base tables (no views) of the connection's current schema, sorted by name; the
// "users" checks below rely on this list.
QStringList serverTables(SqlDatabase &server)
{
    SqlQuery query(server);
    query.prepare(u"select table_name from information_schema.tables"
                  " where table_schema = current_schema() and table_type = 'BASE TABLE' order by table_name"_qs);
    QStringList tables;
    while (query.next())
        tables.append(query.value(0).toString());
    return tables;
}

// Gives the columns in their defined order; a table that is not there gives an empty list, so
// TallyTables then sees no amount column.
QStringList serverColumns(SqlDatabase &server, const QString &table)
{
    SqlQuery query(server);
    query.prepare(u"select column_name from information_schema.columns"
                  " where table_schema = current_schema() and table_name = :table order by ordinal_position"_qs);
    query.bindValue(u":table"_qs, table);
    QStringList columns;
    while (query.next())
        columns.append(query.value(0).toString());
    return columns;
}

// The file's tables, each after the tables its references point at.
QStringList fileTablesInReferenceOrder(SqlDatabase &file)
{
    SqlQuery tables(file);
    // The 'sqlite%' pattern keeps SQLite's own tables out of the order, so they are neither
    // deleted nor copied.
    tables.prepare(u"select name from sqlite_master where type = 'table' and name not like 'sqlite%' order by name"_qs);
    QStringList names;
    while (tables.next())
        names.append(tables.value(0).toString());
    QHash<QString, QStringList> references;
    SqlQuery keys(file);
    for (const QString &table : std::as_const(names)) {
        keys.prepare(u"select \"table\" from pragma_foreign_key_list(:table)"_qs);
        keys.bindValue(u":table"_qs, table);
        while (keys.next()) {
            const QString target = keys.value(0).toString();
            // A table that refers to itself is not its own target, so placing it never waits on
            // itself.
            if (target != table)
                references[table].append(target);
        }
    }
    QStringList ordered;
    QSet<QString> placed;
    // Depth-first: a table is marked before its targets are visited, so a cycle of references ends
    // rather than recursing forever. Example: with names [a_cheque, bank] and a_cheque referring
    // to bank, place(a_cheque) first places bank and the result is [bank, a_cheque].
    std::function<void(const QString &)> place = [&](const QString &table) {
        if (placed.contains(table))
            return;
        placed.insert(table);
        for (const QString &target : references.value(table)) {
            // A reference to a table the file does not have is skipped, so the order only ever
            // holds the file's own tables.
            if (names.contains(target))
                place(target);
        }
        ordered.append(table);
    };
    for (const QString &table : std::as_const(names))
        place(table);
    return ordered;
}

// Names are spliced into SQL text rather than bound, so embedded quotes are doubled: a"b becomes
// "a""b".
QString quoted(const QString &name)
{
    return u'"' + QString(name).replace(u'"', u"\"\""_qs) + u'"';
}

TableTally tallyOf(SqlDatabase &database, const QString &table, bool hasAmount)
{
    SqlQuery query(database);
    // coalesce turns an empty table's null sum into 0; a table without an amount column gets a
    // literal 0 in the same column.
    query.prepare(hasAmount ? u"select count(*), coalesce(sum(amount), 0) from "_qs + quoted(table)
                            : u"select count(*), 0 from "_qs + quoted(table));
    // When the query gives no row, the tally keeps 0 rows and 0 amount.
    TableTally tally{table};
    if (query.next()) {
        tally.rows = query.value(0).toLongLong();
        tally.amount = query.value(1).toDouble();
    }
    return tally;
}

// Rows go over in statements of many rows each: one round trip to the server
// per few hundred rows, not per row.
void copyTable(SqlDatabase &file, SqlDatabase &server, const QString &table, const QStringList &columns)
{
    QStringList quotedColumns;
    for (const QString &column : columns)
        quotedColumns.append(quoted(column));
    const QString columnList = quotedColumns.join(u", "_qs);
    // Rows per insert, keeping one statement to about 4000 bound values. With 7 columns, 4000 / 7
    // gives 571 rows, which is 3997 values. A table of more than 4000 columns still gets 1 row per
    // statement.
    const int perStatement = qMax(1, 4000 / int(columns.size()));
    SqlQuery read(file);
    read.prepare(u"select "_qs + columnList + u" from "_qs + quoted(table));
    QList<QVariant> pending;
    auto flush = [&] {
        if (pending.isEmpty())
            return;
        // pending always holds whole rows, because each row read appends exactly one value per
        // column.
        const int rows = int(pending.size() / columns.size());
        QString sql = u"insert into "_qs + quoted(table) + u" ("_qs + columnList + u") values "_qs;
        int number = 0;
        for (int row = 0; row < rows; ++row) {
            // Builds one "(?, ?, ?)" group per row, with the groups joined by commas after the
            // first.
            sql += row ? u", ("_qs : u"("_qs;
            for (int column = 0; column < columns.size(); ++column)
                sql += (column ? u", ?"_qs : u"?"_qs);
            sql += u')';
            number += int(columns.size());
        }
        SqlQuery write(server);
        write.prepare(sql);
        // Values are bound by position, in the same row-by-row order in which they were appended.
        for (int i = 0; i < number; ++i)
            write.bindValue(i + 1, pending[i]);
        write.exec();
        pending.clear();
    };
    while (read.next()) {
        for (int column = 0; column < columns.size(); ++column)
            pending.append(read.value(column));
        // Sends a statement as soon as a full batch has gathered. The flush after the loop sends
        // the rest, and sends nothing for a table with no rows.
        if (pending.size() >= perStatement * columns.size())
            flush();
    }
    flush();
}

// Tables made from the others' rows (ServerDaySumsFill), not copied.
bool keptByTriggers(const QString &table)
{
    // Only due_day_sum is skipped. CopyToServer fills it afterwards with ServerDaySumsFill.
    return table == u"due_day_sum"_qs;
}

} // namespace

void CreateServerDatabase(SqlDatabase &server, const DeliveredAdmin *admin)
{
    // An existing users table marks the program's schema. The throw comes before the transaction
    // opens, so the server is not touched.
    if (serverTables(server).contains(u"users"_qs))
        throw DatabaseError(u"پايگاه داده سرور جدول هاي برنامه را از پيش دارد و دست نخورد."_qs);
    SqlTransaction transaction(server);
    server.execute(ServerStatements(DeliveredSchema()));
    server.execute(kServerFunctions);
    for (const SchemaStep &step : SchemaSteps())
        server.execute(step.serverStatements.isEmpty() ? ServerStatements(step.statements) : step.serverStatements);
    SqlQuery query(server);
    // The newest step number is stored because every step has just run.
    query.prepare(u"insert into parameter (var_name, var_value) values ('schema_step', :step)"_qs);
    query.bindValue(u":step"_qs, QString::number(NewestSchemaStep()));
    query.exec();
    // Without an admin, as CopyToServer calls it, no delivered rows or users are added, so the
    // copy's users check still passes.
    if (admin) {
        server.execute(DeliveredRows());
        query.prepare(u"insert into users (userid, pass, pass_hash) values ('admin', :pass, :hash)"_qs);
        query.bindValue(u":pass"_qs, admin->pass);
        query.bindValue(u":hash"_qs, admin->passHash);
        query.exec();
        query.prepare(u"insert into parameter (var_name, var_value) values ('admin_init_pass', :value)"_qs);
        query.bindValue(u":value"_qs, admin->initialPassword);
        query.exec();
        AdvanceServerSeries(server);
    }
    query.close();
    transaction.commit();
}

void AdvanceServerSeries(SqlDatabase &server)
{
    SqlQuery identities(server);
    identities.prepare(u"select table_name, column_name from information_schema.columns"
                       " where table_schema = current_schema() and is_identity = 'YES'"_qs);
    QList<QPair<QString, QString>> columns;
    while (identities.next())
        columns.append({identities.value(0).toString(), identities.value(1).toString()});
    SqlQuery advance(server);
    for (const auto &[table, column] : std::as_const(columns)) {
        // is_called false makes the next value exactly max + 1. A maximum id of 41 sets 42, which
        // the next insert takes; an empty table sets 1.
        advance.prepare(QStringLiteral("select setval(pg_get_serial_sequence(:table, :column),"
                                       " coalesce(max(%2), 0) + 1, false) from %1")
                            .arg(quoted(table), quoted(column)));
        advance.bindValue(u":table"_qs, table);
        advance.bindValue(u":column"_qs, column);
        advance.exec();
    }
}

QList<TableTally> TallyTables(SqlDatabase &database)
{
    QStringList tables;
    // The server lists tables through information_schema and the file through sqlite_master, so
    // the two sides are read separately.
    if (database.isServer()) {
        tables = serverTables(database);
    } else {
        SqlQuery query(database);
        query.prepare(
            u"select name from sqlite_master where type = 'table' and name not like 'sqlite%' order by name"_qs);
        while (query.next())
            tables.append(query.value(0).toString());
    }
    QList<TableTally> tallies;
    for (const QString &table : std::as_const(tables)) {
        bool hasAmount = false;
        SqlQuery columns(database);
        if (database.isServer()) {
            hasAmount = serverColumns(database, table).contains(u"amount"_qs);
        } else {
            columns.prepare(u"select count(*) from pragma_table_info(:table) where name = 'amount'"_qs);
            columns.bindValue(u":table"_qs, table);
            hasAmount = columns.next() && columns.value(0).toInt() > 0;
        }
        tallies.append(tallyOf(database, table, hasAmount));
    }
    return tallies;
}

QList<TableTally> CopyToServer(SqlDatabase &file, SqlDatabase &server, QList<TableTally> *serverTallies)
{
    // The server is built at the newest step, so a file at any other step could have different
    // columns.
    if (SchemaStepOf(file) != NewestSchemaStep())
        throw DatabaseError(u"فايل پايگاه داده به آخرين نسخه جدول هاي برنامه نرسيده است؛ "
                            u"يک بار برنامه را با آن باز کنيد و دوباره امتحان کنيد."_qs);
    const QStringList onServer = serverTables(server);
    // A server without the users table is given the full schema without rows, so the rest of the
    // copy always finds the tables.
    if (!onServer.contains(u"users"_qs))
        CreateServerDatabase(server, nullptr);
    // A database someone has logged in to, or copied to, holds users; the
    // rows the schema steps deliver are no rows of the user's, and go.
    SqlQuery users(server);
    users.prepare(u"select count(*) from users"_qs);
    // The refusal is thrown before any transaction opens, so a server with users is left as it
    // was.
    if (users.next() && users.value(0).toLongLong() > 0)
        throw DatabaseError(u"پايگاه داده سرور خالي نيست (کاربران دارد) و دست نخورد."_qs);
    users.close();
    // Listed again, because CreateServerDatabase may just have made the tables.
    const QStringList serverSide = serverTables(server);
    // Both transactions stay open until the function returns, so the file tallies below are read
    // within the same read transaction as the copy.
    SqlReadTransaction reading(file);
    SqlTransaction transaction(server);
    const QStringList order = fileTablesInReferenceOrder(file);
    // Tables are emptied in reverse reference order, so a referring table is cleared before the
    // table it points at and no key blocks a delete. This also removes the rows the schema steps
    // delivered.
    for (auto table = order.crbegin(); table != order.crend(); ++table) {
        if (serverSide.contains(*table))
            server.execute(u"delete from "_qs + quoted(*table));
    }
    // The day sums are made once from the copied cheques, not row by row.
    server.execute(u"alter table cheque_book disable trigger cheque_book_due;"
                   " alter table received_cheque disable trigger received_cheque_due"_qs);
    // Tables are filled in reference order, so every referenced row is already on the server when
    // a referring row arrives.
    for (const QString &table : order) {
        if (keptByTriggers(table))
            continue;
        // A file table the server lacks stops the copy before the commit.
        if (!serverSide.contains(table))
            throw DatabaseError(QStringLiteral("جدول «%1» فايل در پايگاه داده سرور نيست.").arg(Isolated(table)));
        const QStringList columns = serverColumns(server, table);
        SqlQuery fileColumns(file);
        fileColumns.prepare(u"select name from pragma_table_info(:table)"_qs);
        fileColumns.bindValue(u":table"_qs, table);
        // Only the columns both sides have are copied, in the file's column order. File-only
        // columns are dropped, and server-only columns take their defaults.
        QStringList shared;
        while (fileColumns.next()) {
            const QString column = fileColumns.value(0).toString();
            if (columns.contains(column))
                shared.append(column);
        }
        copyTable(file, server, table, shared);
    }
    server.execute(ServerDaySumsFill());
    server.execute(u"alter table cheque_book enable trigger cheque_book_due;"
                   " alter table received_cheque enable trigger received_cheque_due"_qs);
    // Copied rows keep the file's ids, so the series must be moved past them before the program
    // adds rows.
    AdvanceServerSeries(server);
    transaction.commit();
    // Tallies are taken after the commit; the server's tallies are taken only when the caller asks
    // for them.
    const QList<TableTally> fileTallies = TallyTables(file);
    if (serverTallies)
        *serverTallies = TallyTables(server);
    return fileTallies;
}
