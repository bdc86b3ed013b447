#include "ChequePictures.h"

#include "data/ProgramFolder.h"
#include "platform/notify/BidiText.h"
#include "platform/report/ReportError.h"
#include "platform/report/WholeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>

namespace {

// The extension as the name spells it, from its last dot: ".BMP" of
// "scan.BMP", empty for a name without a dot.
QString extensionOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

// A name that stays inside the picture folder: not empty, not "." or "..",
// without a separator of either kind (layouts travel between systems) and
// without a null character.
bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != u"."_qs && name != u".."_qs && !name.contains(u'/') && !name.contains(u'\\')
        && !name.contains(QChar(0));
}

QImage readBitmap(const QString &path)
{
    QImageReader reader(path, "bmp");
    reader.setDecideFormatFromContent(false);
    QImage image = reader.read();
    if (image.isNull())
        throw ChequePictureError(u"فايل "_qs + Isolated(path) + u" تصوير "_qs + Isolated(u"Bitmap"_qs)
                                 + u" نيست و خوانده نشد."_qs);
    if (image.hasAlphaChannel()) {
        // A JPEG has no transparency: what is see-through lies on white paper.
        QImage opaque(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
        painter.end();
        image = opaque;
    }
    return image;
}

QByteArray encodeJpeg(const QImage &image, const QString &target)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", 90))
        throw ChequePictureError(u"تصوير "_qs + Isolated(target) + u" به "_qs + Isolated(u"JPEG"_qs)
                                 + u" تبديل نشد."_qs);
    return jpeg;
}

void convertBitmap(const QString &chosenPath, const QString &target)
{
    const QByteArray jpeg = encodeJpeg(readBitmap(chosenPath), target);
    try {
        WriteWholeFile(target, jpeg, WholeFileTarget::ProgramFile);
    } catch (const ReportError &error) {
        throw ChequePictureError(error.message());
    }
}

void copyUnlessThere(const QString &chosenPath, const QString &target)
{
    const QFileInfo there(target);
    if (there.exists() || there.isSymLink()) {
        if (!there.isFile())
            throw ChequePictureError(u"در پوشه تصاوير چک، "_qs + Isolated(target) + u" فايل تصوير نيست."_qs);
        return; // the picture already there stands
    }
    // QFile::copy writes a file of its own beside the target and gives it the
    // target's name only when complete, never over a file that is there.
    QFile chosen(chosenPath);
    if (!chosen.copy(target))
        throw ChequePictureError(u"فايل "_qs + Isolated(chosenPath) + u" به پوشه تصاوير چک کپي نشد: "_qs
                                 + Isolated(chosen.errorString()));
}

} // namespace

QString ChequePictureFolder()
{
    return DataFolder() + u"ChequePic/"_qs;
}

QString ImportChequePicture(const QString &chosenPath, const QString &pictureFolder)
{
    const QString chosenName = QFileInfo(chosenPath).fileName();
    const QString extension = extensionOf(chosenName);
    const bool bitmap = extension.toLower() == u".bmp"_qs;
    const QString name = bitmap ? QString(chosenName).remove(extension, Qt::CaseSensitive) + u".jpg"_qs : chosenName;
    if (!isPlainFileName(name))
        throw ChequePictureError(u"نام فايل "_qs + Isolated(chosenPath) + u" براي پوشه تصاوير چک پذيرفته نيست."_qs);

    const QDir folder(pictureFolder);
    if (pictureFolder.isEmpty() || (!folder.exists() && !QDir().mkpath(folder.absolutePath())))
        throw ChequePictureError(u"پوشه تصاوير چک "_qs + Isolated(pictureFolder) + u" ساخته نشد."_qs);

    const QString target = folder.absoluteFilePath(name);
    if (bitmap)
        convertBitmap(chosenPath, target);
    else
        copyUnlessThere(chosenPath, target);
    return name;
}
