// cheque-cli layout-export and layout-import between two fresh program
// folders: a layout travels whole and prints the same, and a file that is
// refused leaves the database and the picture folder as they were.

#include "ChequeTestFolder.h"
#include "PdfReadBack.h"

#include "cheque/ChequeLayoutFile.h"
#include "platform/fonts/FontSubstitutions.h"
#include "texts/SolarHijri.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The result of one cheque-cli run. exitCode keeps its default of -1 when the process does not
// start, does not finish within the wait, or ends by a crash, so a test that expects 0 or 1 fails
// on any of these.
struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the binary whose path the build supplies as CHEQUE_CLI and waits up to 60 seconds for it.
// On a start failure or a timeout it returns an empty CliRun with exit -1 and no output. A crash
// keeps -1 as the exit code but still returns what the process wrote on both streams, read as
// UTF-8.
CliRun runCli(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(CHEQUE_CLI), args);
    if (!process.waitForStarted() || !process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// A missing or unreadable file reads as an empty byte array, so comparing it with real contents
// fails rather than stopping the test.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// gtest's ASSERT_TRUE can only be used in a function that returns void, which is why this helper
// returns nothing. The file is truncated, so a rewrite never keeps a longer earlier tail.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A scanned form as the designer would show it: a JPEG with a few marks.
QByteArray scannedForm()
{
    // A 700 by 320 picture in a pale fill, with a frame and one rule drawn on it.
    QImage image(700, 320, QImage::Format_RGB32);
    image.fill(QColor(236, 244, 232));
    QPainter painter(&image);
    painter.setPen(QPen(Qt::darkGreen, 3));
    painter.drawRect(20, 20, 660, 280);
    painter.drawLine(40, 120, 660, 120);
    painter.end();
    // JPEG is lossy, so the tests compare these exact encoded bytes, never pixels: an import must
    // hand back the file byte for byte.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // Quality 90 is fixed, so every call in a run yields the same bytes, and the fixture's copy
    // matches any copy made later.
    image.save(&buffer, "JPEG", 90);
    return jpeg;
}

// A layout unlike the default one in every kind of column.
ChequeDef measuredLayout()
{
    // Id 4 and bank 11. The width of 183 is the value that the "a number written as text" case
    // later sends back as a string.
    ChequeDef layout = ChequeTestFolder::newLayout(4, 11, 183, 84);
    // Persian text in both the description and the picture name carries non-ASCII characters
    // through the JSON file and the file system.
    layout.descr = u"چک ملي شعبه مرکزي"_qs;
    layout.image_file = u"ملي.jpg"_qs;
    layout.paper_type = u"Custom"_qs;
    layout.paper_orientation = u"l"_qs;
    // Places such as 141.5 and 9.25 check that fractions of a millimetre survive the round trip.
    // The last part of each font text is the part that the print test's four-part font reports as
    // missing.
    layout.item(ChequeItemKind::Date) = ChequeItem{141.5, 9.25, 30, 6, ChequeColor::kNoColor, u"Tahoma,10,y,L,0"_qs};
    layout.item(ChequeItemKind::Payee) =
        ChequeItem{24.75, 33.5, 120, 7, ChequeColor::kNoColor, u"B Nazanin,12,y,R,0"_qs};
    // The only item here with a fill colour instead of kNoColor, so the colour column is carried
    // as well.
    layout.item(ChequeItemKind::AmountWords) = ChequeItem{18, 42.125, 150, 7, 0xF0F0F0, u"Tahoma,9,n,R,0"_qs};
    layout.item(ChequeItemKind::AmountDigits) =
        ChequeItem{120, 52, 40, 6, ChequeColor::kNoColor, u"Tahoma,10,y,L,0"_qs};
    // A place no short decimal writes: the file keeps every bit of it.
    layout.item(ChequeItemKind::Slashes) = ChequeItem{100.0 / 3, 61.7, 10, 4, 2434341, u"Tahoma,8,y,R,0"_qs};
    // The chained assignment sets all three date flags to true.
    layout.date2_summary = layout.date2_roz = layout.date2_sal = true;
    layout.havale_visible = true;
    layout.perfraj_visible = true;
    layout.ghalam_visible = true;
    layout.vajh_end = u" ***"_qs;
    // The change user and date are set so that the import test can check that an import clears
    // them.
    layout.chg_user = u"mina"_qs;
    layout.chg_date = u"14030215"_qs;
    return layout;
}

// What a program folder holds that an import may write: the layouts and the
// picture folder's files.
struct FolderState
{
    // Whole records, so a FolderState comparison covers every column of every layout, in id order.
    QList<QVariantMap> layouts;
    QStringList pictures;

    // The defaulted comparison compares both lists element by element, including their order.
    friend bool operator==(const FolderState &, const FolderState &) = default;
};

// Takes a snapshot of every cheque_def row, read by id in id order, and the picture folder's
// names. Hidden and system entries are listed too, so a temporary file left by a refused import
// would change the state.
FolderState stateOf(const ChequeTestFolder &folder)
{
    FolderState state;
    SqlQuery query(folder.database());
    query.prepare(u"select id from cheque_def order by id"_qs);
    while (query.next())
        state.layouts.append(ChequeDefTable::ReadById(folder.database(), query.value(0).toInt())->toRecord());
    // An absent picture folder lists as empty.
    state.pictures = QDir(folder.path(u"ChequePic"_qs))
                         .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    return state;
}

// Prints one fixed cheque from a layout with a zero offset, so a stored printer offset in either
// folder cannot move the words, and returns the words read back from the PDF with their boxes in
// millimetres.
QList<PdfReadBack::Word> printedWords(const QString &programDir, int layout, const QString &pdf)
{
    const CliRun run = runCli({u"print-cheque"_qs, u"--program-dir"_qs, programDir, u"--layout"_qs,
                               QString::number(layout), u"--amount"_qs, u"125000000"_qs, u"--date"_qs, u"14030512"_qs,
                               u"--payee"_qs, u"شرکت بازرگاني آرمان"_qs, u"--offset"_qs, u"0,0"_qs, u"--pdf"_qs, pdf});
    // EXPECT rather than ASSERT, because this function returns a value.
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    return PdfReadBack::readText(pdf).words;
}

class LayoutFileCli : public ::testing::Test
{
protected:
    // Font substitutions are registered once, before any test of the suite runs.
    static void SetUpTestSuite() { registerFontSubstitutions(); }

    // The head office holds bank 11, layout 4 (the measured layout) and that layout's picture
    // under its own name.
    void SetUp() override
    {
        head.addBank(11, u"ملي"_qs);
        ChequeDefTable::Insert(head.database(), measuredLayout());
        QDir().mkpath(head.path(u"ChequePic"_qs));
        writeFile(head.path(u"ChequePic/ملي.jpg"_qs), picture);

        // The branch numbers its layouts its own way: 4 is taken.
        branch.addBank(11, u"ملي"_qs);
        branch.addBank(12, u"صادرات"_qs);
        branch.addBank(13, u"ملت"_qs);
        // Layout 4 belongs to bank 12 at the branch, so an import from the head office must take a
        // new id.
        ChequeDefTable::Insert(branch.database(), ChequeTestFolder::newLayout(4, 12, 175, 80));
        // A picture of the head office's name, of another form.
        QDir().mkpath(branch.path(u"ChequePic"_qs));
        // The picture has the same name but other bytes, so an import that reused the name would
        // overwrite it.
        writeFile(branch.path(u"ChequePic/ملي.jpg"_qs), branchPicture);
    }

    // The export is written inside the head office's folder.
    QString file() const { return head.path(u"melli.json"_qs); }

    // Members are built in the order they are declared: both pictures exist before the folders and
    // before SetUp uses them.
    const QByteArray picture = scannedForm();
    const QByteArray branchPicture = "another form";
    ChequeTestFolder head;
    ChequeTestFolder branch;
};

// Exported at the head office and imported at a branch, the layout keeps
// every column but those that belong to the branch, its picture keeps its
// bytes, and a cheque prints word for word at the same places.
TEST_F(LayoutFileCli, ALayoutImportedElsewherePrintsTheSame)
{
    const CliRun exported =
        runCli({u"layout-export"_qs, u"--program-dir"_qs, head.folder(), u"--id"_qs, u"4"_qs, file()});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();

    const CliRun imported = runCli({u"layout-import"_qs, u"--program-dir"_qs, branch.folder(), file()});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    // The import prints only the new id. It is 5, the one after the branch's 4.
    EXPECT_EQ(imported.out, u"5\n"_qs);

    const std::optional<ChequeDef> row = ChequeDefTable::ReadById(branch.database(), 5);
    ASSERT_TRUE(row);
    // The imported picture is stored as layout-<id>.jpg, which leaves the branch's own file of the
    // same original name untouched.
    EXPECT_EQ(row->image_file, u"layout-5.jpg"_qs);
    EXPECT_EQ(contentsOf(branch.path(u"ChequePic/layout-5.jpg"_qs)), picture);
    EXPECT_EQ(contentsOf(branch.path(u"ChequePic/ملي.jpg"_qs)), branchPicture);
    // The add columns record today's Solar Hijri date and a user that is not empty, while both
    // change columns come back null.
    EXPECT_EQ(row->add_date, SolarHijri::TodayShamsi());
    EXPECT_FALSE(row->add_user.isEmpty());
    EXPECT_TRUE(row->chg_user.isNull() && row->chg_date.isNull());
    // The expected row is the exported layout with only the columns that belong to the branch
    // replaced: the id, the picture name, the add user and date, and the cleared change columns.
    ChequeDef expected = measuredLayout();
    expected.id = 5;
    expected.image_file = row->image_file;
    expected.add_user = row->add_user;
    expected.add_date = row->add_date;
    expected.chg_user = expected.chg_date = QString();
    EXPECT_EQ(row->toRecord(), expected.toRecord());

    // The same cheque is printed from layout 4 at the head office and from layout 5 at the branch.
    const QList<PdfReadBack::Word> there = printedWords(head.folder(), 4, head.path(u"head.pdf"_qs));
    const QList<PdfReadBack::Word> here = printedWords(branch.folder(), 5, branch.path(u"branch.pdf"_qs));
    // At least ten words, so the word-by-word loop below cannot pass by comparing nearly nothing.
    ASSERT_GE(there.size(), 10);
    ASSERT_EQ(here.size(), there.size());
    for (qsizetype i = 0; i < there.size(); ++i) {
        EXPECT_EQ(here[i].text, there[i].text) << i;
        // Every edge of each word must agree within 0.01 mm.
        EXPECT_NEAR(here[i].mm.left(), there[i].mm.left(), 0.01) << there[i].text.toStdString();
        EXPECT_NEAR(here[i].mm.top(), there[i].mm.top(), 0.01) << there[i].text.toStdString();
        EXPECT_NEAR(here[i].mm.right(), there[i].mm.right(), 0.01) << there[i].text.toStdString();
        EXPECT_NEAR(here[i].mm.bottom(), there[i].mm.bottom(), 0.01) << there[i].text.toStdString();
    }
}

// The bank and the description can be chosen; keys a later version may add
// are passed over.
TEST_F(LayoutFileCli, AnotherBankAndNameAndUnknownKeys)
{
    // The file is built in-process from the layout, then given an unknown key at the root and
    // another inside the layout object.
    QJsonObject root =
        QJsonDocument::fromJson(ChequeLayoutFileBytes(measuredLayout(), u"ملي"_qs, picture, u"ملي.jpg"_qs)).object();
    root.insert(u"made_by"_qs, u"a later version"_qs);
    QJsonObject layout = root.value(u"layout"_qs).toObject();
    layout.insert(u"stamp_left"_qs, 12.5);
    // A QJsonObject is a value, so the edited layout must be stored back into the root.
    root.insert(u"layout"_qs, layout);
    writeFile(file(), QJsonDocument(root).toJson());

    // --bank 13 and --descr take the place of the bank and description that the file carries.
    const CliRun imported = runCli({u"layout-import"_qs, u"--program-dir"_qs, branch.folder(), u"--bank"_qs, u"13"_qs,
                                    u"--descr"_qs, u"چک ملت"_qs, file()});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    const std::optional<ChequeDef> row = ChequeDefTable::ReadById(branch.database(), 5);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->bank_code, 13);
    EXPECT_EQ(row->descr, u"چک ملت"_qs);
    // The Payee item is compared to show that the columns not overridden still come from the file.
    EXPECT_EQ(row->item(ChequeItemKind::Payee), measuredLayout().item(ChequeItemKind::Payee));
}

TEST_F(LayoutFileCli, ARefusedFileWritesNothing)
{
    // The good file is built once, and each case changes a copy of it.
    const QJsonObject good =
        QJsonDocument::fromJson(ChequeLayoutFileBytes(measuredLayout(), u"ملي"_qs, picture, u"ملي.jpg"_qs)).object();
    // Applies one edit to a copy of the good root and serialises the result.
    const auto changed = [&](const std::function<void(QJsonObject &)> &change) {
        QJsonObject root = good;
        change(root);
        return QJsonDocument(root).toJson();
    };
    // An undefined value removes the column from the layout object; any other value replaces it.
    const auto layoutColumn = [&](const QString &column, const QJsonValue &value) {
        return changed([&](QJsonObject &root) {
            QJsonObject layout = root.value(u"layout"_qs).toObject();
            if (value.isUndefined())
                layout.remove(column);
            else
                layout.insert(column, value);
            root.insert(u"layout"_qs, layout);
        });
    };

    struct Case
    {
        const char *name;
        QByteArray bytes; // empty: no file at all
        QStringList options;
        QString message; // a part of the message on standard error
    };
    const Case cases[] = {
        {"no such file", {}, {}, u"پيدا نشد"_qs},
        {"not a file of ours", "PK\x03\x04 a zip of something else", {}, u"فايل الگوي چک اين برنامه نيست"_qs},
        {"another format",
         changed([](QJsonObject &root) { root.insert(u"format"_qs, u"report"_qs); }),
         {},
         u"فايل الگوي چک اين برنامه نيست"_qs},
        {"a newer version",
         changed([](QJsonObject &root) { root.insert(u"version"_qs, 2); }),
         {},
         u"برنامه را به‌روز کنيد"_qs},
        {"a picture that is not an image",
         changed([](QJsonObject &root) {
             // Bytes that begin like an image but do not decode as one.
             root.insert(
                 u"picture"_qs,
                 QJsonObject{{u"suffix"_qs, u"jpg"_qs},
                             {u"base64"_qs, QString::fromLatin1(QByteArray("\xff\xd8 not a JPEG").toBase64())}});
         }),
         {},
         u"تصوير خواندني نيست"_qs},
        {"a layout that fails the check", layoutColumn(u"mablag_width"_qs, 0), {}, u"mablag_width"_qs},
        {"a font too large to print", layoutColumn(u"vajh_font"_qs, u"Tahoma,500,y,R,0"_qs), {}, u"vajh_font"_qs},
        {"a column missing", layoutColumn(u"date_top"_qs, QJsonValue::Undefined), {}, u"date_top"_qs},
        {"a number written as text", layoutColumn(u"width"_qs, u"183"_qs), {}, u"width"_qs},
        {"a flag other than 0 or 1", layoutColumn(u"toman"_qs, 2), {}, u"toman"_qs},
        {"a bank this program does not have",
         QJsonDocument(good).toJson(),
         {u"--bank"_qs, u"99"_qs},
         u"بانکي با کد 99"_qs},
        {"a bank that has its layout",
         QJsonDocument(good).toJson(),
         {u"--bank"_qs, u"12"_qs},
         u"قبلا چک تعريف شده است"_qs},
        {"a description the database cannot hold",
         QJsonDocument(good).toJson(),
         {u"--descr"_qs, u"چک 😀"_qs},
         u"U+1F600"_qs},
    };
    // A single snapshot taken before any case. A case that wrote anything would therefore also
    // fail every case after it.
    const FolderState before = stateOf(branch);
    for (const Case &c : cases) {
        // The file is removed first, so a case with empty bytes runs against no file at all.
        const QString path = branch.path(u"refused.json"_qs);
        QFile::remove(path);
        if (!c.bytes.isEmpty())
            writeFile(path, c.bytes);
        // Extra options come before the file path.
        const CliRun run = runCli(QStringList{u"layout-import"_qs, u"--program-dir"_qs, branch.folder()} + c.options
                                  + QStringList{path});
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_TRUE(run.err.contains(c.message)) << c.name << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << c.name;
        // Both the layouts, by every column, and the picture folder's listing must be as they
        // were.
        EXPECT_TRUE(stateOf(branch) == before) << c.name;
    }
}

// Every file an export writes imports: a layout whose picture is gone, or
// that cannot be printed, writes no file at all.
TEST_F(LayoutFileCli, AnExportThatWouldNotImportWritesNoFile)
{
    // Layout 5, for bank 12, has a Payee height of 0. The refusal names the column vajh_height.
    ChequeDef unprintable = measuredLayout();
    unprintable.id = 5;
    unprintable.bank_code = 12;
    unprintable.item(ChequeItemKind::Payee).height = 0;
    head.addBank(12, u"صادرات"_qs);
    ChequeDefTable::Insert(head.database(), unprintable);
    // With layout 4's picture gone, exporting 4 has nothing to carry.
    ASSERT_TRUE(QFile::remove(head.path(u"ChequePic/ملي.jpg"_qs)));

    const struct
    {
        const char *id;
        QString message;
    } cases[] = {{"4", u"پيدا نشد"_qs}, {"5", u"vajh_height"_qs}, {"6", u"اين نوع چک وجود ندارد"_qs}};
    for (const auto &c : cases) {
        const CliRun run = runCli(
            {u"layout-export"_qs, u"--program-dir"_qs, head.folder(), u"--id"_qs, QString::fromLatin1(c.id), file()});
        EXPECT_EQ(run.exitCode, 1) << c.id;
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        // No case in this test creates the file, so after any of them it must still be absent.
        EXPECT_FALSE(QFile::exists(file())) << c.id;
    }
}

} // namespace
