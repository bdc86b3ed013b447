#include "DatabaseCheck.h"

#include "ProgramSchema.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "platform/notify/BidiText.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// The engine stops after this many findings; more would tell nothing new.
constexpr int kMostFindings = 50;

// A row that breaks a CHECK or NOT NULL rule of its table: wrong data, put
// there by another tool, in a file that is otherwise sound.
bool isRuleFinding(const QString &finding)
{
    return finding.startsWith(u"CHECK constraint failed"_qs) || finding.startsWith(u"NULL value in"_qs);
}

QStringList engineCheck(SqlDatabase &database, CheckDepth depth)
{
    // The server keeps its own pages and refuses a row that breaks a rule at
    // every write; there is no file here that another tool could damage.
    if (database.isServer())
        return {};
    SqlQuery query(database);
    query.prepare(depth == CheckDepth::Full ? QStringLiteral("pragma integrity_check(%1)").arg(kMostFindings)
                                            : QStringLiteral("pragma quick_check(%1)").arg(kMostFindings));
    QStringList findings;
    while (query.next()) {
        const QString finding = query.value(0).toString();
        if (finding == u"ok"_qs)
            continue;
        if (!isRuleFinding(finding))
            findings.append(u"آسيب در ساختار فايل: "_qs + Isolated(finding));
        else if (depth == CheckDepth::Full)
            findings.append(u"داده: "_qs + Isolated(finding));
    }
    return findings;
}

QStringList orphans(SqlDatabase &database)
{
    // The server enforces every reference at every write.
    if (database.isServer())
        return {};
    SqlQuery query(database);
    query.prepare(u"pragma foreign_key_check"_qs);
    QStringList found;
    while (query.next() && found.size() < kMostFindings) {
        found.append(u"رديف "_qs + Isolated(query.value(1).toString()) + u" جدول "_qs
                     + Isolated(query.value(0).toString()) + u" به رديفي از جدول "_qs
                     + Isolated(query.value(2).toString()) + u" اشاره مي کند که نيست."_qs);
    }
    return found;
}

} // namespace

QStringList CheckDatabase(SqlDatabase &database, CheckDepth depth)
{
    try {
        QStringList problems = depth == CheckDepth::Schema ? QStringList() : engineCheck(database, depth);
        // A file whose pages cannot be read has no trustworthy tables to list.
        if (std::any_of(problems.cbegin(), problems.cend(),
                        [](const QString &problem) { return problem.startsWith(u"آسيب در ساختار فايل: "_qs); }))
            return problems;
        problems += SchemaProblems(database);
        if (depth == CheckDepth::Full && problems.isEmpty())
            problems += orphans(database);
        return problems;
    } catch (const DatabaseError &error) {
        // A badly damaged file makes the check itself fail.
        return {error.message()};
    }
}

QStringList CheckDatabaseFile(const QString &path, CheckDepth depth)
{
    if (!QFileInfo(path).isFile())
        return {QStringLiteral("فايل «%1» پيدا نشد.").arg(Isolated(path))};
    SqlDatabase database;
    try {
        database.open(path, SqlDatabase::Access::ReadOnly);
    } catch (const DatabaseError &error) {
        return {error.message()};
    }
    return CheckDatabase(database, depth);
}
