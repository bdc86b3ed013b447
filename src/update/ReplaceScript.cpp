/*
 * Turns a package's copy_files.txt into a checked list of files to replace, and writes the POSIX
 * shell script that replaces them after the program exits. ParseCopyFiles first cleans each line's
 * folder with insideFolder and then resolves links with realFolder against the canonical program
 * folder. It refuses targets that lead outside, those isKeptByTheProgram reserves, and names the
 * package does not hold. WriteReplaceScript numbers the accepted entries from 1 and emits, per
 * entry, a backup-and-copy block plus a line in the script's restore function, both keyed by that
 * number, so each backup and each added-file marker pairs with its target. Every path reaches the
 * shell through quoted.
 */
#include "ReplaceScript.h"

#include "UpdateError.h"
#include "platform/notify/BidiText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>

namespace {

UpdateError leavesProgramFolder(const QString &line)
{
    return UpdateError(
        QStringLiteral("سطر «%1» فايل copy_files.txt به بيرون پوشه برنامه مي‌رسد؛ "
                       "بروز رساني انجام نشد و چيزي جايگزين نشد.")
            .arg(Isolated(line)));
}

bool hasControl(const QString &text)
{
    // Code units below 0x20 and 0x7f count. The script's per-entry comment line writes the folder
    // and name unquoted, so a newline there would start a command line.
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

// The folder cleaned and relative, or a null text when it is not inside.
QString insideFolder(QString folder)
{
    // Backslashes become slashes first, so "..\x" or "C:\x" meet the same checks. The result is
    // null when refused and empty for the program folder itself. Examples: "a/../b" gives "b";
    // "a/../../x" cleans to "../x" and is refused; "./" cleans to "." and gives "".
    folder.replace(u'\\', u'/');
    if (folder.isEmpty())
        return u""_qs;
    if (folder.startsWith(u'/') || (folder.size() >= 2 && folder[1] == u':' && folder[0].isLetter()))
        return {};
    const QString clean = QDir::cleanPath(folder);
    if (clean == u".")
        return u""_qs;
    if (clean == u".." || clean.startsWith(u"../"))
        return {};
    return clean;
}

// Single quotes for the shell: nothing inside them is interpreted.
QString quoted(const QString &text)
{
    QString result = text;
    // Each ' becomes '\'' (close, escaped quote, reopen), so it's becomes 'it'\''s'.
    result.replace(u'\'', u"'\\''"_qs);
    return u'\'' + result + u'\'';
}

// The folder, relative to the program folder, that `folder` (relative, already
// inside by its spelling) really is once links are followed: its deepest part
// that exists is taken as the system resolves it. A null text when that is
// not the program folder or inside it.
QString realFolder(const QString &program, const QString &folder)
{
    QString existing = folder;
    QString rest = u""_qs; // empty but not null: null means outside
    // Strips trailing parts until one exists. For example, with only "lib" present, "lib/new/sub"
    // ends with existing "lib" and rest "new/sub".
    while (!existing.isEmpty()) {
        const QFileInfo info(program + u'/' + existing);
        // isSymLink catches a dangling link, which exists() reports as missing. Its canonical path
        // is empty, so it ends in the null result below instead of counting as a folder still to
        // be made.
        if (info.exists() || info.isSymLink())
            break;
        const qsizetype slash = existing.lastIndexOf(u'/');
        rest = existing.mid(slash + 1) + (rest.isEmpty() ? QString() : u'/' + rest);
        existing = slash < 0 ? QString() : existing.left(slash);
    }
    // The canonical path must be the program folder or start with it plus '/'. For example, "lib"
    // linked to a folder elsewhere gives a null result, while one resolving to program/lib gives
    // "lib" joined with "new/sub".
    QString real = existing.isEmpty() ? program : QFileInfo(program + u'/' + existing).canonicalFilePath();
    if (real == program)
        real = u""_qs;
    else if (!real.isEmpty() && real.startsWith(program + u'/'))
        real = real.mid(program.size() + 1);
    else
        return {};
    return real.isEmpty() ? rest : rest.isEmpty() ? real : real + u'/' + rest;
}

// The database, its journals and backups, and the update's own working
// folder are the program's to write, never a package's.
bool isKeptByTheProgram(const QString &folder, const QString &name)
{
    // Matched against the link-resolved folder, so a link leading into backup or temp is caught
    // too. "backupx" is not under "backup", because the prefix test needs the slash.
    const auto under = [&folder](const QString &top) { return folder == top || folder.startsWith(top + u'/'); };
    if (under(u"backup"_qs) || under(u"temp"_qs))
        return true;
    static const QStringList database{u"cheque.db"_qs, u"cheque.db-journal"_qs, u"cheque.db-wal"_qs,
                                      u"cheque.db-shm"_qs};
    // The database names count only in the program folder itself; a cheque.db in a sub-folder is
    // allowed.
    return folder.isEmpty() && database.contains(name);
}

QString targetPath(const QString &programFolder, const CopyEntry &entry)
{
    return entry.folder.isEmpty() ? programFolder + u'/' + entry.file
                                  : programFolder + u'/' + entry.folder + u'/' + entry.file;
}

} // namespace

QList<CopyEntry> ParseCopyFiles(const QByteArray &text, const QString &programFolder, const QSet<QString> &packageFiles)
{
    // realFolder compares against canonical paths, so the program folder must be canonical too;
    // otherwise a linked program folder would make every target look outside.
    const QString program = QFileInfo(programFolder).canonicalFilePath();
    QString content = QString::fromUtf8(text);
    if (content.startsWith(QChar(0xfeff)))
        content.remove(0, 1);
    QList<CopyEntry> entries;
    for (QString line : content.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype comma = line.indexOf(u',');
        // A line without a comma passes a null folder, which insideFolder turns into the empty
        // program-folder text. The name is everything after the first comma, so "lib,a,b" gives
        // the name "a,b".
        const QString folder = insideFolder(comma < 0 ? QString() : line.left(comma).trimmed());
        const QString name = line.mid(comma + 1).trimmed();
        // The spelling is checked before realFolder touches the file system, so realFolder only
        // ever sees relative folders that do not climb out.
        if (folder.isNull() || name.isEmpty() || name == u"." || name == u".." || name.contains(u'/')
            || name.contains(u'\\') || hasControl(line))
            throw leavesProgramFolder(line);

        // Where the file would really go, links followed.
        const QString real = realFolder(program, folder);
        if (real.isNull())
            throw leavesProgramFolder(line);
        if (isKeptByTheProgram(real, name))
            throw UpdateError(
                QStringLiteral(
                    "سطر «%1» فايل copy_files.txt پايگاه داده برنامه، پشتيبان‌هاي آن يا "
                    "پوشه "
                    "کار بروز رساني را جايگزين مي‌کند؛ بسته پذيرفته نشد و چيزي نوشته "
                    "نشد.")
                    .arg(Isolated(line)));
        // Only the bare name is looked up among the package's paths, so just a file at the
        // package's top level matches. This agrees with the script taking the new file from temp/
        // by name alone.
        if (!packageFiles.contains(name))
            throw UpdateError(
                QStringLiteral(
                    "فايل «%1» که copy_files.txt نام مي‌برد در بسته بروز رساني "
                    "نيست؛ "
                    "بروز رساني انجام نشد و چيزي جايگزين نشد.")
                    .arg(Isolated(name)));
        // The folder is stored as spelled (cleaned), not as resolved; the checks above have
        // already shown where it leads.
        entries.append({folder, name});
    }
    return entries;
}

void WriteReplaceScript(const QString &scriptPath, const QList<CopyEntry> &entries, const QString &programFolder,
                        const QString &programName)
{
    // PROGRAM is built from this folder and is what program_running compares with each process's
    // /proc exe link.
    const QString folder = QFileInfo(programFolder).absoluteFilePath();
    const QString temp = folder + u"/temp"_qs;
    QString script;
    QTextStream out(&script);
    // Started without --replace, the script re-runs itself at nice 19 with --replace and the
    // original arguments, and then always execs the program, whether replacing succeeded or not; a
    // failure only adds a log line. In the --replace run the first remaining argument is WAIT_PID.
    // program_running accepts a numeric live pid, or any process whose exe link is PROGRAM,
    // including the " (deleted)" form shown once that file has been removed.
    out << "#!/bin/sh\n"
           "# The program's update: replaces the program's files once the program\n"
           "# has ended, then starts the program again.\n"
           "SCRIPT="
        << quoted(QFileInfo(scriptPath).absoluteFilePath()) << "\nPROGRAM_DIR=" << quoted(folder)
        << "\nPROGRAM=" << quoted(folder + u'/' + programName) << "\nTEMP_DIR=" << quoted(temp)
        << "\n"
           "BACKUP_DIR=\"$TEMP_DIR/backup\"\n"
           "LOG=\"$TEMP_DIR/update.log\"\n"
           "\n"
           "start_program() {\n"
           "    cd \"$PROGRAM_DIR\" || exit 1\n"
           "    exec \"$PROGRAM\"\n"
           "}\n"
           "\n"
           "if [ \"$1\" != --replace ]; then\n"
           "    nice -n 19 sh \"$SCRIPT\" --replace \"$@\" || echo \"update failed, the old files are back\" "
           ">>\"$LOG\"\n"
           "    start_program\n"
           "fi\n"
           "shift\n"
           "WAIT_PID=$1\n"
           "\n"
           "program_running() {\n"
           "    case \"$WAIT_PID\" in\n"
           "    '' | *[!0-9]*) ;;\n"
           "    *) kill -0 \"$WAIT_PID\" 2>/dev/null && return 0 ;;\n"
           "    esac\n"
           "    for exe in /proc/[0-9]*/exe; do\n"
           "        link=$(readlink \"$exe\" 2>/dev/null) || continue\n"
           "        case \"$link\" in\n"
           "        \"$PROGRAM\" | \"$PROGRAM (deleted)\") return 0 ;;\n"
           "        esac\n"
           "    done\n"
           "    return 1\n"
           "}\n"
           "\n"
           "# Puts back every file kept so far and removes every file added.\n"
           "restore() {\n"
           "    echo \"$1\" >>\"$LOG\"\n";
    // For each entry in turn, restore copies a complete backup n back over the target, or, when
    // only the marker n.added exists, removes the new file. Entries not reached yet have neither
    // and are left alone.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString n = QString::number(i + 1);
        const QString target = quoted(targetPath(folder, entries[i]));
        out << "    if [ -f \"$BACKUP_DIR/" << n << "\" ]; then rm -f " << target << "; cp -p \"$BACKUP_DIR/" << n
            << "\" " << target << "; elif [ -f \"$BACKUP_DIR/" << n << ".added\" ]; then rm -f " << target << "; fi\n";
    }
    // Clearing earlier backups keeps restore from bringing back stale files. If that fails,
    // restore finds no backups, logs the reason and exits.
    out << "    exit 1\n"
           "}\n"
           "\n"
           "rm -rf \"$BACKUP_DIR\" && mkdir -p \"$BACKUP_DIR\" || restore \"backup folder not made\"\n";
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString n = QString::number(i + 1);
        const QString target = quoted(targetPath(folder, entries[i]));
        const QString source = quoted(temp + u'/' + entries[i].file);
        const QString backup = u"\"$BACKUP_DIR/"_qs + n + u'"';
        const bool isProgram = entries[i].folder.isEmpty() && entries[i].file == programName;
        // program_running is polled before every entry, not only the first. The backup is copied
        // to n.part and then renamed, so backup n appears only when complete and restore never
        // copies back half a file. The old file is removed before cp, so cp creates a new file
        // instead of writing into the old one or through a link at that path. The .added marker
        // comes before mkdir and cp, so a failure in either still lets restore remove what was
        // made.
        out << "\n# " << n << ": "
            << (entries[i].folder.isEmpty() ? entries[i].file : entries[i].folder + u'/' + entries[i].file)
            << "\n"
               "while program_running; do sleep 1; done\n"
               "if [ -e "
            << target << " ] || [ -L " << target
            << " ]; then\n"
               "    { cp -p "
            << target << " \"$BACKUP_DIR/" << n << ".part\" && mv \"$BACKUP_DIR/" << n << ".part\" " << backup
            << "; } || restore \"not kept: \"" << target
            << "\n"
               "    rm -f "
            << target << " || restore \"not removed: \"" << target
            << "\n"
               "else\n"
               "    : >\"$BACKUP_DIR/"
            << n
            << ".added\"\n"
               "    mkdir -p \"$(dirname "
            << target << ")\" || restore \"no folder for \"" << target
            << "\n"
               "fi\n"
               "cp "
            << source << " " << target << " || restore \"not copied: \"" << target << "\n";
        // The program itself always becomes 755. Any other file becomes 755 when its old copy (the
        // backup, present only if one existed) or the new one in temp/ is executable; otherwise it
        // keeps the mode cp gave it.
        if (isProgram)
            out << "chmod 755 " << target << " || restore \"not executable: \"" << target << "\n";
        else
            out << "if [ -x " << backup << " ] || [ -x " << source << " ]; then chmod 755 " << target
                << " || restore \"not executable: \"" << target << "; fi\n";
    }
    out << "exit 0\n";
    out.flush();

    // QSaveFile writes to a temporary file and commit renames it into place, so a failure leaves
    // no half-written script; the 0700 mode is set before the commit.
    QSaveFile file(scriptPath);
    const QByteArray bytes = script.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
        || !file.commit())
        throw UpdateError(QStringLiteral("فايل بروز رساني «%1» نوشته نشد: %2")
                              .arg(Isolated(scriptPath), Isolated(file.errorString())));
}
