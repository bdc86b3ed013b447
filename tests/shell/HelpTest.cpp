// The compiled help file as built from the pages of the project, and the
// viewer that reads it.

#include "app/HelpBrowser.h"
#include "desktop/ChmArchive.h"
#include "desktop/HelpTopics.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

// The path is built by joining CHEQUE_PROGRAM_DIR with the file name through string-literal
// concatenation, so that macro must expand to a string literal at compile time.
QString deliveredHelpFile()
{
    return QStringLiteral(CHEQUE_PROGRAM_DIR "/Delvan_cheque.chm");
}

// The first block that reads exactly `text`.
QTextBlock blockOf(const QTextDocument *document, const QString &text)
{
    // Walks the blocks in document order and returns the earliest exact match. Each table cell
    // holds its own blocks, so a single word in a cell can match a whole block.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.text() == text)
            return block;
    }
    // An invalid block means nothing matched; every caller asserts isValid() before using the
    // result.
    return {};
}

// The first block that starts with `text`.
QTextBlock blockStartingWith(const QTextDocument *document, const QString &text)
{
    // Uses the same order and not-found rule as blockOf, for blocks such as list items whose full
    // text the test does not spell out.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.text().startsWith(text))
            return block;
    }
    return {};
}

// A viewer of the delivered help file, shown on the screen at the page.
class ShownHelp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Gives the viewer a definite size before the page is laid out, so the edge margins
        // checked later are measured against that width.
        browser.resize(800, 600);
        // A fatal assertion in SetUp stops the test body from running against a viewer with no
        // file open.
        ASSERT_TRUE(browser.openHelpFile(deliveredHelpFile()));
        browser.show();
        // The tests grab pixels and read positions from the shown viewport, so they must wait
        // until the window is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    }

    // Where a block's first line of text stands in the viewport, once the
    // block has been scrolled into view.
    QRectF firstLineInViewport(const QTextBlock &block)
    {
        // Putting the text cursor in the block and calling ensureCursorVisible scrolls the viewer
        // until the block's start is on screen, which is what inkIn will grab.
        QTextCursor cursor(block);
        browser.setTextCursor(cursor);
        browser.ensureCursorVisible();
        // blockBoundingRect is in document coordinates, and the line rectangle is relative to its
        // block. The line is first shifted by the block's top-left and then back by both scroll
        // values. For example, a line at y 10 in a block at y 1200, scrolled by 1000, lands at y
        // 210 in the viewport.
        const QRectF blockRect = browser.document()->documentLayout()->blockBoundingRect(block);
        const QRectF line = block.layout()->lineAt(0).naturalTextRect().translated(blockRect.topLeft());
        return line.translated(-browser.horizontalScrollBar()->value(), -browser.verticalScrollBar()->value());
    }

    // The viewport's pixels in a rectangle that differ from its background.
    int inkIn(const QRect &area)
    {
        // Grabs what the viewport shows now, so the caller must already have scrolled the wanted
        // text into view.
        const QImage image = browser.viewport()->grab().toImage();
        // Only the RGB bits are compared, with alpha masked off. A pixel counts as ink whenever
        // its colour differs from the palette's Base colour.
        const QRgb background = browser.viewport()->palette().color(QPalette::Base).rgb();
        int ink = 0;
        // Both loops clamp the rectangle to the image, so any part of the area outside the
        // viewport adds nothing to the count.
        for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y) {
            for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
                ink += (image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF);
        }
        return ink;
    }

    // gtest builds a new fixture for each test, so each test gets its own viewer.
    HelpBrowser browser;
};

} // namespace

// As these cases show, a name ending in .htm stays as it is in any letter case. Any other name
// gets .htm appended, so bank.html becomes bank.html.htm.
TEST(HelpTest, TopicsNameTheirPages)
{
    EXPECT_EQ(HelpTopicPage(u"bank"_qs), u"bank.htm"_qs);
    EXPECT_EQ(HelpTopicPage(u"chq_design"_qs), u"chq_design.htm"_qs);
    EXPECT_EQ(HelpTopicPage(u"chq_create.htm"_qs), u"chq_create.htm"_qs);
    EXPECT_EQ(HelpTopicPage(u"bank.HTM"_qs), u"bank.HTM"_qs);
    EXPECT_EQ(HelpTopicPage(u"bank.html"_qs), u"bank.html.htm"_qs);
}

TEST(HelpTest, TheHelpFileHoldsEveryTopicAsAPersianPage)
{
    ChmArchive archive;
    ASSERT_TRUE(archive.open(deliveredHelpFile()));
    // Pages are read by archive path with a leading slash and decoded as UTF-8. The checks then
    // look at the page source itself.
    for (const char *page : {"/index.htm", "/bank.htm", "/chq_design.htm", "/chq_create.htm"}) {
        const QString text = QString::fromUtf8(archive.read(QString::fromLatin1(page)));
        EXPECT_TRUE(text.contains(u"charset=utf-8"_qs)) << page;
        EXPECT_TRUE(text.contains(u"dir=\"rtl\""_qs)) << page;
        EXPECT_FALSE(text.contains(QChar(0x06CC))) << page << ": the program writes yeh as U+064A";
    }
    // An absent entry reads as an empty byte array and contains() reports false; neither is
    // treated as an error.
    EXPECT_TRUE(archive.read(u"/nothing.htm"_qs).isEmpty());
    EXPECT_FALSE(archive.contains(u"/nothing.htm"_qs));

    ChmArchive missing;
    // Opening a path that does not exist returns false.
    EXPECT_FALSE(missing.open(deliveredHelpFile() + u".missing"_qs));
}

TEST(HelpTest, EveryLinkAndPictureOfThePagesIsInsideTheFile)
{
    ChmArchive archive;
    ASSERT_TRUE(archive.open(deliveredHelpFile()));
    // Captures each href or src value up to a quote or a '#'. A link with a fragment is therefore
    // checked by its page only, and a bare fragment such as href="#x" does not match at all.
    const QRegularExpression reference(u"(?:href|src)=\"([^\"#]+)"_qs);
    int pages = 0;
    for (const QString &entry : archive.entries()) {
        if (!entry.endsWith(u".htm"_qs))
            continue;
        ++pages;
        const QString text = QString::fromUtf8(archive.read(entry));
        for (auto match = reference.globalMatch(text); match.hasNext();) {
            const QString target = match.next().captured(1);
            if (target.contains(u':'))
                continue; // web addresses open outside
            // Targets are looked up from the archive root, so images/cheque_items.png is checked
            // as /images/cheque_items.png.
            EXPECT_TRUE(archive.contains(u'/' + target)) << entry.toStdString() << " -> " << target.toStdString();
        }
    }
    // Requires at least the four pages read above, so an archive with no .htm entries cannot pass
    // with zero link checks.
    EXPECT_GE(pages, 4);
}

TEST(HelpTest, TheViewerFollowsLinksAndLoadsPicturesFromTheFile)
{
    HelpBrowser browser;
    ASSERT_TRUE(browser.openHelpFile(deliveredHelpFile()));
    // An empty page name shows the contents page, /index.htm.
    browser.showPage(QString());
    EXPECT_EQ(browser.currentPage(), u"/index.htm"_qs);
    EXPECT_TRUE(browser.toPlainText().contains(u"صدور چک"_qs));

    // Emitting anchorClicked with a relative URL takes the link path, which resolves bank.htm to
    // /bank.htm.
    emit browser.anchorClicked(QUrl(u"bank.htm"_qs));
    EXPECT_EQ(browser.currentPage(), u"/bank.htm"_qs);
    EXPECT_TRUE(browser.documentTitle().startsWith(u"بانک"_qs));

    browser.showPage(u"chq_design.htm"_qs);
    // The picture URL is resolved against the current source, as an img src on the page would be.
    // The returned bytes must decode as an image.
    const QVariant picture = browser.loadResource(QTextDocument::ImageResource,
                                                  browser.source().resolved(QUrl(u"images/cheque_items.png"_qs)));
    EXPECT_FALSE(QImage::fromData(picture.toByteArray()).isNull());

    // An unknown page leaves currentPage empty and shows a message that names the requested page.
    browser.showPage(u"no_such_topic.htm"_qs);
    EXPECT_TRUE(browser.currentPage().isEmpty());
    EXPECT_TRUE(browser.toPlainText().contains(u"no_such_topic.htm"_qs));
}

TEST(HelpTest, AMissingHelpFileIsSaidInTheViewer)
{
    HelpBrowser browser;
    // When the file cannot be opened, the result is false and the viewer shows a text naming the
    // file.
    EXPECT_FALSE(browser.openHelpFile(u"/nonexistent/Delvan_cheque.chm"_qs));
    EXPECT_TRUE(browser.toPlainText().contains(u"Delvan_cheque.chm"_qs));
}

// A table of a right-to-left page has its first column at the right and
// stands against the right edge; a list has its numbers at the right of its
// lines.
TEST_F(ShownHelp, TablesAndListsReadFromTheRight)
{
    browser.showPage(u"bank.htm"_qs);
    const QTextDocument *document = browser.document();
    const QAbstractTextDocumentLayout *layout = document->documentLayout();
    // The three header words of the table are found as whole cell blocks and compared in document
    // coordinates.
    const QTextBlock first = blockOf(document, u"دکمه"_qs);
    const QTextBlock second = blockOf(document, u"کليد"_qs);
    const QTextBlock third = blockOf(document, u"کار"_qs);
    ASSERT_TRUE(first.isValid() && second.isValid() && third.isValid());
    const QRectF firstCell = layout->blockBoundingRect(first);
    // In right-to-left order, the first cell lies wholly right of the second, and the second
    // wholly right of the third.
    EXPECT_GT(firstCell.left(), layout->blockBoundingRect(second).right());
    EXPECT_GT(layout->blockBoundingRect(second).left(), layout->blockBoundingRect(third).right());
    // Ending within 50 pixels of the text width means the table stands against the right edge.
    EXPECT_GT(firstCell.right(), document->textWidth() - 50) << "the table stands at the left";
    // A cell's text stands at its right.
    const QTextBlock key = blockOf(document, u"«جديد»"_qs);
    ASSERT_TRUE(key.isValid());
    const QRectF keyCell = layout->blockBoundingRect(key);
    // The line's natural rectangle is relative to the cell block. Adding the cell's left edge
    // gives the text's right edge in document coordinates, and that must lie within 2 pixels of
    // the cell's right edge.
    EXPECT_NEAR(key.layout()->lineAt(0).naturalTextRect().right() + keyCell.left(), keyCell.right(), 2);

    // The numbers of a numbered list are drawn right of its text, none left.
    const QTextBlock item = blockStartingWith(document, u"«ذخيره» يا"_qs);
    ASSERT_TRUE(item.isValid() && item.textList());
    const QRectF line = firstLineInViewport(item);
    EXPECT_GT(line.right(), browser.viewport()->width() - 100) << "the list stands at the left";
    // Ink is sampled in bands 2 to 40 pixels beyond each end of the first line. Each band is
    // trimmed by a pixel at the top and bottom so neighbouring lines do not spill in. More than 10
    // ink pixels at the right shows a list number there, and none at the left shows nothing drawn
    // on that side.
    const int top = int(line.top()) + 1, bottom = int(line.bottom()) - 1;
    EXPECT_GT(inkIn(QRect(QPoint(int(line.right()) + 2, top), QPoint(int(line.right()) + 40, bottom))), 10);
    EXPECT_EQ(inkIn(QRect(QPoint(int(line.left()) - 40, top), QPoint(int(line.left()) - 2, bottom))), 0);
}

// The cells of each row of a right-to-left page's table are given to the
// layout in reverse order; spanned cells keep their columns.
TEST(HelpTest, RightToLeftTablesAreMirroredCellByCell)
{
    const QString rtl = u"<html dir=\"rtl\"><body>"_qs;
    // Each case pairs a page with the exact string MirrorRightToLeftTables must return, so
    // attribute order and tag case are part of the check. A table without its own align gains
    // align="right" right after the tag name. A short row is padded with empty cells so that, once
    // reversed, its cells stay under the same columns. A dir="ltr" table, or a page without
    // dir="rtl", comes back unchanged.
    const struct
    {
        const char *name;
        QString page;
        QString mirrored;
    } cases[] = {
        {"two cells", rtl + u"<table><tr><th>1</th><td>2</td></tr></table>"_qs,
         rtl + u"<table align=\"right\"><tr><td>2</td><th>1</th></tr></table>"_qs},
        {"spans",
         rtl
             + u"<table border=1><tr><td rowspan=\"2\">A</td><td>B</td><td>C</td></tr>\n"
               u"<tr><td colspan=2>D</td></tr></table>"_qs,
         rtl
             + u"<table align=\"right\" border=1><tr><td>C</td><td>B</td><td rowspan=\"2\">A</td></tr>\n"
               u"<tr><td colspan=2>D</td></tr></table>"_qs},
        {"short row", rtl + u"<TABLE><tr><td>1</td><td>2</td></tr><tr><td>3</td></tr></TABLE>"_qs,
         rtl + u"<TABLE align=\"right\"><tr><td>2</td><td>1</td></tr><tr><td></td><td>3</td></tr></TABLE>"_qs},
        {"own alignment", rtl + u"<table align=\"center\"><tr><td>1</td><td>2</td></tr></table>"_qs,
         rtl + u"<table align=\"center\"><tr><td>2</td><td>1</td></tr></table>"_qs},
        {"nested", rtl + u"<table><tr><td>1</td><td><table><tr><td>a</td><td>b</td></tr></table></td></tr></table>"_qs,
         rtl
             + u"<table align=\"right\"><tr><td><table align=\"right\"><tr><td>b</td><td>a</td></tr></table></td>"
               u"<td>1</td></tr></table>"_qs},
        {"left to right table", rtl + u"<table dir=\"ltr\"><tr><td>1</td><td>2</td></tr></table>"_qs,
         rtl + u"<table dir=\"ltr\"><tr><td>1</td><td>2</td></tr></table>"_qs},
        {"left to right page", u"<html><body><table><tr><td>1</td><td>2</td></tr></table>"_qs,
         u"<html><body><table><tr><td>1</td><td>2</td></tr></table>"_qs},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MirrorRightToLeftTables(c.page), c.mirrored) << c.name;
}

// Back, forward and contents stand above the page and take the viewer
// through the pages it showed.
TEST_F(ShownHelp, BackForwardAndContentsButtons)
{
    // Starting at the contents page gives the viewer its first page, with back and forward
    // expected disabled right after.
    browser.showPage(QString());
    const std::pair<QToolButton *, QString> buttons[] = {
        {browser.backButton(), u"قبلي"_qs},
        {browser.forwardButton(), u"بعدي"_qs},
        {browser.contentsButton(), u"فهرست"_qs},
    };
    for (const auto &[button, tip] : buttons) {
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible()) << tip.toStdString();
        EXPECT_EQ(button->toolTip(), tip);
        // Each button's rectangle, mapped into browser coordinates, must lie inside the browser
        // and end at or above the viewport's top, which places it in a bar over the page.
        const QRect onBrowser(button->mapTo(&browser, QPoint(0, 0)), button->size());
        EXPECT_TRUE(browser.rect().contains(onBrowser)) << tip.toStdString();
        EXPECT_LE(onBrowser.bottom(), browser.viewport()->geometry().top()) << tip.toStdString();
    }
    // Right to left: back at the right.
    EXPECT_GT(browser.backButton()->x(), browser.forwardButton()->x());
    EXPECT_FALSE(browser.backButton()->isEnabled());
    EXPECT_FALSE(browser.forwardButton()->isEnabled());
    EXPECT_TRUE(browser.contentsButton()->isEnabled());

    // Follow the link to the bank page with the mouse.
    QTextCursor link;
    // Looks for the fragment whose anchor is bank.htm and puts a cursor in its middle. The outer
    // loop stops after the block where a link was found.
    for (QTextBlock block = browser.document()->begin(); block.isValid() && link.isNull(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorHref() == u"bank.htm") {
                link = QTextCursor(browser.document());
                link.setPosition(it.fragment().position() + it.fragment().length() / 2);
                break;
            }
        }
    }
    ASSERT_FALSE(link.isNull());
    browser.setTextCursor(link);
    browser.ensureCursorVisible();
    // ensureCursorVisible has already scrolled the link into view, so the centre of cursorRect is
    // a viewport point on the link text.
    QTest::mouseClick(browser.viewport(), Qt::LeftButton, {}, browser.cursorRect(link).center());
    ASSERT_EQ(browser.currentPage(), u"/bank.htm"_qs);

    EXPECT_TRUE(browser.backButton()->isEnabled());
    QTest::mouseClick(browser.backButton(), Qt::LeftButton);
    EXPECT_EQ(browser.currentPage(), u"/index.htm"_qs);
    EXPECT_TRUE(browser.forwardButton()->isEnabled());
    QTest::mouseClick(browser.forwardButton(), Qt::LeftButton);
    EXPECT_EQ(browser.currentPage(), u"/bank.htm"_qs);

    browser.showPage(u"chq_design.htm"_qs);
    // Contents is a new step after chq_design, so back returns to chq_design and not further.
    QTest::mouseClick(browser.contentsButton(), Qt::LeftButton);
    EXPECT_EQ(browser.currentPage(), u"/index.htm"_qs);
    QTest::mouseClick(browser.backButton(), Qt::LeftButton);
    EXPECT_EQ(browser.currentPage(), u"/chq_design.htm"_qs);

    // Back from a message shows the page before it again.
    browser.showPage(u"no_such_topic.htm"_qs);
    ASSERT_TRUE(browser.currentPage().isEmpty());
    // Going back from the message page must land on a real page again, with currentPage set and
    // the message text gone.
    QTest::mouseClick(browser.backButton(), Qt::LeftButton);
    EXPECT_FALSE(browser.currentPage().isEmpty());
    EXPECT_FALSE(browser.toPlainText().contains(u"no_such_topic.htm"_qs));

    // And so does the same page asked for again.
    const QString page = browser.currentPage();
    browser.showPage(u"no_such_topic.htm"_qs);
    // Asking for the page that was shown just before the message must show it again, replacing the
    // message text.
    browser.showPage(page);
    EXPECT_EQ(browser.currentPage(), page);
    EXPECT_FALSE(browser.toPlainText().contains(u"no_such_topic.htm"_qs));
}
