/*
 * The same write and clipboard steps as TextFile, for TTxtFile, but failures throw
 * std::runtime_error holding the Persian message as a std::string, with the file name and reason
 * inserted without Isolated.
 */
#include "TxtFile.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

#include <stdexcept>

qint64 TTxtFile::WriteText(const QString &text, bool atEnd)
{
    if (FileName.isEmpty())
        throw std::runtime_error(u"فايل انتخاب نشده است"_qs.toStdString());
    QFile file(FileName);
    if (!file.open(QIODevice::ReadWrite))
        throw std::runtime_error(QStringLiteral("فايل «%1» براي نوشتن باز نشد: %2")
                                     .arg(FileName, file.errorString())
                                     .toStdString());
    const QByteArray bytes = text.toUtf8();
    // The seek chooses append or overwrite: with atEnd a 10-byte file gets the text from byte 10.
    // A short write or failed flush also throws.
    if (!file.seek(atEnd ? file.size() : 0) || file.write(bytes) != bytes.size() || !file.flush())
        throw std::runtime_error(QStringLiteral("نوشتن در فايل «%1» ممکن نشد: %2")
                                     .arg(FileName, file.errorString())
                                     .toStdString());
    // The size after the flush counts any old bytes left past the text.
    return file.size();
}

void TTxtFile::CopyToClipboard(const QString &text)
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::clipboard()->setText(text);
}
