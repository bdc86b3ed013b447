#pragma once

#include <QDialog>
#include <QTime>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The window of a long operation (the package download): the operation line,
// a size line, a speed line, a bar, the elapsed time and the stop button.
// Modal, centred on the screen, right to left, without title-bar buttons. The
// stop button asks first; on Yes the cancel flag is set and cancelRequested()
// tells whoever runs the operation.
class ProgressWindow : public QDialog
{
    Q_OBJECT

public:
    explicit ProgressWindow(QWidget *parent = nullptr);

    // The show step: the stop button centred, the cancel flag cleared, the
    // timer started, the start time taken.
    void FormShow();
    // Every second: the last tick time and the elapsed line.
    void Timer1Timer();
    // The stop button.
    void StopClick();

    bool cancelled() const { return m_cancel; }
    // Whole seconds between the start time and the last timer tick.
    int elapsedSeconds() const;

    // The bar's range 0..size and its position, in bytes. A size beyond the
    // bar's integer range is shown in kilobytes.
    void setBarRange(qint64 size);
    void setBarPosition(qint64 done);

    // "File Size: 1,234 KB".
    static QString SizeText(qint64 bytes);
    // The speed line for `total` bytes in `elapsed` seconds: kilobytes per
    // second with two decimals and the kilobytes so far above 1024 bytes per
    // second, the plain number of bytes per second otherwise.
    static QString SpeedText(qint64 total, int elapsed);
    // Bytes as whole kilobytes, halves to the even neighbour.
    static qint64 RoundedKilobytes(qint64 bytes);

    QLabel *operationLabel() const { return m_operation; }
    QLabel *sizeLabel() const { return m_size; }
    QLabel *speedLabel() const { return m_speed; }
    QLabel *elapsedLabel() const { return m_elapsed; }
    QProgressBar *progressBar() const { return m_bar; }
    QPushButton *stopButton() const { return m_stop; }

signals:
    void cancelRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void setVisible(bool visible) override;
    void closeEvent(QCloseEvent *event) override;
    // Esc does not close the window: the operation is stopped with the button.
    void reject() override { }

private:
    QLabel *m_operation;
    QLabel *m_size;
    QLabel *m_speed;
    QProgressBar *m_bar;
    QLabel *m_elapsed;
    QPushButton *m_stop;
    QTimer *m_timer;
    QTime m_startTime;
    QTime m_lastTick;
    int m_barShift = 0;
    bool m_cancel = false;
};
