/*
 * Tests for cheque pictures. They check the blank picture in the program folder, and
 * `ImportChequePicture`, which brings a chosen JPEG or bitmap into a picture folder and returns
 * the name it has there. They also check the chooser that asks for the file. Import cases use two
 * temporary folders: one for the files a user picks and one for picture folders, which are often
 * not made yet. Failure cases record every folder entry before the call and compare after it, so a
 * refused import must leave nothing behind. The chooser and the message box are answered through
 * their testing hooks, which `TearDown` resets; one test drives the real `QFileDialog` by
 * keyboard.
 */
#include "ChequeTestFolder.h"

#include "cheque/ChequeDef.h"
#include "cheque/ChequePictures.h"
#include "ui/cheque/ChequePictureChooser.h"

#include "platform/notify/BidiText.h"
#include "ui/kit/dialogs/MessDlgs.h"

#include <QApplication>
#include <QBuffer>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

namespace {

// Encodes the image in the given format into memory, giving bytes to write as a chosen file.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// `Format_RGB32` gives an opaque image of one colour, so any pixel can be checked after a lossy
// conversion.
QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Makes the parent folders first, so a file can be written into a picture folder that does not
// exist yet.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// An unreadable or missing file gives empty bytes rather than an error.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every entry of a folder, hidden ones too, with its size: what a failure
// must leave as it was.
QStringList entriesOf(const QString &folder)
{
    // Folders are listed with size −1, so a file turning into a folder, or the reverse, changes
    // the list. Sorting by name makes two lists comparable.
    QStringList entries;
    for (const QFileInfo &entry :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
        entries.append(entry.fileName() + u':' + QString::number(entry.isDir() ? -1 : entry.size()));
    return entries;
}

// Error messages must not contain this character; each failure case checks for it.
constexpr QChar kFarsiYeh = QChar(0x06CC);

TEST(BlankChequePicture, TheProgramFolderHoldsALightChequeSizedJpeg)
{
    // `CHEQUE_PROGRAM_DIR` and `kBlankChequePicture` name the picture the program ships as its
    // blank cheque.
    const QString path = QStringLiteral(CHEQUE_PROGRAM_DIR) + u"/ChequePic/"_qs + kBlankChequePicture;
    EXPECT_EQ(QImageReader::imageFormat(path), "jpeg");
    const QImage picture(path);
    ASSERT_FALSE(picture.isNull());
    // The picture has the shape of a cheque of 175 by 80 mm, within 0.01 in the width-to-height
    // ratio.
    EXPECT_NEAR(double(picture.width()) / picture.height(), 175.0 / 80.0, 0.01);
    EXPECT_GE(picture.width(), 600) << "sharp enough for a canvas of 175 mm at 96 dpi";

    // Light everywhere (the items must read on it), and lighter inside.
    int darkest = 255;
    // `qint64` keeps the lightness sum exact: at 255 per pixel, a large picture would overflow an
    // `int`.
    qint64 sum = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int lightness = QColor(picture.pixel(x, y)).lightness();
            darkest = std::min(darkest, lightness);
            sum += lightness;
        }
    }
    // No pixel may be darker than lightness 180, and the mean must be at least 240.
    EXPECT_GE(darkest, 180);
    EXPECT_GE(sum / (qint64(picture.width()) * picture.height()), 240);
}

class ChequePicturesTest : public ::testing::Test
{
protected:
    // Clears the queued choices, answers and recorded requests of both hooks, so one test's
    // leftovers never answer the next.
    void TearDown() override
    {
        ChequePictureChooserTesting::reset();
        MsgDlgTesting::reset();
    }

    QString chosenPath(const QString &name) const { return m_chosen.filePath(name); }

    // `m_chosen` holds the files a user would pick. `m_work` holds the picture folders the imports
    // write into.
    QTemporaryDir m_chosen;
    QTemporaryDir m_work;
};

TEST_F(ChequePicturesTest, APictureIsCopiedKeptOrConvertedByItsExtension)
{
    const QImage scan = filled(QSize(64, 30), QColor(30, 120, 200));
    const QByteArray jpeg = encoded(scan, "JPEG");
    const QByteArray bitmap = encoded(scan, "BMP");
    // A different picture, stored before some imports under the target name, so a kept file can be
    // told from a copy.
    const QByteArray thereBefore = encoded(filled(QSize(10, 10), Qt::red), "JPEG");
    enum Result { Copied, Kept, Converted };
    const struct
    {
        const char *what;
        QString chosen;
        QByteArray bytes;
        QString already; // a file of the picture folder before the choice
        QString expected;
        Result result;
    } cases[] = {
        {"a new JPEG is copied", u"melli.jpg"_qs, jpeg, {}, u"melli.jpg"_qs, Copied},
        {"an upper-case JPEG keeps its name", u"SADERAT.JPG"_qs, jpeg, {}, u"SADERAT.JPG"_qs, Copied},
        {"a Persian name is copied as it is", u"چک ملي.jpg"_qs, jpeg, {}, u"چک ملي.jpg"_qs, Copied},
        {"a JPEG whose name is there leaves that file", u"melli.jpg"_qs, jpeg, u"melli.jpg"_qs, u"melli.jpg"_qs, Kept},
        {"scan.BMP becomes scan.jpg", u"scan.BMP"_qs, bitmap, {}, u"scan.jpg"_qs, Converted},
        {"a bitmap replaces a JPEG of its name", u"scan.bmp"_qs, bitmap, u"scan.jpg"_qs, u"scan.jpg"_qs, Converted},
        {"every occurrence of the extension goes", u"a.BMP.b.BMP"_qs, bitmap, {}, u"a.b.jpg"_qs, Converted},
        {"only the extension as spelled goes", u"scan.bmp.BMP"_qs, bitmap, {}, u"scan.bmp.jpg"_qs, Converted},
        {"a Persian bitmap", u"چک ملت.Bmp"_qs, bitmap, {}, u"چک ملت.jpg"_qs, Converted},
    };
    // Each case gets its own numbered picture folder, which is not made until
    // `ImportChequePicture` or `writeFile` makes it.
    int run = 0;
    for (const auto &c : cases) {
        // A picture folder that is not there yet is made.
        const QString folder = m_work.filePath(QString::number(++run) + u"/ChequePic"_qs);
        // Only the cases with an `already` name have a file in the picture folder before the
        // import.
        if (!c.already.isEmpty())
            writeFile(folder + u'/' + c.already, thereBefore);
        writeFile(chosenPath(c.chosen), c.bytes);

        QString name;
        try {
            // An unexpected refusal is reported with its message, and the loop moves on to the
            // next case.
            name = ImportChequePicture(chosenPath(c.chosen), folder);
        } catch (const ChequePictureError &error) {
            ADD_FAILURE() << c.what << ": " << error.message().toStdString();
            continue;
        }
        EXPECT_EQ(name, c.expected) << c.what;
        // Exactly one entry remains: the picture itself, with no temporary file and no second
        // copy.
        EXPECT_EQ(entriesOf(folder).size(), 1) << c.what << ": " << entriesOf(folder).join(u", "_qs).toStdString();
        const QString target = folder + u'/' + c.expected;
        // What the target must hold. A copy has the chosen bytes unchanged. A kept file has the
        // bytes that were there before. A conversion is a JPEG of the same size and colour.
        switch (c.result) {
        case Copied:
            EXPECT_EQ(readFile(target), c.bytes) << c.what;
            break;
        case Kept:
            EXPECT_EQ(readFile(target), thereBefore) << c.what;
            break;
        case Converted: {
            EXPECT_EQ(QImageReader::imageFormat(target), "jpeg") << c.what;
            const QImage converted(target);
            EXPECT_EQ(converted.size(), scan.size()) << c.what;
            // JPEG is lossy, so the centre pixel's blue only needs to fall within 8 of 200.
            EXPECT_LT(qAbs(QColor(converted.pixel(32, 15)).blue() - 200), 8) << c.what;
            break;
        }
        }
        // The chosen file is only read, never moved or changed.
        EXPECT_EQ(readFile(chosenPath(c.chosen)), c.bytes) << c.what << ": the chosen file is left as it was";
    }
}

// A path into the picture folder itself is recognised even when the folder is given with a
// trailing slash.
TEST_F(ChequePicturesTest, AFileChosenFromThePictureFolderIsNamedAndLeftAlone)
{
    const QString folder = m_work.filePath(u"ChequePic"_qs);
    const QByteArray jpeg = encoded(filled(QSize(20, 10), Qt::green), "JPEG");
    writeFile(folder + u"/melli.jpg"_qs, jpeg);
    EXPECT_EQ(ImportChequePicture(folder + u"/melli.jpg"_qs, folder + u'/'), u"melli.jpg"_qs);
    // The file keeps its size and is still the only entry, so nothing was copied onto itself.
    EXPECT_EQ(entriesOf(folder), QStringList{u"melli.jpg:"_qs + QString::number(jpeg.size())});
}

TEST_F(ChequePicturesTest, APictureThatCannotBeBroughtInIsReportedAndChangesNothing)
{
    const QByteArray bitmap = encoded(filled(QSize(16, 8), Qt::blue), "BMP");
    writeFile(chosenPath(u"scan.bmp"_qs), bitmap);
    writeFile(chosenPath(u"melli.jpg"_qs), encoded(filled(QSize(16, 8), Qt::blue), "JPEG"));
    // It starts like a bitmap but does not decode.
    writeFile(chosenPath(u"broken.bmp"_qs), "BM not a picture at all");
    // PNG bytes under a bitmap name must be refused, not converted.
    writeFile(chosenPath(u"png.bmp"_qs), encoded(filled(QSize(16, 8), Qt::blue), "PNG"));
    // A plain file, later used as the parent of a picture folder that cannot be made.
    writeFile(m_work.filePath(u"a-file"_qs), "a file, not a folder");

    const QString folder = m_work.filePath(u"ChequePic"_qs);
    QDir().mkpath(folder);
    writeFile(folder + u"/other.jpg"_qs, "there before");
    // Folders stand where the import would write, so the write fails and the check shows that
    // nothing else changed.
    QDir().mkpath(folder + u"/scan.jpg"_qs);  // a folder where the converted picture goes
    QDir().mkpath(folder + u"/melli.jpg"_qs); // a folder under the chosen JPEG's name

    struct Case
    {
        const char *what;
        QString chosen;
        QString folder;
        QString inMessage;
    };
    QList<Case> cases = {
        {"a bitmap that is not a picture", chosenPath(u"broken.bmp"_qs), folder,
         Isolated(chosenPath(u"broken.bmp"_qs))},
        {"a bitmap name over another kind of picture", chosenPath(u"png.bmp"_qs), folder,
         Isolated(chosenPath(u"png.bmp"_qs))},
        {"a JPEG that is not there", chosenPath(u"gone.jpg"_qs), folder, Isolated(chosenPath(u"gone.jpg"_qs))},
        {"a picture folder under a file", chosenPath(u"melli.jpg"_qs), m_work.filePath(u"a-file/ChequePic"_qs),
         u"ساخته نشد"_qs},
        {"a folder where the JPEG would be written", chosenPath(u"scan.bmp"_qs), folder, u"scan.jpg"_qs},
        {"a folder under the chosen JPEG's name", chosenPath(u"melli.jpg"_qs), folder, u"melli.jpg"_qs},
        {"no name", QString(), folder, u"پذيرفته نيست"_qs},
        {"a folder chosen", m_chosen.path() + u'/', folder, u"پذيرفته نيست"_qs},
        {"the parent folder", folder + u"/.."_qs, folder, u"پذيرفته نيست"_qs},
        {"a backslash in the name", chosenPath(u"..\\melli.jpg"_qs), folder, u"پذيرفته نيست"_qs},
    };
    // A folder without the right to write (an administrator writes anyway).
    const QString readOnly = m_work.filePath(u"read-only"_qs);
    // Root ignores file permissions, so the cases that need an unwritable folder run only for
    // other users.
    if (geteuid() != 0) {
        QDir().mkpath(readOnly);
        // Read and enter, no write, so the copy and the conversion both fail inside an existing
        // folder.
        QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        cases.append({"a folder that cannot be written", chosenPath(u"melli.jpg"_qs), readOnly, u"کپي نشد"_qs});
        cases.append({"a folder that cannot be written, bitmap", chosenPath(u"scan.bmp"_qs), readOnly, u"scan.jpg"_qs});
    }

    for (const Case &c : cases) {
        // The entries must be the same after the call, even for a folder that does not exist,
        // which lists as empty.
        const QStringList before = entriesOf(c.folder);
        try {
            const QString name = ImportChequePicture(c.chosen, c.folder);
            ADD_FAILURE() << c.what << ": no error, " << name.toStdString();
        } catch (const ChequePictureError &error) {
            EXPECT_TRUE(error.message().contains(c.inMessage)) << c.what << ": " << error.message().toStdString();
            // Messages that name a path use `Isolated`, and none may contain the yeh checked here.
            EXPECT_FALSE(error.message().contains(kFarsiYeh)) << c.what;
        }
        EXPECT_EQ(entriesOf(c.folder), before) << c.what;
    }
    // A picture folder under a file is not made, even in part.
    EXPECT_FALSE(QFileInfo::exists(m_work.filePath(u"a-file/ChequePic"_qs)));
    // Write permission is given back so the temporary folder can be removed.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The chooser with its dialog answered through the test hook.
TEST_F(ChequePicturesTest, TheChooserNamesThePictureOrReportsAndKeepsNothing)
{
    // `ChequeTestFolder` supplies the program folder, whose `ChequePic` folder the chooser offers.
    ChequeTestFolder program;
    // The chooser asks for the picture folder with a trailing slash, and the requests are compared
    // as strings.
    const QString pictures = program.folder() + u"ChequePic/"_qs;
    writeFile(chosenPath(u"scan.BMP"_qs), encoded(filled(QSize(16, 8), Qt::blue), "BMP"));
    writeFile(chosenPath(u"broken.bmp"_qs), "not a picture");
    const struct
    {
        const char *what;
        QString choice;
        std::optional<QString> expected;
        bool reported;
    } cases[] = {
        {"cancelled", QString(), std::nullopt, false},
        {"a bitmap", chosenPath(u"scan.BMP"_qs), u"scan.jpg"_qs, false},
        {"a bitmap that is not a picture", chosenPath(u"broken.bmp"_qs), std::nullopt, true},
    };
    for (const auto &c : cases) {
        // An empty choice stands for a cancelled dialog. The chooser then returns an empty
        // optional and shows nothing.
        ChequePictureChooserTesting::setNextChoice(c.choice);
        // Only a refused import shows a message box, so an answer is queued for that case alone.
        if (c.reported)
            MsgDlgTesting::setNextAnswer(mrOk);
        EXPECT_EQ(ChooseChequePicture(nullptr), c.expected) << c.what;

        // Every call asks the dialog exactly once, starting in the picture folder, with a JPEG
        // filter and then a bitmap filter.
        const auto requests = ChequePictureChooserTesting::takeRequests();
        ASSERT_EQ(requests.size(), 1) << c.what;
        EXPECT_EQ(requests[0].folder, pictures) << c.what;
        EXPECT_EQ(requests[0].filters, (QStringList{u"Jpeg (*.jpg)"_qs, u"Bitmap (*.bmp)"_qs})) << c.what;

        // The refusal is shown as an information box that names the chosen path as `Isolated`
        // gives it.
        const auto shown = MsgDlgTesting::takeShownMessages();
        ASSERT_EQ(shown.size(), c.reported ? 1 : 0) << c.what;
        if (c.reported) {
            EXPECT_TRUE(shown[0].text.contains(Isolated(c.choice))) << shown[0].text.toStdString();
            EXPECT_EQ(shown[0].kind, mtInformation) << c.what;
        }
    }
    // After all three cases, only the converted bitmap is in the picture folder; the refused file
    // left nothing.
    EXPECT_EQ(entriesOf(pictures),
              QStringList{u"scan.jpg:"_qs + QString::number(QFileInfo(pictures + u"scan.jpg"_qs).size())});
}

// The real dialog: it starts in the picture folder with the two filters; a
// name typed into it and Enter choose the picture, Esc chooses nothing.
TEST_F(ChequePicturesTest, TheDialogStartsInThePictureFolderAndAnswersTheKeyboard)
{
    ChequeTestFolder program;
    // Here the folder has no trailing slash; the dialog's folder is compared as an absolute path.
    const QString pictures = program.folder() + u"ChequePic"_qs;
    const QByteArray jpeg = encoded(filled(QSize(16, 8), Qt::blue), "JPEG");
    writeFile(chosenPath(u"melli.jpg"_qs), jpeg);
    QDir().mkpath(pictures);

    const struct
    {
        const char *what;
        std::function<void(QFileDialog *)> answer;
        std::optional<QString> expected;
    } cases[] = {
        {"Esc", [](QFileDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }, std::nullopt},
        {"a typed name and Enter",
         [&](QFileDialog *dialog) {
             // The user goes to the folder of the scans and types the name.
             dialog->setDirectory(m_chosen.path());
             // `fileNameEdit` is the object name of the name field in Qt's own file dialog.
             QLineEdit *name = dialog->findChild<QLineEdit *>(u"fileNameEdit"_qs);
             // An `ASSERT` in a lambda returns only from the lambda; the dialog is then rejected
             // below.
             ASSERT_NE(name, nullptr);
             QTest::keyClicks(name, u"melli.jpg"_qs);
             QTest::keyClick(name, Qt::Key_Return);
         },
         u"melli.jpg"_qs},
    };
    for (const auto &c : cases) {
        QString folder;
        QStringList filters;
        bool seen = false;
        // A zero-delay timer fires once the modal dialog's event loop runs. It records the
        // dialog's start folder and filters, then answers.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen = true;
            folder = dialog->directory().absolutePath();
            filters = dialog->nameFilters();
            c.answer(dialog);
            // A dialog the answer left open is closed, so the modal loop ends and the test cannot
            // hang.
            if (dialog->isVisible())
                dialog->reject();
        });
        // The call blocks until the dialog closes, so `seen`, `folder` and `filters` are set once
        // it returns.
        EXPECT_EQ(ChooseChequePicture(nullptr), c.expected) << c.what;
        ASSERT_TRUE(seen) << c.what;
        EXPECT_EQ(folder, QDir(pictures).absolutePath()) << c.what;
        EXPECT_EQ(filters, (QStringList{u"Jpeg (*.jpg)"_qs, u"Bitmap (*.bmp)"_qs})) << c.what;
    }
    // The JPEG typed into the dialog was copied into the picture folder unchanged.
    EXPECT_EQ(readFile(pictures + u"/melli.jpg"_qs), jpeg);
}

} // namespace
