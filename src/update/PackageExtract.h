#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// Unpacks every entry of the update package (a zip archive) into folder,
// keeping the entries' sub-folders. Every name is checked before anything is
// written: a name that is absolute ("/x", "\x", "C:x"), that climbs out of the
// folder ("../x", "a/../../x"), that is empty or holds a control character,
// or that two entries share, refuses the whole package with UpdateError. Files
// are written as regular files whatever their attributes in the archive (no
// links; of the permission bits only the execute bits are kept); a link
// already in the folder is never followed. A package that is not a zip
// archive, or whose entries do not read back whole, throws UpdateError.
void ExtractUpdate(const QString &packagePath, const QString &folder);

// What the update reads of a package before it writes anything: the paths of
// its files (folders left out) and the contents of the files asked for that
// it holds. The names are checked as ExtractUpdate checks them, with the same
// refusals.
struct PackageFiles
{
    QSet<QString> paths;
    QHash<QString, QByteArray> contents;
};
PackageFiles ReadPackageFiles(const QString &packagePath, const QStringList &wanted);
