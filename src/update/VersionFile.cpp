/*
 * Parses the downloaded version file by hand, line by line, and keeps only the three keys found
 * inside the update section. It then rejects an offered package name that could place the download
 * outside its folder. Bad text never makes parsing fail; only the package-name check throws, and
 * it runs after the whole file is read.
 */
#include "VersionFile.h"

#include "UpdateError.h"
#include "platform/notify/BidiText.h"

#include <QFile>
#include <QStringList>

namespace {

QString unquoted(QString value)
{
    value = value.trimmed();
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
        value = value.mid(1, value.size() - 2);
    return value;
}

bool isPlainFileName(const QString &name)
{
    if (name.startsWith(u'.') || name.contains(u'/') || name.contains(u'\\'))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

} // namespace

UpdateOffer ReadVersionFile(const QString &iniPath)
{
    UpdateOffer offer;
    QFile file(iniPath);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxVersionFileSize)
        return offer;
    QString text = QString::fromUtf8(file.readAll());
    // A UTF-8 byte order mark would otherwise stick to the first line and hide a section header or
    // comment marker there.
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);

    bool inUpdate = false;
    bool haveVersion = false, haveFile = false, haveSignature = false;
    // Splitting on '\n' alone still handles CRLF files, because the trim that follows removes the
    // trailing '\r'.
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // A header such as "[ Update ]" turns the section on. Any other header, or one without
            // a closing bracket, turns it off until the next header.
            inUpdate = line.endsWith(u']')
                && line.mid(1, line.size() - 2).trimmed().compare(u"update", Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inUpdate || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = unquoted(line.mid(equals + 1));
        if (!haveVersion && key.compare(u"software_version", Qt::CaseInsensitive) == 0) {
            offer.version = value;
            haveVersion = true;
        } else if (!haveFile && key.compare(u"software_file", Qt::CaseInsensitive) == 0) {
            offer.file = value;
            haveFile = true;
        } else if (!haveSignature && key.compare(u"software_signature", Qt::CaseInsensitive) == 0) {
            offer.signature = value.toLatin1();
            haveSignature = true;
        }
    }

    // An empty file name is returned as it stands for the caller to handle; only a name that is
    // actually given is checked.
    if (!offer.file.isEmpty() && !isPlainFileName(offer.file))
        throw UpdateError(
            QStringLiteral("فايل نسخه سايت نام بسته بروز رساني را «%1» داده است که نام ساده يک فايل نيست؛ "
                           "بروز رساني انجام نشد.")
                .arg(Isolated(offer.file)));
    return offer;
}
