/*
 * Drives the modal progress window of a long operation. The constructor builds the labels, bar and
 * stop button. A non-spontaneous show clears the cancel flag and starts the one-second timer, and
 * each tick refreshes the elapsed line. While the timer runs the window refuses to close; the stop
 * button, after a Yes, stops the timer and emits cancelRequested(). The static helpers format byte
 * counts for the size and speed lines, and setBarRange must come before setBarPosition because it
 * fixes the shift both use.
 */
#include "ProgressWindow.h"

#include "desktop/HelpTopics.h"
#include "ui/kit/dialogs/MessDlgs.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <climits>

namespace {

QString GroupedNumber(qint64 value)
{
    // A fixed English locale keeps the thousands separator a comma whatever the system locale, so
    // 1234567 gives "1,234,567".
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(value);
}

} // namespace

ProgressWindow::ProgressWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , m_operation(new QLabel(u"شرح عمليات"_qs, this))
    , m_size(new QLabel(u"شمارنده"_qs, this))
    , m_speed(new QLabel(u"شمارنده"_qs, this))
    , m_bar(new QProgressBar(this))
    , m_elapsed(new QLabel(u"زمان سپري شده"_qs, this))
    , m_stop(new QPushButton(u"قطع عمليات"_qs, this))
    , m_timer(new QTimer(this))
{
    setObjectName(u"frmProgress"_qs);
    setWindowTitle(u"عمليات در حال انجام"_qs);
    SetWindowHelpTopic(this, u"update"_qs);
    setLayoutDirection(Qt::RightToLeft);
    setWindowModality(Qt::ApplicationModal);
    m_operation->setObjectName(u"Label1"_qs);
    m_size->setObjectName(u"Label2"_qs);
    m_speed->setObjectName(u"Label3"_qs);
    m_elapsed->setObjectName(u"elapsedLabel"_qs);
    m_bar->setObjectName(u"ProgressBar1"_qs);
    m_stop->setObjectName(u"stopButton"_qs);
    // This is a placeholder range until setBarRange is given the real size.
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_stop->setMinimumWidth(120);
    // The button is kept from acting as the default button, so Enter does not bring up the stop
    // question.
    m_stop->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->addWidget(m_operation);
    layout->addWidget(m_size);
    layout->addWidget(m_speed);
    layout->addWidget(m_bar);
    layout->addWidget(m_elapsed);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_stop);
    buttonRow->addStretch(1);
    layout->addLayout(buttonRow);
    setMinimumWidth(420);

    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &ProgressWindow::Timer1Timer);
    connect(m_stop, &QPushButton::clicked, this, &ProgressWindow::StopClick);
}

void ProgressWindow::setVisible(bool visible)
{
    // Placed before it is shown: a window manager keeps the place a window
    // is mapped at, and moving it once it shows left it in the corner with
    // its title above the screen.
    if (visible && !isVisible()) {
        adjustSize();
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(), size());
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QDialog::setVisible(visible);
}

void ProgressWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show, such as a restore from the window system, leaves the running timer, the
    // start time and the cancel flag alone.
    if (!event->spontaneous())
        FormShow();
}

void ProgressWindow::closeEvent(QCloseEvent *event)
{
    // Only the operation ends the window; the window manager's close does not.
    if (m_timer->isActive())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void ProgressWindow::FormShow()
{
    // The layout keeps the button centred whatever the window's width.
    m_cancel = false;
    m_startTime = QTime::currentTime();
    m_lastTick = m_startTime;
    m_timer->start();
}

void ProgressWindow::Timer1Timer()
{
    m_lastTick = QTime::currentTime();
    const int seconds = elapsedSeconds();
    // The elapsed seconds are split into hours, minutes and seconds, so 3725 gives 1 2 5.
    m_elapsed->setText(u"Time left : %1 %2 %3"_qs.arg(seconds / 3600).arg(seconds / 60 % 60).arg(seconds % 60));
}

void ProgressWindow::StopClick()
{
    if (MsgDlg(u"آيا مطمئن هستيد؟"_qs, mtConfirmation, {mbYes, mbNo}) != mrYes)
        return;
    m_cancel = true;
    m_timer->stop();
    emit cancelRequested();
}

int ProgressWindow::elapsedSeconds() const
{
    if (!m_startTime.isValid() || !m_lastTick.isValid())
        return 0;
    // QTime holds only a time of day, so a tick after midnight gives a negative count: 23:59:50 to
    // 00:00:05 is -86385, and adding 86400 gives 15.
    int seconds = m_startTime.secsTo(m_lastTick);
    // A transfer running past midnight.
    if (seconds < 0)
        seconds += 24 * 3600;
    return seconds;
}

void ProgressWindow::setBarRange(qint64 size)
{
    m_barShift = 0;
    // Ten bits are dropped at a time until the size fits the bar's int. For example, 5,368,709,120
    // bytes is above INT_MAX, and one shift gives 5,242,880; positions are shifted the same way.
    while ((size >> m_barShift) > INT_MAX)
        m_barShift += 10;
    m_bar->setRange(0, int(size >> m_barShift));
    m_bar->setValue(0);
}

void ProgressWindow::setBarPosition(qint64 done)
{
    // The value is clamped, so a count past the announced size keeps the bar full instead of
    // overflowing it.
    m_bar->setValue(int(qMin<qint64>(done >> m_barShift, m_bar->maximum())));
}

qint64 ProgressWindow::RoundedKilobytes(qint64 bytes)
{
    const qint64 whole = bytes / 1024;
    const qint64 rest = bytes % 1024;
    // Halves go to the even neighbour: 1536 bytes gives 2, and 2560 also gives 2.
    if (rest > 512 || (rest == 512 && whole % 2 == 1))
        return whole + 1;
    return whole;
}

QString ProgressWindow::SizeText(qint64 bytes)
{
    return u"File Size: "_qs + GroupedNumber(RoundedKilobytes(bytes)) + u" KB"_qs;
}

QString ProgressWindow::SpeedText(qint64 total, int elapsed)
{
    // Zero elapsed seconds gives a speed of 0, shown as "0". 3,000,000 bytes in 10 seconds gives
    // 292.97 KB/S and 2,930 KB downloaded.
    const double speed = elapsed > 0 ? double(total) / elapsed : 0.0;
    if (speed > 1024)
        return QString::number(speed / 1024, 'f', 2) + u" KB/S  Downloaded: "_qs
            + GroupedNumber(RoundedKilobytes(total)) + u" KB"_qs;
    return QString::number(speed, 'f', 0);
}
