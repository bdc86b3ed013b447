#include "MessageForm.h"

#include "MessageHelp.h"
#include "MessageLayout.h"
#include "MsgDlgLanguages.h"
#include "MsgDlgSettings.h"
#include "StyledButton.h"
#include "StyledPanel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>

namespace {

QStyle::StandardPixmap iconOf(MsgDlgType kind)
{
    switch (kind) {
    case mtWarning:
        return QStyle::SP_MessageBoxWarning;
    case mtError:
        return QStyle::SP_MessageBoxCritical;
    case mtInformation:
        return QStyle::SP_MessageBoxInformation;
    case mtConfirmation:
    case mtCustom:
        break;
    }
    return QStyle::SP_MessageBoxQuestion;
}

// Callers write line breaks the way the program always has ("\r\n"); the text
// layout breaks lines only at "\n".
QString withPlainLineBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Blanks at the end of a line are not measured, but a right-to-left
    // line still draws them at its left and pushes its first letter out of
    // the label on the right. They show nothing, so they are not shown.
    static const QRegularExpression blanksAtLineEnds(QStringLiteral(" +(?=\n|$)"));
    text.remove(blanksAtLineEnds);
    return text;
}

// The gradient may be dark (the program's is navy to black), where the
// system's dark text would vanish.
QColor textColourOn(const QColor &top, const QColor &bottom)
{
    const int lightness = (top.lightness() + bottom.lightness()) / 2;
    return lightness < 128 ? QColor(Qt::white) : QColor(Qt::black);
}

// A plain-text label takes its reading direction from the first strong letter
// of its text, so a Persian message that begins with a Latin word would read
// left to right. The message keeps the direction of the settings instead.
class MessageLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        const Qt::LayoutDirection direction = layoutDirection();
        const int flags = int(QStyle::visualAlignment(direction, alignment())) | Qt::TextWordWrap
            | (direction == Qt::RightToLeft ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
        style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), text(), foregroundRole());
    }
};

} // namespace

MessageForm::MessageForm(const QString &text, MsgDlgType kind, MsgDlgButtons buttons, int language,
                         std::optional<MsgDlgButton> defaultButton)
{
    const MessageDialogSettings &settings = MsgDlgSettings();
    const InternationalTexts &row = msgDlgLanguage(language);

    setModal(true);
    setFont(settings.customFont ? settings.messageFont : QApplication::font("QMessageBoxLabel"));

    QWidget *body = this;
    QColor textColour;
    if (!settings.panelBody && settings.gradientFill)
        textColour = textColourOn(settings.gradientTop, settings.gradientBottom);
    if (settings.panelBody) {
        auto *panel = new StyledPanel(settings.panelScheme, this);
        panel->setObjectName(QStringLiteral("ThePanel"));
        textColour = panel->colours().text;
        body = panel;
    }

    // Without the panel the window itself is the surface, and only then do the
    // curved corners and the gradient show.
    const bool curved = !settings.panelBody && settings.curvedCorners;
    Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint;
    if (settings.bordered && !curved)
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    else
        flags |= Qt::FramelessWindowHint;
    setWindowFlags(flags);

    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 1024, 768);

    // Margins and buttons scale with the window's font; the text is measured
    // in the font its label draws it with, so that it wraps on the same words.
    const QString shownText = withPlainLineBreaks(text);
    const bool hasIcon = kind != mtCustom;
    const MessageLayout layout =
        layoutMessage(averageCharSize(QFontMetrics(font())),
                      measureMessageText(QFontMetrics(settings.messageFont), shownText, screenRect.width()), hasIcon,
                      buttons.count());

    setFixedSize(layout.client);
    if (body != this)
        body->setGeometry(QRect(QPoint(0, 0), layout.client));
    move(screenRect.topLeft() + centredPosition(screenRect.size(), layout.client));

    setWindowTitle(kind == mtCustom ? QGuiApplication::applicationDisplayName() : row.title(kind));

    if (hasIcon) {
        auto *image = new QLabel(body);
        image->setObjectName(QStringLiteral("Image"));
        image->setGeometry(layout.icon);
        image->setPixmap(
            style()->standardIcon(iconOf(kind), nullptr, this).pixmap(QSize(kMessageIconSize, kMessageIconSize)));
    }

    auto *message = new MessageLabel(body);
    message->setObjectName(QStringLiteral("Message"));
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setFont(settings.messageFont);
    message->setLayoutDirection(settings.textDirection);
    message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (textColour.isValid()) {
        QPalette pal = message->palette();
        pal.setColor(QPalette::WindowText, textColour);
        message->setPalette(pal);
    }
    message->setText(shownText);
    message->setGeometry(layout.message);
    // The label is twice its text's height, so a text of several lines
    // reaches down beside the buttons: it must never take their clicks.
    message->setAttribute(Qt::WA_TransparentForMouseEvents);
    message->raise();

    const MsgDlgButton enterButton = defaultButton.value_or(msgDlgDefaultButton(buttons));
    const MsgDlgButton cancelButton = buttons.contains(mbCancel) ? mbCancel : buttons.contains(mbNo) ? mbNo : mbOK;

    int index = 0;
    for (int i = 0; i < kMsgDlgButtonCount; ++i) {
        const auto b = MsgDlgButton(i);
        if (!buttons.contains(b))
            continue;
        QPushButton *button = settings.styledButtons ? new StyledButton(settings.buttonScheme, row.caption(b), body)
                                                     : new QPushButton(row.caption(b), body);
        button->setObjectName(QLatin1String(msgDlgButtonName(b)));
        button->setGeometry(layout.button(index++));
        connect(button, &QPushButton::clicked, this, [this, b] { buttonClicked(b); });
        if (b == enterButton) {
            button->setFocus();
            if (!settings.styledButtons) {
                button->setDefault(true);
                m_defaultButton = button;
            }
        }
        if (b == cancelButton)
            m_cancelButton = button;
    }

    if (curved) {
        // The window's size is its inside already, so dropping the frame takes
        // nothing off its height.
        QPainterPath shape;
        const qreal radius = settings.cornerSize / 2.0;
        shape.addRoundedRect(QRectF(QPoint(0, 0), layout.client), radius, radius);
        m_region = QRegion(shape.toFillPolygon().toPolygon());
        setMask(m_region);
    }
    if (!settings.panelBody && settings.gradientFill) {
        m_gradientFill = true;
        m_gradientTop = settings.gradientTop;
        m_gradientBottom = settings.gradientBottom;
    }
}

MessageForm::~MessageForm() = default;

void MessageForm::reject()
{
    done(mrCancel);
}

void MessageForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape means the cancel button, not "close": with Yes and No it
        // answers No. A set without a cancel button ignores it.
        if (m_cancelButton)
            m_cancelButton->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void MessageForm::paintEvent(QPaintEvent *event)
{
    if (!m_gradientFill) {
        QDialog::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const int rows = height();
    for (int y = 0; y < rows; ++y) {
        painter.setPen(gradientRowColour(m_gradientTop, m_gradientBottom, y, rows));
        painter.drawLine(0, y, width() - 1, y);
    }
}

void MessageForm::buttonClicked(MsgDlgButton button)
{
    if (button == mbHelp) {
        if (const MsgDlgHelpHandler &handler = msgDlgHelpHandler())
            handler(m_helpContext);
        return;
    }
    done(msgDlgButtonResult(button));
}
