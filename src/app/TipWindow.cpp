/*
 * A fixed-size right-to-left window with a heading, a read-only tip box and two buttons. Each show
 * made by the program centres it on the primary screen and runs FormShow, which resets the shown
 * id and asks for a tip. ShowNextTip passes the shown id to NextTip, so the same tip never comes
 * twice in a row, and shows any database exception in a plain message box rather than letting it
 * escape. Esc and the exit button both close the window.
 */
#include "TipWindow.h"

#include "TipOfTheDay.h"

#include "data/DataModule.h"
#include "platform/notify/ErrorText.h"
#include "platform/notify/PlainMessage.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TipWindow::TipWindow(QWidget *parent)
    // A dialog of its parent, not a window above all others: the window
    // manager keeps it above the main window only, and the modal windows
    // opened later (password change, message boxes) come above it.
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_heading(new QLabel(u"آيا ميدانيد؟"_qs, this))
    , m_tipText(new QPlainTextEdit(this))
    , m_nextButton(new QPushButton(u"بعدي"_qs, this))
    , m_exitButton(new QPushButton(u"خروج"_qs, this))
{
    setObjectName(u"frmTip"_qs);
    setWindowTitle(u"راهنمايي روز"_qs);
    setLayoutDirection(Qt::RightToLeft);
    setFont(QFont(u"Tahoma"_qs, 9));
    // The tip box takes the layout's stretch, so it gets whatever height the heading and buttons
    // leave within the fixed 440×250.
    setFixedSize(440, 250);

    QFont headingFont = m_heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.5);
    m_heading->setFont(headingFont);
    m_heading->setObjectName(u"Label1"_qs);
    m_heading->setStyleSheet(u"color: #1d3f86;"_qs);

    m_tipText->setObjectName(u"Memo1"_qs);
    m_tipText->setReadOnly(true);
    m_tipText->setFocusPolicy(Qt::NoFocus);
    m_tipText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A tip that opens with a Latin word ("Enter ...") is still a Persian
    // paragraph.
    QTextOption option = m_tipText->document()->defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    // AlignAbsolute keeps AlignRight on the right edge instead of being mirrored by the direction.
    option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    m_tipText->document()->setDefaultTextOption(option);
    m_tipText->document()->setDocumentMargin(8);
    m_tipText->setStyleSheet(
        u"QPlainTextEdit { background: #fffdf0; border: 1px solid #9db4da; border-radius: 4px; }"_qs);
    QFont tipFont = m_tipText->font();
    tipFont.setPointSizeF(tipFont.pointSizeF() * 1.15);
    m_tipText->setFont(tipFont);

    m_nextButton->setObjectName(u"nextButton"_qs);
    m_exitButton->setObjectName(u"exitButton"_qs);
    m_nextButton->setDefault(true);
    connect(m_nextButton, &QPushButton::clicked, this, &TipWindow::ShowNextTip);
    connect(m_exitButton, &QPushButton::clicked, this, &TipWindow::ExitClick);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_nextButton);
    buttons->addWidget(m_exitButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->addWidget(m_heading);
    layout->addWidget(m_tipText, 1);
    layout->addLayout(buttons);
}

QString TipWindow::shownTip() const
{
    return m_tipText->toPlainText();
}

void TipWindow::ShowNextTip()
{
    try {
        // On an exception, both the id and the text keep their previous values.
        const Tip tip = NextTip(DM->Connection(), m_tipId);
        m_tipId = tip.id;
        m_tipText->setPlainText(tip.text);
    } catch (const std::exception &error) {
        ShowPlainMessage(ErrorText(error));
    }
}

void TipWindow::FormShow()
{
    // Resetting to 0 lets any tip come first, including the one shown last time.
    m_tipId = 0;
    ShowNextTip();
}

void TipWindow::ExitClick()
{
    close();
}

void TipWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show, sent by the window system, leaves the position and the tip as they are;
    // only a show made by the program recentres the window and draws a new tip.
    if (event->spontaneous())
        return;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormShow();
}

void TipWindow::keyPressEvent(QKeyEvent *event)
{
    // Esc acts as the exit button; all other keys go to QWidget's handling.
    if (event->key() == Qt::Key_Escape) {
        ExitClick();
        return;
    }
    QWidget::keyPressEvent(event);
}
