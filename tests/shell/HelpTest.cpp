// The compiled help file as built from the pages of the project, and the
// viewer that reads it.

#include "shell/ChmArchive.h"
#include "shell/HelpBrowser.h"
#include "shell/HelpTopics.h"

#include <QImage>
#include <QRegularExpression>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

QString deliveredHelpFile()
{
    return QStringLiteral(CHEQUE_PROGRAM_DIR "/Delvan_cheque.chm");
}

} // namespace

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
    TChmArchive archive;
    ASSERT_TRUE(archive.open(deliveredHelpFile()));
    for (const char *page : {"/index.htm", "/bank.htm", "/chq_design.htm", "/chq_create.htm"}) {
        const QString text = QString::fromUtf8(archive.read(QString::fromLatin1(page)));
        EXPECT_TRUE(text.contains(u"charset=utf-8"_qs)) << page;
        EXPECT_TRUE(text.contains(u"dir=\"rtl\""_qs)) << page;
        EXPECT_FALSE(text.contains(QChar(0x06CC))) << page << ": the program writes yeh as U+064A";
    }
    EXPECT_TRUE(archive.read(u"/nothing.htm"_qs).isEmpty());
    EXPECT_FALSE(archive.contains(u"/nothing.htm"_qs));

    TChmArchive missing;
    EXPECT_FALSE(missing.open(deliveredHelpFile() + u".missing"_qs));
}

TEST(HelpTest, EveryLinkAndPictureOfThePagesIsInsideTheFile)
{
    TChmArchive archive;
    ASSERT_TRUE(archive.open(deliveredHelpFile()));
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
            EXPECT_TRUE(archive.contains(u'/' + target)) << entry.toStdString() << " -> " << target.toStdString();
        }
    }
    EXPECT_GE(pages, 4);
}

TEST(HelpTest, TheViewerFollowsLinksAndLoadsPicturesFromTheFile)
{
    THelpBrowser browser;
    ASSERT_TRUE(browser.openHelpFile(deliveredHelpFile()));
    browser.showPage(QString());
    EXPECT_EQ(browser.currentPage(), u"/index.htm"_qs);
    EXPECT_TRUE(browser.toPlainText().contains(u"صدور چک"_qs));

    emit browser.anchorClicked(QUrl(u"bank.htm"_qs));
    EXPECT_EQ(browser.currentPage(), u"/bank.htm"_qs);
    EXPECT_TRUE(browser.documentTitle().startsWith(u"بانک"_qs));

    browser.showPage(u"chq_design.htm"_qs);
    const QVariant picture = browser.loadResource(QTextDocument::ImageResource,
                                                  browser.source().resolved(QUrl(u"images/cheque_items.png"_qs)));
    EXPECT_FALSE(QImage::fromData(picture.toByteArray()).isNull());

    browser.showPage(u"no_such_topic.htm"_qs);
    EXPECT_TRUE(browser.currentPage().isEmpty());
    EXPECT_TRUE(browser.toPlainText().contains(u"no_such_topic.htm"_qs));
}

TEST(HelpTest, AMissingHelpFileIsSaidInTheViewer)
{
    THelpBrowser browser;
    EXPECT_FALSE(browser.openHelpFile(u"/nonexistent/Delvan_cheque.chm"_qs));
    EXPECT_TRUE(browser.toPlainText().contains(u"Delvan_cheque.chm"_qs));
}
