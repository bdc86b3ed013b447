#include "DialogTestSupport.h"

#include "data/TextFile.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlDatabase.h"
#include "platform/notify/UserError.h"

#include <QGlyphRun>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextLayout>

namespace {

// Persian messages that carry a file path, as the message window shows them:
// the path must read in its own order, its leading "/" on the left of its
// first letter. Without an isolate the right-to-left sentence takes the "/"
// and puts it at the far right end of the path.
class MixedDirectionTextTest : public DialogTest
{
protected:
    // The middle of character `index` of `text` laid out on one right-to-left
    // line in the message font, as the message label draws it.
    static qreal visualCentre(const QString &text, int index)
    {
        QTextLayout layout(text, MsgDlgSettings().messageFont);
        QTextOption option;
        option.setTextDirection(Qt::RightToLeft);
        option.setAlignment(Qt::AlignRight);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(100000);
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns(index, 1);
        if (runs.isEmpty()) {
            ADD_FAILURE() << "character " << index << " has no glyph";
            return 0;
        }
        return runs[0].boundingRect().center().x();
    }

    // The message a failure throws.
    template <typename Failing>
    static QString messageOf(Failing failing)
    {
        try {
            failing();
        } catch (const UserError &error) {
            return error.message();
        }
        ADD_FAILURE() << "no error";
        return {};
    }
};

TEST_F(MixedDirectionTextTest, PathsInMessagesKeepTheirOwnOrderInTheMessageWindow)
{
    setProgramMsgDlgSettings();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString notADatabase = dir.filePath(u"cheque.db"_qs);
    {
        QFile file(notADatabase);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }

    const struct
    {
        const char *name;
        QString path;
        std::function<void()> failing;
    } cases[] = {
        {"missing database", u"/missing/folder/cheque.db"_qs,
         [] { SqlDatabase().open(u"/missing/folder/cheque.db"_qs); }},
        {"not a database", notADatabase, [&] { SqlDatabase().open(notADatabase); }},
        {"trace file that cannot be written", u"/missing/folder/sql_log.txt"_qs,
         [] {
             TextFile file;
             file.FileName = u"/missing/folder/sql_log.txt"_qs;
             file.WriteText(u"select 1"_qs, true);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString message = messageOf(c.failing);
        const int slash = int(message.indexOf(c.path));
        ASSERT_GE(slash, 0) << message.toStdString();
        ASSERT_TRUE(message[slash + 1].isLetter());
        // Left of the first letter, and so left of the whole path.
        EXPECT_LT(visualCentre(message, slash), visualCentre(message, slash + 1)) << message.toStdString();

        // The message window lays its text out right to left, whatever the
        // first letter of the text.
        const auto form = createMessageDialog(message, mtError, {mbOK}, MsgDlgSettings().language);
        const QLabel *label = form->findChild<QLabel *>(QStringLiteral("Message"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), message);
        EXPECT_EQ(label->layoutDirection(), Qt::RightToLeft);
    }
}

} // namespace
