// Texts read in the direction of the widget that shows them, as the
// program's style draws them: Persian labels from the right whatever the
// first strong letter of their text, paths in boxes set left to right from
// the left.

#include "app/TextDirectionStyle.h"
#include "platform/notify/BidiText.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The widget `make` builds in a right-to-left window of its own, as the
// screen shows it.
QImage shown(const std::function<QWidget *(QWidget *window)> &make)
{
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    window.resize(700, 60);
    QWidget *widget = make(&window);
    widget->setGeometry(0, 0, 700, 60);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    return widget->grab().toImage();
}

QImage label(const QString &text, bool wordWrap, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    return shown([&](QWidget *window) {
        auto *made = new QLabel(text, window);
        made->setWordWrap(wordWrap);
        made->setAlignment(alignment);
        return made;
    });
}

QImage leftToRightCombo(const QString &text)
{
    return shown([&](QWidget *window) {
        auto *made = new QComboBox(window);
        made->addItem(text);
        made->setLayoutDirection(Qt::LeftToRight);
        return made;
    });
}

// Which columns of the image hold ink, from one of its edges inwards.
QList<bool> inkColumns(const QImage &image, bool fromTheRight)
{
    const QRgb background = image.pixel(image.width() / 2, 1);
    QList<bool> columns;
    for (int i = 0; i < image.width(); ++i) {
        const int x = fromTheRight ? image.width() - 1 - i : i;
        bool ink = false;
        for (int y = 4; y < image.height() - 4 && !ink; ++y)
            ink = image.pixel(x, y) != background;
        columns.append(ink);
    }
    return columns;
}

// Whether the first word's ink stands where it stands alone: the columns
// from the first to the last inked one of `first` agree, give or take two.
bool beginsWith(const QList<bool> &whole, const QList<bool> &first)
{
    const int from = int(first.indexOf(true));
    const int to = int(first.lastIndexOf(true));
    if (from < 0)
        return false;
    int agreeing = 0;
    for (int i = from; i <= to && i < whole.size(); ++i)
        agreeing += whole[i] == first[i];
    return agreeing >= to - from + 1 - 2;
}

} // namespace

TEST(TextDirectionStyleTest, PersianLabelsReadFromTheRightWhateverTheirFirstLetter)
{
    UseTextDirectionStyle();
    const struct
    {
        const char *name;
        QString first; // what must stand at the right edge
        QString rest;
        bool wordWrap;
    } cases[] = {
        {"a program's name first", u"Excel"_qs, u" فايل را باز نکرد"_qs, false},
        {"a file's name first", u"cheque.db"_qs, u" نوشته نشد"_qs, true},
        {"an isolated path first", Isolated(u"/tmp/list.xlsx"_qs), u" نوشته شد"_qs, true},
        {"a Persian word first", u"پشتيبان"_qs, u" ها در پوشه "_qs + Isolated(u"/home/a/backup"_qs), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The first word alone, set against the right edge.
        const QImage first = label(c.first, c.wordWrap, Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        EXPECT_TRUE(beginsWith(inkColumns(label(c.first + c.rest, c.wordWrap), true), inkColumns(first, true)))
            << "the first word is not at the right edge";
    }

    // A text without Persian letters keeps the way Qt lays it out.
    EXPECT_GT(inkColumns(label(u"cheque.db"_qs, false), true).indexOf(true), 300) << "a Latin text stays at the left";
}

TEST(TextDirectionStyleTest, APathInABoxSetLeftToRightBeginsWithItsSlash)
{
    UseTextDirectionStyle();
    const Qt::LayoutDirection application = QApplication::layoutDirection();
    QApplication::setLayoutDirection(Qt::RightToLeft);
    EXPECT_TRUE(beginsWith(inkColumns(leftToRightCombo(u"/usr/share/cheque"_qs), false),
                           inkColumns(leftToRightCombo(u"/"_qs), false)));
    QApplication::setLayoutDirection(application);
}

TEST(TextDirectionStyleTest, MessageLinesBeginWithTheRightToLeftMark)
{
    const QChar mark(0x200F);
    const struct
    {
        QString text;
        QString shown;
    } cases[] = {
        {u"Excel فايل"_qs, mark + u"Excel فايل"_qs},
        {u"پوشه"_qs + u'\n' + u"/tmp/a"_qs + u'\n' + u"cheque.db نشد"_qs,
         mark + u"پوشه"_qs + u'\n' + u"/tmp/a"_qs + u'\n' + mark + u"cheque.db نشد"_qs},
        {u"database is locked"_qs, u"database is locked"_qs},
        {mark + u"نشد"_qs, mark + u"نشد"_qs},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RightToLeftLines(c.text), c.shown) << c.text.toStdString();
}
