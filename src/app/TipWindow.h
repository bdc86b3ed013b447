#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The tip of the day: shown at start, modeless and above the main window.
// Each "بعدي" shows a tip other than the one on screen.
class TipWindow : public QWidget
{
    Q_OBJECT

public:
    explicit TipWindow(QWidget *parent = nullptr);

    // Shows a random tip other than the current one; with none, an empty text.
    void ShowNextTip();

    int shownTipId() const { return m_tipId; }
    QString shownTip() const;

    void FormShow();
    void ExitClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *m_heading;
    QPlainTextEdit *m_tipText;
    QPushButton *m_nextButton;
    QPushButton *m_exitButton;
    int m_tipId = 0;
};
