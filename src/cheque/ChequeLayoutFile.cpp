/*
 * Moves one cheque_def row, its bank's code and name and its picture's bytes between a database
 * and a JSON file in both directions. Export validates the row, reads its picture from the picture
 * folder and writes the document in one piece. Import runs in two steps: ReadChequeLayoutFile uses
 * FileReader to check the whole file and return a SharedChequeLayout. ImportChequeLayout then
 * takes that result and a bank and description, which FileChoice or the user supply. It inserts
 * the row and writes the picture inside one transaction, committing last. BanksWithoutLayout lists
 * the banks whose code passes the import's layout check.
 */
#include "ChequeLayoutFile.h"

#include "ChequeComposer.h"
#include "ChequeDefTable.h"
#include "ChequeError.h"
#include "ChequePictures.h"

#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "platform/notify/BidiText.h"
#include "platform/report/ReportError.h"
#include "platform/report/WholeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <optional>

namespace {

// The root keys are shared by ChequeLayoutFileBytes and FileReader, so renaming one changes both
// writing and reading, and files written under the old key no longer read.
const QString kFormatKey = u"format"_qs;
const QString kVersionKey = u"version"_qs;
const QString kBankKey = u"bank"_qs;
const QString kLayoutKey = u"layout"_qs;
const QString kPictureKey = u"picture"_qs;

// The suffix a picture of these bytes is stored under, from the format the
// bytes are in; nothing when they are not an image.
std::optional<QString> pictureSuffix(const QByteArray &bytes)
{
    // The format comes from the bytes' content, and the bytes must also decode. Empty bytes or a
    // recognised header over broken data give nothing. A format with any character outside a-z and
    // 0-9 becomes "img", so the suffix never carries a dot or a separator into a file name. "png"
    // stays "png".
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format().toLower();
    if (format.isEmpty() || reader.read().isNull())
        return std::nullopt;
    if (format == "jpeg")
        return u"jpg"_qs;
    for (const char c : format) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return u"img"_qs;
    }
    return QString::fromLatin1(format);
}

// An empty name when the bank has no row; export then writes an empty bank_name.
QString bankNameOf(SqlDatabase &database, int bankCode)
{
    SqlQuery query(database);
    query.prepare(u"select bank_name from bank where bank_code = :code"_qs);
    query.bindValue(u":code"_qs, bankCode);
    return query.next() ? query.value(0).toString() : QString();
}

bool bankExists(SqlDatabase &database, int bankCode)
{
    SqlQuery query(database);
    query.prepare(u"select count(*) from bank where bank_code = :code"_qs);
    query.bindValue(u":code"_qs, bankCode);
    return query.next() && query.value(0).toInt() > 0;
}

// The lowest id of any row of this bank, active or not; the same condition BanksWithoutLayout
// excludes with.
std::optional<int> layoutOfBank(SqlDatabase &database, int bankCode)
{
    SqlQuery query(database);
    query.prepare(u"select id from cheque_def where bank_code = :code order by id limit 1"_qs);
    query.bindValue(u":code"_qs, bankCode);
    return query.next() ? std::optional<int>(query.value(0).toInt()) : std::nullopt;
}

// JSON null and a null QVariant map to each other both ways, so a null column survives export and
// the round-trip comparison in layout().
QJsonValue jsonOf(const QVariant &value)
{
    return value.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue::fromVariant(value);
}

QVariant variantOf(const QJsonValue &value)
{
    return value.isNull() ? QVariant() : value.toVariant();
}

// Reads one file and turns every way it can fail into a message naming it.
class FileReader
{
public:
    explicit FileReader(const QString &file)
        : m_file(file)
    {
    }

    // Checks run in this order: readable JSON object, format name, version, columns, bank code,
    // picture, and last ValidateLayout. Only after all of them does anything reach the caller. A
    // version of 2 against kChequeLayoutFileVersion 1 gets the "update the program" message. A
    // version of 0 or 1.5 is refused as not this format.
    SharedChequeLayout read() const
    {
        const QJsonObject root = document();
        if (root.value(kFormatKey).toString() != kChequeLayoutFileFormat)
            throw notOurs(u"نام قالب آن "_qs + Isolated(kChequeLayoutFileFormat) + u" نيست"_qs);
        const QJsonValue version = root.value(kVersionKey);
        if (!isWholeNumber(version) || version.toInteger() < 1)
            throw notOurs(u"نسخه قالب آن خوانده نشد"_qs);
        if (version.toInteger() > kChequeLayoutFileVersion) {
            throw ChequeLayoutFileError(
                QStringLiteral(
                    "فايل %1 با نسخه تازه‌تري از برنامه ساخته شده است (نسخه قالب %2؛ اين برنامه تا "
                    "نسخه %3 را مي‌خواند) و وارد نشد.\nبرنامه را به‌روز کنيد و دوباره وارد کنيد.")
                    .arg(Isolated(m_file))
                    .arg(version.toInteger())
                    .arg(kChequeLayoutFileVersion));
        }

        SharedChequeLayout shared;
        shared.layout = layout(root.value(kLayoutKey).toObject());
        const QJsonObject bank = root.value(kBankKey).toObject();
        // A missing or fractional bank_code is refused, as is one that differs from the layout's
        // own bank_code column.
        if (!isWholeNumber(bank.value(u"bank_code"_qs))
            || bank.value(u"bank_code"_qs).toInteger() != shared.layout.bank_code)
            throw notOurs(u"کد بانک آن با کد بانک الگو يکي نيست"_qs);
        // Not checked: a missing or non-text name reads as empty.
        shared.bankName = bank.value(u"bank_name"_qs).toString();
        picture(root.value(kPictureKey).toObject(), shared);

        try {
            // Any UserError from the printability check is wrapped so the message also names the
            // file.
            ValidateLayout(shared.layout);
        } catch (const UserError &error) {
            throw ChequeLayoutFileError(
                u"الگوي چک فايل "_qs + Isolated(m_file) + u" چاپ‌شدني نيست و وارد نشد:\n"_qs
                + error.message()
                + u"\nآن را در برنامه‌اي که الگو در آن ساخته شده در طراح چک درست کنيد و "
                  u"دوباره صادر کنيد."_qs);
        }
        return shared;
    }

private:
    // Builds the error without throwing it; every caller throws what this returns.
    ChequeLayoutFileError notOurs(const QString &why) const
    {
        return ChequeLayoutFileError(
            u"فايل "_qs + Isolated(m_file) + u" فايل الگوي چک اين برنامه نيست ("_qs + why
            + u") و وارد نشد.\nفايلي را بدهيد که با «صدور به فايل» در پنجره معرفي چک ساخته شده است."_qs);
    }

    // A JSON number equal to its integer value: 3 and 3.0 pass, while 3.5 and the text "3" fail.
    static bool isWholeNumber(const QJsonValue &value)
    {
        return value.isDouble() && value.toDouble() == double(value.toInteger());
    }

    QJsonObject document() const
    {
        QFile file(m_file);
        const QFileInfo info(m_file);
        // Existence is tested before opening so a missing file gets its own message; a folder is
        // refused as not this format.
        if (!info.exists())
            throw ChequeLayoutFileError(u"فايل "_qs + Isolated(m_file)
                                        + u" پيدا نشد. نام و جاي فايل را بررسي کنيد."_qs);
        if (!info.isFile())
            throw notOurs(u"فايل نيست"_qs);
        if (!file.open(QIODevice::ReadOnly)) {
            throw ChequeLayoutFileError(u"فايل "_qs + Isolated(m_file) + u" خوانده نشد: "_qs
                                        + Isolated(file.errorString()) + u". نام و جاي فايل را بررسي کنيد."_qs);
        }
        // The size is checked before reading; the message shows the limit in megabytes, 64 * 1024
        // * 1024 / (1024 * 1024) = 64. The read itself is capped at the limit plus one byte.
        if (file.size() > kMaxChequeLayoutFileBytes)
            throw notOurs(QStringLiteral("بزرگ‌تر از %1 مگابايت است")
                              .arg(kMaxChequeLayoutFileBytes / (1024 * 1024)));
        const QByteArray bytes = file.read(kMaxChequeLayoutFileBytes + 1);
        if (file.error() != QFileDevice::NoError) {
            throw ChequeLayoutFileError(u"فايل "_qs + Isolated(m_file) + u" خوانده نشد: "_qs
                                        + Isolated(file.errorString()) + u". نام و جاي فايل را بررسي کنيد."_qs);
        }
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
        // A top-level JSON array parses but is refused, because every later step reads keys of an
        // object.
        if (json.isNull() || !json.isObject())
            throw notOurs(u"متن JSON خوانده نشد"_qs);
        return json.object();
    }

    // Every column must be there and come back from the layout exactly as
    // the file writes it: a text where a number belongs, a flag other than 0
    // or 1, or a fraction in a whole-number column is refused rather than
    // read as something else.
    ChequeDef layout(const QJsonObject &object) const
    {
        QVariantMap record;
        // Keys of the object outside ColumnNames are ignored; a missing column stops the read at
        // the first one found.
        for (const QString &column : ChequeDef::ColumnNames()) {
            if (!object.contains(column))
                throw notOurs(u"ستون "_qs + Isolated(column) + u" الگو در آن نيست"_qs);
            record.insert(column, variantOf(object.value(column)));
        }
        const ChequeDef layout = ChequeDef::fromRecord(record);
        const QVariantMap read = layout.toRecord();
        for (const QString &column : ChequeDef::ColumnNames()) {
            // A value that fromRecord reads differently fails here. For example {"width":"5"}
            // would come back as a number, and the message quotes the file's own pair as compact
            // JSON.
            if (jsonOf(read.value(column)) != object.value(column)) {
                const QString given = QString::fromUtf8(
                    QJsonDocument(QJsonObject{{column, object.value(column)}}).toJson(QJsonDocument::Compact));
                throw notOurs(u"مقدار ستون الگو پذيرفتني نيست: "_qs + Isolated(given));
            }
        }
        return layout;
    }

    void picture(const QJsonObject &object, SharedChequeLayout &shared) const
    {
        // Strict decoding refuses any non-base64 character. A non-string value would decode as
        // empty, hence the separate isString test.
        const QByteArray::FromBase64Result bytes = QByteArray::fromBase64Encoding(
            object.value(u"base64"_qs).toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!object.value(u"base64"_qs).isString() || !bytes)
            throw notOurs(u"تصوير چک در آن خوانده نشد"_qs);
        // The suffix comes from the decoded content only; the file's "suffix" key is never read.
        // Empty base64 decodes to no bytes and is refused here as not an image.
        const std::optional<QString> suffix = pictureSuffix(*bytes);
        if (!suffix) {
            throw ChequeLayoutFileError(
                u"تصوير چک در فايل "_qs + Isolated(m_file)
                + u" تصوير خواندني نيست و الگو وارد نشد.\nالگو را با تصوير درست دوباره صادر کنيد."_qs);
        }
        shared.picture = *bytes;
        shared.pictureSuffix = *suffix;
    }

    QString m_file;
};

// A name for the picture of the layout `id` that no file in the folder has.
QString freePictureName(const QDir &folder, int id, const QString &suffix)
{
    // Tries "layout-7.png", then "layout-7-2.png", "layout-7-3.png" and so on. isSymLink catches a
    // dangling link, which exists() reports as absent, so the picture is never written through a
    // link.
    const QString base = u"layout-"_qs + QString::number(id);
    QString name = base + u'.' + suffix;
    for (int n = 2; QFileInfo(folder.filePath(name)).exists() || QFileInfo(folder.filePath(name)).isSymLink(); ++n)
        name = base + u'-' + QString::number(n) + u'.' + suffix;
    return name;
}

} // namespace

// The suffix written is the picture file name's, lower-cased ("Scan.PNG" gives "png"). It only
// documents the file, since a reader takes the suffix from the bytes.
QByteArray ChequeLayoutFileBytes(const ChequeDef &layout, const QString &bankName, const QByteArray &picture,
                                 const QString &pictureName)
{
    QJsonObject columns;
    const QVariantMap record = layout.toRecord();
    for (const QString &column : ChequeDef::ColumnNames())
        columns.insert(column, jsonOf(record.value(column)));
    const QString suffix = QFileInfo(pictureName).suffix().toLower();
    const QJsonObject root{
        {kFormatKey, kChequeLayoutFileFormat},
        {kVersionKey, kChequeLayoutFileVersion},
        {kBankKey, QJsonObject{{u"bank_code"_qs, layout.bank_code}, {u"bank_name"_qs, bankName}}},
        {kLayoutKey, columns},
        {kPictureKey, QJsonObject{{u"suffix"_qs, suffix}, {u"base64"_qs, QString::fromLatin1(picture.toBase64())}}},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// The layout is validated before its picture is read, so an unprintable layout fails with
// ValidateLayout's own error.
void ExportChequeLayout(SqlDatabase &database, int id, const QString &pictureFolder, const QString &file)
{
    const std::optional<ChequeDef> layout = ChequeDefTable::ReadById(database, id);
    if (!layout)
        throw ChequeError(kChequeLayoutMissing);
    ValidateLayout(*layout);

    // An empty image_file makes this the folder itself, which is why the read below also requires
    // a non-empty name and a regular file.
    const QString picturePath = QDir(pictureFolder).filePath(layout->image_file);
    QFile picture(picturePath);
    QByteArray bytes;
    if (!layout->image_file.isEmpty() && QFileInfo(picturePath).isFile() && picture.open(QIODevice::ReadOnly))
        bytes = picture.readAll();
    // An unreadable or absent picture leaves bytes empty, which pictureSuffix refuses, so no file
    // is written without a picture.
    if (!pictureSuffix(bytes)) {
        throw ChequeLayoutFileError(
            QStringLiteral("تصوير چک شماره %1، %2، پيدا نشد يا تصوير خواندني نيست و الگو صادر نشد.\nدر پنجره معرفي "
                           "چک تصوير چک را دوباره انتخاب کنيد و سپس صادر کنيد.")
                .arg(id)
                .arg(Isolated(picturePath)));
    }
    WriteWholeFile(file,
                   ChequeLayoutFileBytes(*layout, bankNameOf(database, layout->bank_code), bytes, layout->image_file));
}

SharedChequeLayout ReadChequeLayoutFile(const QString &file)
{
    return FileReader(file).read();
}

ChequeLayoutImportChoice FileChoice(const SharedChequeLayout &shared)
{
    return {shared.layout.bank_code, shared.layout.descr};
}

int ImportChequeLayout(SqlDatabase &database, const SharedChequeLayout &shared, const ChequeLayoutImportChoice &choice,
                       const QString &pictureFolder, const QString &user, const QString &today)
{
    // The blank-description check runs before the transaction opens and needs no database.
    if (choice.descr.trimmed().isEmpty())
        throw ChequeLayoutFileError(u"شرح را وارد کنيد مثلا : چک ملي"_qs);

    // Every throw below, up to commit(), leaves the transaction uncommitted, including the bank
    // checks, NextId and Insert.
    SqlTransaction transaction(database);
    if (!bankExists(database, choice.bankCode)) {
        throw ChequeLayoutFileError(
            QStringLiteral("بانکي با کد %1 در اين برنامه تعريف نشده است و الگو وارد نشد.\nبانک ديگري را براي "
                           "الگو انتخاب کنيد، يا نخست بانک را در پنجره بانک تعريف کنيد.")
                .arg(choice.bankCode));
    }
    if (const std::optional<int> taken = layoutOfBank(database, choice.bankCode)) {
        throw ChequeLayoutFileError(
            QStringLiteral("براي بانک %1 (%2) قبلا چک تعريف شده است، شماره : %3، و الگو وارد نشد.\nبانک ديگري را "
                           "براي الگو انتخاب کنيد، يا اگر الگوي تازه بايد جاي آن را بگيرد، نخست آن تعريف را حذف کنيد.")
                .arg(choice.bankCode)
                .arg(bankNameOf(database, choice.bankCode))
                .arg(*taken));
    }

    // All columns come from the file; id, bank, description and the add and chg stamps are this
    // program's, and the exporting program's chg stamp is dropped.
    ChequeDef row = shared.layout;
    row.id = ChequeDefTable::NextId(database);
    row.bank_code = choice.bankCode;
    row.descr = choice.descr.trimmed();
    row.add_user = user;
    row.add_date = today;
    row.chg_user = QString();
    row.chg_date = QString();

    const QDir folder(pictureFolder);
    // The name is chosen before the insert so the row's image_file names exactly the file written
    // below.
    row.image_file = freePictureName(folder, row.id, shared.pictureSuffix);
    // The row first: a text the database cannot hold stops the import before
    // the picture or its folder is there.
    ChequeDefTable::Insert(database, row);
    // The folder is checked and made after the insert but before commit, so a folder that cannot
    // be made still leaves no row.
    if (pictureFolder.isEmpty() || (!folder.exists() && !QDir().mkpath(folder.absolutePath())))
        throw ChequePictureError(u"پوشه تصاوير چک "_qs + Isolated(pictureFolder) + u" ساخته نشد."_qs);

    const QString picturePath = folder.absoluteFilePath(row.image_file);
    try {
        // ReportError from writing becomes ChequePictureError, the type the header promises.
        WriteWholeFile(picturePath, shared.picture, WholeFileTarget::ProgramFile);
    } catch (const ReportError &error) {
        throw ChequePictureError(error.message());
    }
    // If the commit fails, the picture just written is removed and the commit's own error is
    // thrown again, so neither the row nor the picture remains.
    try {
        transaction.commit();
    } catch (...) {
        QFile::remove(picturePath);
        throw;
    }
    return row.id;
}

// Banks with no cheque_def row of any kind, ordered by code. Each bank listed passes
// layoutOfBank's test in ImportChequeLayout, as long as no row for it is added in between.
QList<BankWithoutLayout> BanksWithoutLayout(SqlDatabase &database)
{
    SqlQuery query(database);
    query.prepare(u"select b.bank_code, b.bank_name from bank b where not exists "
                  u"(select 1 from cheque_def c where c.bank_code = b.bank_code) order by b.bank_code"_qs);
    QList<BankWithoutLayout> banks;
    while (query.next())
        banks.append({query.value(0).toInt(), query.value(1).toString()});
    return banks;
}
