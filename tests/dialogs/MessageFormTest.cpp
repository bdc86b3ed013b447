/*
 * Tests the message window that createMessageDialog builds: the icon and title each kind gets, the
 * order, names, captions and results of the buttons, which button is default and which is cancel,
 * how text and icon size and place the window, line breaks, text direction, and the panel,
 * gradient, frame and mask of the program's look. Each test changes MsgDlgSettings before building
 * a form, and DialogTest's TearDown puts the settings, help handler and queued answers back, so
 * the tests do not depend on each other's order. Forms are inspected by their geometry, their
 * children and rendered pixels, without a modal call.
 */
#include "DialogTestSupport.h"

#include "ui/kit/dialogs/MessageLayout.h"
#include "ui/kit/dialogs/MsgDlgLanguages.h"
#include "ui/kit/dialogs/StyledButton.h"
#include "ui/kit/dialogs/StyledPanel.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <optional>

namespace {

// Helpers that find the parts of a built form by object name and place.
class MessageFormTest : public DialogTest
{
protected:
    static std::unique_ptr<MessageForm> build(const QString &text, MsgDlgType kind, MsgDlgButtons buttons)
    {
        // The language comes from the current settings, so a test that sets
        // MsgDlgSettings().language before calling build gets captions in that language.
        return createMessageDialog(text, kind, buttons, MsgDlgSettings().language);
    }

    // Both return nullptr when the form has no label of that name; an mtCustom form has no "Image"
    // label at all.
    static QLabel *message(const MessageForm &form) { return form.findChild<QLabel *>(QStringLiteral("Message")); }
    static QLabel *image(const MessageForm &form) { return form.findChild<QLabel *>(QStringLiteral("Image")); }

    // The buttons from left to right.
    static QList<QPushButton *> buttons(const MessageForm &form)
    {
        QList<QPushButton *> list = form.findChildren<QPushButton *>();
        // Sorted by x, so index 0 is the leftmost button whatever order findChildren returns them
        // in.
        std::sort(list.begin(), list.end(), [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
        return list;
    }

    // The window is centred on this screen and its text wraps at half its width.
    static QSize screenSize() { return QGuiApplication::primaryScreen()->size(); }
};

TEST_F(MessageFormTest, KindChoosesTheSystemIconAndTheTitle)
{
    // The mtCustom title is the application's display name, so a known one is set for the test and
    // the old one put back at the end.
    const QString appTitle = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Cheque writer"));
    struct Case
    {
        MsgDlgType kind;
        // nullopt marks a kind that shows no icon label.
        std::optional<QStyle::StandardPixmap> icon;
        QString title;
    };
    const Case cases[] = {
        {mtWarning, QStyle::SP_MessageBoxWarning, QStringLiteral("Warning")},
        {mtError, QStyle::SP_MessageBoxCritical, QStringLiteral("Error")},
        {mtInformation, QStyle::SP_MessageBoxInformation, QStringLiteral("Information")},
        {mtConfirmation, QStyle::SP_MessageBoxQuestion, QStringLiteral("Confirm")},
        {mtCustom, std::nullopt, QStringLiteral("Cheque writer")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        const auto form = build(QStringLiteral("Text"), c.kind, {mbOK});
        EXPECT_EQ(form->windowTitle(), c.title);
        QLabel *icon = image(*form);
        if (!c.icon) {
            EXPECT_EQ(icon, nullptr);
            continue;
        }
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->size(), QSize(32, 32));
        // The expected image is the style's own standard icon at 32 by 32, compared pixel for
        // pixel with the label's.
        const QImage expected = form->style()->standardIcon(*c.icon, nullptr, form.get()).pixmap(32, 32).toImage();
        EXPECT_EQ(icon->pixmap().toImage(), expected);
    }
    QGuiApplication::setApplicationDisplayName(appTitle);
}

TEST_F(MessageFormTest, ButtonsStandInTableOrderWithTheirNamesCaptionsAndResults)
{
    // Persian, so that the captions checked below are the Persian ones.
    MsgDlgSettings().language = langPersian;
    struct Expected
    {
        const char *name;
        const char16_t *caption;
        // Help has no result of its own: clicking it leaves the result at kStillOpen and calls the
        // help handler instead.
        int result;
    };
    const Expected expected[] = {
        {"Yes", u"بلي", 6},
        {"No", u"خير", 7},
        {"OK", u"تاييد", 1},
        {"Cancel", u"انصراف", 2},
        {"Abort", u"لغو", 3},
        {"Retry", u"سعي مجدد", 4},
        {"Ignore", u"ناديده بگير", 5},
        {"All", u"همه", 8},
        {"NoToAll", u"خير براي همه", 9},
        {"YesToAll", u"بلي براي همه", 10},
        {"Help", u"راهنما", kStillOpen},
    };
    // The buttons are listed backwards; the row still comes out in the order of the table above.
    const auto form =
        build(QStringLiteral("Text"), mtConfirmation,
              {mbHelp, mbYesToAll, mbNoToAll, mbAll, mbIgnore, mbRetry, mbAbort, mbCancel, mbOK, mbNo, mbYes});
    // This context is what the help handler must receive when Help is clicked.
    form->setHelpContext(7);
    int helpAsked = 0;
    setMsgDlgHelpHandler([&](int context) { helpAsked = context; });

    const QList<QPushButton *> row = buttons(*form);
    ASSERT_EQ(row.size(), qsizetype(std::size(expected)));
    for (int i = 0; i < row.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(row[i]->objectName(), QString::fromLatin1(expected[i].name));
        EXPECT_EQ(row[i]->text(), QString::fromUtf16(expected[i].caption));
        EXPECT_EQ(row[i]->y(), row[0]->y());
        EXPECT_EQ(row[i]->size(), row[0]->size());
        // Reset before each click, so a button that sets no result shows kStillOpen rather than
        // the previous button's result.
        form->setResult(kStillOpen);
        row[i]->click();
        EXPECT_EQ(form->result(), expected[i].result);
    }
    EXPECT_EQ(helpAsked, 7);
}

TEST_F(MessageFormTest, DefaultAndCancelButtonsFollowTheSet)
{
    struct Case
    {
        MsgDlgButtons set;
        // nameOf turns a missing button into a null string, which compares equal to
        // QString::fromLatin1(nullptr).
        const char *defaultButton; // nullptr: none
        const char *cancelButton;
    };
    // For example, with Yes, No and OK the default is OK rather than Yes and the cancel button is
    // No; Abort, Retry and Ignore have Retry as default and no cancel button.
    const Case cases[] = {
        {{mbYes, mbNo}, "Yes", "No"},
        {{mbYes, mbNo, mbCancel}, "Yes", "Cancel"},
        {{mbOK}, "OK", "OK"},
        {{mbOK, mbCancel}, "OK", "Cancel"},
        {{mbYes, mbNo, mbOK}, "OK", "No"},
        {{mbAbort, mbRetry, mbIgnore}, "Retry", nullptr},
        {{mbYesToAll, mbNoToAll, mbHelp}, nullptr, nullptr},
    };
    const auto nameOf = [](QPushButton *button) { return button ? button->objectName() : QString(); };
    // Every case runs once with plain buttons and once with StyledButton ones.
    for (const bool styled : {false, true}) {
        MsgDlgSettings().styledButtons = styled;
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << (styled ? "styled " : "plain ") << c.set.bits());
            const auto form = build(QStringLiteral("Text"), mtConfirmation, c.set);
            EXPECT_EQ(nameOf(form->cancelButton()), QString::fromLatin1(c.cancelButton));
            // Only plain buttons can be the button Enter presses from anywhere.
            const char *expectedDefault = styled ? nullptr : c.defaultButton;
            EXPECT_EQ(nameOf(form->defaultButton()), QString::fromLatin1(expectedDefault));
            for (QPushButton *button : buttons(*form)) {
                // Exactly the form's default button reports isDefault; with styled buttons none
                // does.
                EXPECT_EQ(button->isDefault(), button == form->defaultButton()) << button->objectName().toStdString();
                EXPECT_EQ(qobject_cast<StyledButton *>(button) != nullptr, styled);
            }
        }
    }
}

TEST_F(MessageFormTest, ShortTextLeavesTheWidthToTheButton)
{
    // A one-character text, narrower than the OK button.
    const auto form = build(QStringLiteral("!"), mtInformation, {mbOK});
    const QPushButton *ok = form->findChild<QPushButton *>(QStringLiteral("OK"));
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(image(*form), nullptr);
    // Button and icon both one margin in, and one margin right of the button.
    EXPECT_EQ(ok->x(), image(*form)->x());
    // The window's width is the button's right edge plus a right margin equal to the button's left
    // offset.
    EXPECT_EQ(form->width(), ok->geometry().right() + 1 + ok->x());
}

TEST_F(MessageFormTest, OneLineTextAndIconSetTheWidthAndTheButtonsAreCentred)
{
    const auto form = build(QStringLiteral("The amount of the cheque must be above zero."), mtWarning, {mbYes, mbNo});
    const QLabel *text = message(*form);
    const QLabel *icon = image(*form);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(icon, nullptr);
    // The icon's left offset is taken as the window's margin.
    const int margin = icon->x();
    EXPECT_EQ(text->y(), icon->y());
    EXPECT_GT(text->x(), icon->geometry().right());
    EXPECT_EQ(form->width(), text->geometry().right() + 1 + margin);
    // The label is twice as tall as its one line of text; the wrapped and multi-line tests below
    // find the same doubling.
    EXPECT_EQ(text->height(), 2 * QFontMetrics(text->font()).height());

    const QList<QPushButton *> row = buttons(*form);
    ASSERT_EQ(row.size(), 2);
    const int left = row[0]->x();
    const int right = form->width() - row[1]->geometry().right() - 1;
    // The gaps left of the first button and right of the last are equal, allowing one pixel for
    // odd widths.
    EXPECT_LE(std::abs(left - right), 1);
    // The buttons sit below the middle of the text label.
    EXPECT_GT(row[0]->y(), text->y() + text->height() / 2);

    const QSize screen = screenSize();
    // Centred with integer halves: on a 1920 by 1080 screen a form 401 by 151 is placed at 960 -
    // 200 = 760 and 540 - 75 = 465.
    EXPECT_EQ(form->pos(), QPoint(screen.width() / 2 - form->width() / 2, screen.height() / 2 - form->height() / 2));
}

TEST_F(MessageFormTest, LongTextWrapsAtHalfTheScreenAndGrowsTheWindow)
{
    QString longText;
    // Forty repeats make a text long enough to have to wrap.
    for (int i = 0; i < 40; ++i)
        longText += QStringLiteral("cheque ");
    const auto oneLine = build(QStringLiteral("cheque"), mtWarning, {mbOK});
    const auto wrapped = build(longText, mtWarning, {mbOK});
    const QLabel *text = message(*wrapped);
    ASSERT_NE(text, nullptr);

    const int halfScreen = screenSize().width() / 2;
    EXPECT_LE(text->width(), halfScreen);
    // The label is held to half the screen's width but not far below it, so the wrap happens at
    // that limit.
    EXPECT_GT(text->width(), halfScreen * 3 / 4);
    EXPECT_LE(wrapped->width(), halfScreen + text->x() + image(*wrapped)->x());
    // The wrapped window is taller than the one-line window by more than one line of text.
    EXPECT_GT(wrapped->height(), oneLine->height() + QFontMetrics(text->font()).height());

    // The label breaks the lines where the measurement did: at its own width
    // the text takes half the label's height.
    const QRect drawn =
        QFontMetrics(text->font()).boundingRect(QRect(0, 0, text->width(), 0), Qt::TextWordWrap, text->text());
    // Measured at the label's own width with word wrap, the text's height is half the label's, as
    // in the one-line case.
    EXPECT_EQ(2 * drawn.height(), text->height());
}

TEST_F(MessageFormTest, LineBreaksStartNewLines)
{
    // A one-line form as the baseline, and the metrics of its label's font.
    const auto one = build(QStringLiteral("first"), mtCustom, {mbOK});
    const QFontMetrics metrics(message(*one)->font());
    struct Case
    {
        QString text;
        int lines;
    };
    // A carriage return with a line feed, a carriage return alone and a line feed alone each start
    // a new line.
    const Case cases[] = {
        {QStringLiteral("first\r\nsecond"), 2},
        {QStringLiteral("first\r\nsecond\r\nthird"), 3},
        {QStringLiteral("first\rsecond\nthird"), 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto form = build(c.text, mtCustom, {mbOK});
        // Carriage returns are taken out of the text the label shows.
        EXPECT_FALSE(message(*form)->text().contains(QLatin1Char('\r')));
        // Lines plus the leading between them: three lines of height 16 with a leading of 1 give
        // 48 + 2 = 50, so a label height of 100.
        const int textHeight = c.lines * metrics.height() + (c.lines - 1) * metrics.leading();
        EXPECT_EQ(message(*form)->height(), 2 * textHeight);
        // The window grows by the text's height beyond one line: with the numbers above, 50 - 16 =
        // 34 pixels.
        EXPECT_EQ(form->height() - one->height(), textHeight - metrics.height());
    }
}

TEST_F(MessageFormTest, MessageReadsInTheSettingsDirectionWhateverItsFirstWord)
{
    // Persian that opens with a Latin word: left alone, the text would take
    // the direction of that word.
    const QString text = u"Excel نصب نيست."_qs;
    const auto render = [&](const QLabel &label, Qt::LayoutDirection direction) {
        QImage image(label.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setFont(label.font());
        painter.setPen(label.palette().color(QPalette::WindowText));
        // The reference draws the text with its direction forced, so the Latin first word cannot
        // choose it.
        const int flags = direction == Qt::RightToLeft ? Qt::AlignRight | Qt::TextForceRightToLeft
                                                       : Qt::AlignLeft | Qt::TextForceLeftToRight;
        painter.drawText(label.rect(), flags | Qt::AlignAbsolute | Qt::AlignTop | Qt::TextWordWrap, text);
        return image;
    };
    for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
        SCOPED_TRACE(direction);
        MsgDlgSettings().textDirection = direction;
        const auto form = build(text, mtCustom, {mbOK});
        QLabel &label = *message(*form);
        QImage shown(label.size(), QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::transparent);
        // The label paints itself into an image of its own size, to compare with the two
        // references.
        label.render(&shown, {}, {}, QWidget::DrawChildren);
        const Qt::LayoutDirection other = direction == Qt::RightToLeft ? Qt::LeftToRight : Qt::RightToLeft;
        EXPECT_EQ(shown, render(label, direction));
        // Equal to the forced direction and unlike the other, so the setting and not the first
        // word decides.
        EXPECT_NE(shown, render(label, other));
    }
}

TEST_F(MessageFormTest, ProgramLookIsTheBorderlessSkyPanelInPersian)
{
    // The program's own settings, as set by setProgramMsgDlgSettings.
    setProgramMsgDlgSettings();
    const auto form = build(QStringLiteral("آيا اطمينان داريد ؟"), mtConfirmation, {mbYes, mbNo});

    EXPECT_TRUE(form->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("تاييد"));

    const auto *panel = form->findChild<StyledPanel *>(QStringLiteral("ThePanel"));
    ASSERT_NE(panel, nullptr);
    // The panel fills the window and is the window's only direct child.
    EXPECT_EQ(panel->geometry(), form->rect());
    for (QWidget *child : form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        EXPECT_EQ(child, panel) << child->objectName().toStdString();

    const QLabel *text = message(*form);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->parentWidget(), panel);
    EXPECT_EQ(text->font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(text->font().pointSize(), 10);
    EXPECT_TRUE(text->font().bold());
    EXPECT_EQ(form->font(), text->font());
    EXPECT_EQ(text->layoutDirection(), Qt::RightToLeft);
    // The settings give the text this colour; the same colour is expected on the window's top row
    // below.
    EXPECT_EQ(text->palette().color(QPalette::WindowText), QColor(0, 89, 179));

    const QList<QPushButton *> row = buttons(*form);
    ASSERT_EQ(row.size(), 2);
    EXPECT_EQ(row[0]->text(), QStringLiteral("بلي"));
    EXPECT_EQ(row[1]->text(), QStringLiteral("خير"));

    // The panel covers the window, so its corners stay square and unpainted.
    EXPECT_TRUE(form->windowRegion().isEmpty());
    EXPECT_TRUE(form->mask().isEmpty());
    const QImage shot = form->grab().toImage();
    EXPECT_EQ(shot.pixelColor(form->width() / 2, 0), QColor(0, 89, 179));
    // The top row in the middle has the colour of the text and the row below a different blue.
    EXPECT_EQ(shot.pixelColor(form->width() / 2, 1), QColor(77, 150, 240));
}

TEST_F(MessageFormTest, WithoutThePanelCornersAreCurvedAndTheWindowIsAGradient)
{
    setProgramMsgDlgSettings();
    // The program's look without the panel.
    MsgDlgSettings().panelBody = false;
    const auto form = build(QStringLiteral("پيام"), mtInformation, {mbOK});
    const int w = form->width();
    const int h = form->height();

    EXPECT_EQ(form->findChild<QWidget *>(QStringLiteral("ThePanel")), nullptr);
    const QRegion shape = form->mask();
    // The mask equals the window region and spans the whole window rect.
    EXPECT_EQ(shape, form->windowRegion());
    EXPECT_EQ(shape.boundingRect(), form->rect());
    // The four corners and the point five pixels in diagonally lie outside the curved shape.
    for (const QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1), QPoint(5, 5)})
        EXPECT_FALSE(shape.contains(corner)) << corner.x() << "," << corner.y();
    // The middles of the top and left edges, and points twenty pixels in from opposite corners,
    // lie inside it.
    for (const QPoint inside : {QPoint(w / 2, 0), QPoint(0, h / 2), QPoint(20, 20), QPoint(w - 21, h - 21)})
        EXPECT_TRUE(shape.contains(inside)) << inside.x() << "," << inside.y();

    const QImage shot = form->grab().toImage();
    EXPECT_EQ(shot.pixelColor(w / 2, 0), QColor(0, 0, 128));
    EXPECT_EQ(shot.pixelColor(w / 2, h - 1), QColor(0, 0, 0));
    // A vertical gradient from navy at the top row to black at the bottom; the middle row matches
    // gradientRowColour for that row of h rows.
    EXPECT_EQ(shot.pixelColor(w / 2, (h - 1) / 2), gradientRowColour(QColor(0, 0, 128), Qt::black, (h - 1) / 2, h));
    // Dark text would vanish on the navy gradient.
    EXPECT_EQ(message(*form)->palette().color(QPalette::WindowText), QColor(Qt::white));
}

TEST_F(MessageFormTest, FrameFollowsTheBorderSetting)
{
    struct Case
    {
        // The three settings of a case, then whether the window must come out frameless.
        bool bordered, panelBody, curvedCorners, frameless;
    };
    const Case cases[] = {
        {true, false, false, false},
        {false, false, false, true},
        {true, false, true, true}, // curved corners take the frame away
        {true, true, true, false}, // but not under the panel
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.bordered << c.panelBody << c.curvedCorners);
        MsgDlgSettings().bordered = c.bordered;
        MsgDlgSettings().panelBody = c.panelBody;
        MsgDlgSettings().curvedCorners = c.curvedCorners;
        const auto form = build(QStringLiteral("Text"), mtWarning, {mbOK});
        EXPECT_EQ(form->windowFlags().testFlag(Qt::FramelessWindowHint), c.frameless);
        // A mask is set only when corners are curved and there is no panel.
        EXPECT_EQ(form->mask().isEmpty(), !(c.curvedCorners && !c.panelBody));
    }
}

} // namespace

// A right-to-left line ending in a blank before the line break (as the
// update's question has) fits the label whole: its first letter is not cut
// off at the right.
TEST_F(MessageFormTest, LinesEndingInABlankFitTheLabel)
{
    // Each of the first two lines ends in a blank before its line break.
    const QString text =
        QStringLiteral("نسخه 1.3.1 آماده دانلود از سايت مي باشد \nنسخه جاري 1.3.0 مي باشد \nآيا بروز رساني شود؟");
    const auto form = build(text, mtConfirmation, {mbYes, mbNo});
    const QLabel *label = message(*form);
    ASSERT_NE(label, nullptr);
    // The lines the label shows, split at its line breaks.
    for (const QString &line : label->text().split(QLatin1Char('\n'))) {
        QTextLayout layout(line, label->font());
        QTextOption option;
        // Laid out right to left, as the label shows it.
        option.setTextDirection(Qt::RightToLeft);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine textLine = layout.createLine();
        // A line wide enough that nothing wraps, so the natural width is that of the whole line.
        textLine.setLineWidth(100000);
        layout.endLayout();
        // Each line fits inside the label's width.
        EXPECT_LE(textLine.naturalTextWidth(), label->width()) << line.toStdString();
        // The trailing blank has been taken off each line the label shows.
        EXPECT_FALSE(line.endsWith(QLatin1Char(' '))) << line.toStdString();
    }
}
