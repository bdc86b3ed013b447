#pragma once

#include "ReplaceScript.h"
#include "UpdateVersion.h"

#include <QList>
#include <QString>
#include <QStringList>

class SqlDatabase;

// What a package will do, known before any of it runs or is written.
struct CheckedPackage
{
    // The files it replaces (copy_files.txt).
    QList<CopyEntry> copies;
    // Whether it holds sql_script.sql, and that script's statements newer
    // than the running program.
    bool hasSchemaScript = false;
    QStringList statements;
};

// Checks the whole package, reading it without unpacking it: its names (as
// ExtractUpdate checks them), copy_files.txt present and every line of it
// allowed with its new file in the package (ParseCopyFiles), and the schema
// statements selected and tried (CheckSchemaStatements) against the schema of
// `database`. The first fault throws UpdateError; nothing has then been run
// or written, so a corrected package goes through afterwards.
CheckedPackage CheckPackage(const QString &packagePath, const QString &programFolder, SqlDatabase &database,
                            const QString &currentVersion = kProgramVersion);
