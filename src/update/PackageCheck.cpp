/*
 * Checks an update package before anything from it runs. It reads only copy_files.txt and
 * sql_script.sql, validates the copy list against the package's file paths, and tries the schema
 * statements newer than the current version against the database.
 */
#include "PackageCheck.h"

#include "PackageExtract.h"
#include "SchemaScript.h"
#include "UpdateError.h"

namespace {

const QString kCopyFiles = u"copy_files.txt"_qs;
const QString kSchemaScript = u"sql_script.sql"_qs;

} // namespace

CheckedPackage CheckPackage(const QString &packagePath, const QString &programFolder, SqlDatabase &database,
                            const QString &currentVersion)
{
    const PackageFiles files = ReadPackageFiles(packagePath, {kCopyFiles, kSchemaScript});
    if (!files.contents.contains(kCopyFiles))
        throw UpdateError(
            u"بسته بروز رساني فايل copy_files.txt را ندارد که فهرست فايل‌هاي جايگزين "
            u"است؛ "
            u"بسته پذيرفته نشد و چيزي نوشته نشد. بسته درست را از سازنده برنامه بخواهيد."_qs);
    CheckedPackage checked;
    checked.copies = ParseCopyFiles(files.contents.value(kCopyFiles), programFolder, files.paths);
    // Without sql_script.sql the statements stay empty and no schema check runs.
    checked.hasSchemaScript = files.contents.contains(kSchemaScript);
    if (checked.hasSchemaScript) {
        checked.statements = SelectSchemaStatements(files.contents.value(kSchemaScript), currentVersion);
        CheckSchemaStatements(checked.statements, database);
    }
    return checked;
}
