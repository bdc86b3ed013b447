#pragma once

#include "UpdateVersion.h"

#include <QString>

class SqlDatabase;

// Brings the database up to the package's schema with the package's
// sql_script.sql (UTF-8): one entry a line, "version,statement" followed by
// one final character that is not part of the statement (the version is the
// text before the first comma; a line without a comma has an empty version;
// empty lines are skipped). The statements of the lines whose version is newer
// than currentVersion (CompareVersions) are written, in file order, one a
// line, to selectedPath, and then run in that order in ONE transaction: when
// any of them fails, every one is rolled back, the database is as it was and
// UpdateError names the statement and the reason. Statements that would end,
// begin or nest a transaction (commit, begin, savepoint, ...) are refused for
// that reason. Nothing selected runs nothing.
void RunSchemaScript(const QString &scriptPath, const QString &selectedPath, SqlDatabase &database,
                     const QString &currentVersion = kProgramVersion);
