/*
 * Writes text to the file named by FileName or to the clipboard; every write failure becomes a
 * UserError naming the file and the system's reason.
 */
#include "TextFile.h"

#include "platform/notify/BidiText.h"
#include "platform/notify/UserError.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

qint64 TextFile::WriteText(const QString &text, bool atEnd)
{
    if (FileName.isEmpty())
        throw UserError(u"فايل انتخاب نشده است"_qs);
    QFile file(FileName);
    // ReadWrite without truncation keeps existing bytes: writing at 0 replaces only as many bytes
    // as the text has.
    if (!file.open(QIODevice::ReadWrite))
        throw UserError(
            QStringLiteral("فايل «%1» براي نوشتن باز نشد: %2").arg(Isolated(FileName), Isolated(file.errorString())));
    const QByteArray bytes = text.toUtf8();
    if (!file.seek(atEnd ? file.size() : 0) || file.write(bytes) != bytes.size() || !file.flush())
        throw UserError(
            QStringLiteral("نوشتن در فايل «%1» ممکن نشد: %2").arg(Isolated(FileName), Isolated(file.errorString())));
    return file.size();
}

void TextFile::CopyToClipboard(const QString &text)
{
    // The cast is null under a plain QCoreApplication or with none, where no clipboard exists.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::clipboard()->setText(text);
}
