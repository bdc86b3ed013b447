/*
 * Compares a database's schema with the one the program itself builds at the same schema step,
 * giving one Persian line per difference. readShape collects the tables, views and triggers and
 * each table's columns with their foreign keys. programShape builds the reference shape in an
 * in-memory database from DeliveredSchema upgraded to that step, and caches one per step.
 * SchemaProblems checks the text encoding, takes the step from the parameter table through
 * schemaStepOf, and then compares object by object and column by column. On a server connection,
 * only the encoding and the presence of tables and columns are checked.
 */
#include "ProgramSchema.h"

#include "SchemaUpgrade.h"

#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "platform/notify/BidiText.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <map>
#include <mutex>
#include <optional>

namespace {

struct Column
{
    QString name;
    QString type;
    bool notNull = false;
    QString defaultValue; // as declared; null when there is none
    int primaryKey = 0;   // its place in the primary key, 0 when not in it
    QString reference;    // "table(column) on update … on delete …" or empty

    // The name is not compared: callers pair columns by lower-case name. The null test is needed
    // because QString's == treats a null and an empty string as equal, and a declared default of
    // '' must differ from no default at all.
    bool sameDeclaration(const Column &other) const
    {
        return type.compare(other.type, Qt::CaseInsensitive) == 0 && notNull == other.notNull
            && defaultValue == other.defaultValue && defaultValue.isNull() == other.defaultValue.isNull()
            && primaryKey == other.primaryKey && reference.compare(other.reference, Qt::CaseInsensitive) == 0;
    }
};

struct SchemaObject
{
    QString name;
    QString type;  // table, view or trigger
    QString table; // a trigger's table
};

// The tables, views and triggers of a database (the engine's own and the
// indexes left out), by their names in lower case as the engine compares them.
struct Shape
{
    QHash<QString, SchemaObject> objects;
    QHash<QString, QList<Column>> columns; // a table's, in order

    const SchemaObject *find(const QString &name) const
    {
        const auto found = objects.constFind(name.toLower());
        return found == objects.cend() ? nullptr : &*found;
    }
};

QList<Column> readColumns(SqlDatabase &database, const QString &table)
{
    // Keyed by the lower-case local column. When a column appears in more than one foreign-key
    // row, insert keeps only the last one. Example value: bank(id) on update NO ACTION on delete
    // CASCADE.
    QHash<QString, QString> references;
    SqlQuery keys(database);
    keys.prepare(u"select \"from\", \"table\", \"to\", on_update, on_delete from pragma_foreign_key_list(:table)"_qs);
    keys.bindValue(u":table"_qs, table);
    while (keys.next()) {
        references.insert(keys.value(0).toString().toLower(),
                          keys.value(1).toString() + u'(' + keys.value(2).toString() + u") on update "_qs
                              + keys.value(3).toString() + u" on delete "_qs + keys.value(4).toString());
    }

    QList<Column> columns;
    SqlQuery query(database);
    query.prepare(u"select name, type, \"notnull\", dflt_value, pk from pragma_table_info(:table)"_qs);
    query.bindValue(u":table"_qs, table);
    while (query.next()) {
        Column column;
        column.name = query.value(0).toString();
        column.type = query.value(1).toString();
        column.notNull = query.value(2).toInt() != 0;
        // A missing default stays a null QString, which sameDeclaration tells apart from an empty
        // one.
        if (!query.value(3).isNull())
            column.defaultValue = query.value(3).toString();
        column.primaryKey = query.value(4).toInt();
        column.reference = references.value(column.name.toLower());
        columns.append(column);
    }
    return columns;
}

Shape readShape(SqlDatabase &database)
{
    Shape shape;
    SqlQuery query(database);
    // The escape makes '_' literal, so only names beginning "sqlite_" are skipped. Indexes are
    // left out by the type list.
    query.prepare(u"select type, name, tbl_name from sqlite_master "
                  u"where type in ('table', 'view', 'trigger') and name not like 'sqlite\\_%' escape '\\'"_qs);
    while (query.next()) {
        const SchemaObject object{query.value(1).toString(), query.value(0).toString(), query.value(2).toString()};
        shape.objects.insert(object.name.toLower(), object);
    }
    // The list query is finished before the per-table column queries run on the same connection.
    query.close();
    for (const SchemaObject &object : std::as_const(shape.objects)) {
        if (object.type == u"table")
            shape.columns.insert(object.name.toLower(), readColumns(database, object.name));
    }
    return shape;
}

// The program's own database at `step`, made as the build makes cheque.db;
// each step's once a process.
const Shape &programShape(int step)
{
    // The mutex lets several threads share the cache. Nodes of a std::map do not move when later
    // steps are added, so a returned reference stays valid for the life of the process.
    static std::mutex guard;
    static std::map<int, Shape> made;
    const std::lock_guard lock(guard);
    const auto found = made.find(step);
    if (found != made.end())
        return found->second;
    SqlDatabase reference;
    reference.openInMemory();
    reference.execute(DeliveredSchema());
    UpgradeSchema(reference, step);
    return made.emplace(step, readShape(reference)).first->second;
}

QString typeWords(const QString &type)
{
    if (type == u"view")
        return u"نما (view)"_qs;
    if (type == u"trigger")
        return u"تريگر (trigger)"_qs;
    return u"جدول"_qs;
}

// The database's schema step, or nothing (with the finding) when it is not
// one this program knows.
std::optional<int> schemaStepOf(SqlDatabase &database, const Shape &shape, QStringList &problems)
{
    // A missing parameter table or schema_step row gives step 0. The comparison against step 0's
    // shape then reports what is missing, and no separate finding is needed here.
    const SchemaObject *parameter = shape.find(u"parameter"_qs);
    if (!parameter || parameter->type != u"table")
        return 0; // told below as a missing table
    SqlQuery query(database);
    query.prepare(u"select var_value from parameter where var_name = 'schema_step'"_qs);
    if (!query.next())
        return 0;
    const QString text = query.value(0).toString();
    bool whole = false;
    // Surrounding spaces are allowed, so " 3 " is step 3. Text such as "3a" fails toInt, and "-1"
    // parses but is refused as negative.
    const int step = text.trimmed().toInt(&whole);
    if (!whole || step < 0) {
        problems.append(
            QStringLiteral("مرحله ساختار پايگاه داده (schema_step) «%1» عدد درستي نيست.").arg(Isolated(text)));
        return std::nullopt;
    }
    // Nothing is compared for a newer step, because this program cannot build that step's shape.
    if (step > NewestSchemaStep()) {
        problems.append(QStringLiteral("پايگاه داده از نسخه تازه تري از برنامه است: مرحله ساختار آن %1 است و اين "
                                       "برنامه تا مرحله %2 را مي شناسد. برنامه را بروز کنيد.")
                            .arg(step)
                            .arg(NewestSchemaStep()));
        return std::nullopt;
    }
    return step;
}

void compareTable(const QString &table, const QList<Column> &program, const QList<Column> &found, QStringList &problems)
{
    QHash<QString, const Column *> byName;
    for (const Column &column : found)
        byName.insert(column.name.toLower(), &column);
    for (const Column &column : program) {
        // take() removes each matched column, so after this loop byName holds only the columns the
        // program does not declare. Column order is never compared.
        const Column *there = byName.take(column.name.toLower());
        if (!there) {
            problems.append(u"ستون "_qs + Isolated(column.name) + u" جدول "_qs + Isolated(table)
                            + u" در پايگاه داده نيست."_qs);
        } else if (!there->sameDeclaration(column)) {
            problems.append(u"ستون "_qs + Isolated(column.name) + u" جدول "_qs + Isolated(table)
                            + u" آن گونه که برنامه تعريف مي کند تعريف نشده است."_qs);
        }
    }
    // What the program does not write must be allowed to stay empty.
    for (const Column &column : found) {
        // Such an extra column is a problem only if a row could not be inserted without naming it.
        // For example, "note text" passes, and so does "note text not null default ''", but "note
        // text not null" without a default fails.
        if (byName.contains(column.name.toLower())
            && (column.primaryKey > 0 || (column.notNull && column.defaultValue.isNull()))) {
            problems.append(u"ستون "_qs + Isolated(column.name) + u" جدول "_qs + Isolated(table)
                            + u" از برنامه نيست و خالي ماندنش پذيرفته نمي شود."_qs);
        }
    }
}

QString encodingProblem(const QString &textEncoding)
{
    return QStringLiteral("متن هاي پايگاه داده با کدگذاري %1 نگه داشته مي شوند و برنامه فقط پايگاه داده "
                          "با کدگذاري UTF-8 را مي پذيرد؛ متن فارسي در آن درست نگه داشته نمي شود.")
        .arg(Isolated(textEncoding));
}

// The server's schema says its types in its own words and keeps the
// triggers of its own (its statements differ from the file's), so what is
// checked there is what the program reads and writes: every table of the
// schema step, with every column.
QStringList serverSchemaProblems(SqlDatabase &database)
{
    SqlQuery encoding(database);
    // PostgreSQL names the encoding UTF8, without the hyphen that SQLite uses.
    encoding.prepare(u"select pg_encoding_to_char(encoding) from pg_database where datname = current_database()"_qs);
    const QString textEncoding = encoding.next() ? encoding.value(0).toString() : QString();
    encoding.close();
    // A missing row leaves the text empty, which is also reported, and nothing further is checked.
    if (textEncoding != u"UTF8"_qs)
        return {encodingProblem(textEncoding)};

    // Every column of every table, in one question.
    QHash<QString, QSet<QString>> found;
    SqlQuery columns(database);
    // Lower-cased by the query so that lookups with lower-case names match.
    columns.prepare(u"select lower(table_name), lower(column_name) from information_schema.columns"
                    " where table_schema = current_schema()"_qs);
    while (columns.next())
        found[columns.value(0).toString()].insert(columns.value(1).toString());
    columns.close();

    QStringList problems;
    // A shape holding only the parameter table lets schemaStepOf make the same test it makes for a
    // file.
    Shape shape;
    if (found.contains(u"parameter"_qs))
        shape.objects.insert(u"parameter"_qs, {u"parameter"_qs, u"table"_qs, {}});
    const std::optional<int> step = schemaStepOf(database, shape, problems);
    if (!step)
        return problems;
    const Shape &program = programShape(*step);
    // Only tables and their column names are checked here. Types, views, triggers and extra
    // columns are not compared.
    for (const SchemaObject &object : std::as_const(program.objects)) {
        if (object.type != u"table")
            continue;
        const auto there = found.constFind(object.name.toLower());
        if (there == found.cend()) {
            problems.append(typeWords(object.type) + u' ' + Isolated(object.name) + u" در پايگاه داده نيست."_qs);
            continue;
        }
        for (const Column &column : program.columns.value(object.name.toLower())) {
            if (!there->contains(column.name.toLower()))
                problems.append(u"ستون "_qs + Isolated(column.name) + u" جدول "_qs + Isolated(object.name)
                                + u" در پايگاه داده نيست."_qs);
        }
    }
    return problems;
}

} // namespace

QStringList SchemaProblems(SqlDatabase &database)
{
    if (database.isServer())
        return serverSchemaProblems(database);
    QStringList problems;
    SqlQuery encoding(database);
    encoding.prepare(u"pragma encoding"_qs);
    const QString textEncoding = encoding.next() ? encoding.value(0).toString() : QString();
    encoding.close();
    // Any other encoding, such as UTF-16le, is reported alone, and the schema is not read.
    if (textEncoding.compare(u"UTF-8"_qs, Qt::CaseInsensitive) != 0) {
        problems.append(encodingProblem(textEncoding));
        return problems;
    }

    const Shape shape = readShape(database);
    const std::optional<int> step = schemaStepOf(database, shape, problems);
    if (!step)
        return problems;
    const Shape &program = programShape(*step);

    // Each object the program declares must exist with the same type; for example, a view where
    // the program has a table is reported. Tables then have their columns compared.
    for (const SchemaObject &object : std::as_const(program.objects)) {
        const SchemaObject *there = shape.find(object.name);
        if (!there) {
            problems.append(typeWords(object.type) + u' ' + Isolated(object.name) + u" در پايگاه داده نيست."_qs);
        } else if (there->type != object.type) {
            problems.append(Isolated(object.name) + u" در پايگاه داده "_qs + typeWords(there->type) + u" است، نه "_qs
                            + typeWords(object.type) + u'.');
        } else if (object.type == u"table") {
            compareTable(object.name, program.columns.value(object.name.toLower()),
                         shape.columns.value(object.name.toLower()), problems);
        }
    }
    // Extra tables are allowed. Extra views and triggers are reported, and a trigger's finding
    // names its table.
    for (const SchemaObject &object : std::as_const(shape.objects)) {
        if (object.type == u"table" || program.find(object.name))
            continue;
        QString finding = typeWords(object.type) + u' ' + Isolated(object.name);
        if (object.type == u"trigger")
            finding += u" روي جدول "_qs + Isolated(object.table);
        problems.append(finding + u" از برنامه نيست و آنچه برنامه مي نويسد و مي خواند را تغيير مي دهد."_qs);
    }

    // A users table with no rows is reported as a problem.
    const SchemaObject *users = shape.find(u"users"_qs);
    if (users && users->type == u"table") {
        SqlQuery anyone(database);
        anyone.prepare(u"select 1 from users limit 1"_qs);
        if (!anyone.next())
            problems.append(u"جدول "_qs + Isolated(u"users"_qs)
                            + u" هيچ کاربري ندارد و کسي نمي تواند وارد برنامه شود."_qs);
    }
    // Sorting makes the order independent of QHash iteration, which is unspecified.
    problems.sort();
    return problems;
}
