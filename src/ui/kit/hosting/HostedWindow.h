#pragma once

#include <QWidget>

// A working window that runs on a page of the main window. Its show step
// (FormShow: reading its list, setting its mode) runs once, when the main
// window docks it, not each time its page comes to the front again: switching
// tabs hides and shows the page with everything on it.
class HostedWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HostedWindow(QWidget *parent = nullptr);

    // Runs the show step unless it has run; the main window calls it once the
    // window is visible on its page.
    void runShowStep();
    bool showStepDone() const { return m_showStepDone; }

    // The help topic F1 opens while the window is on the active page ("bank",
    // "chq_create", ...); empty for the help's first page.
    virtual QString helpTopic() const { return {}; }

protected:
    virtual void FormShow() { }
    // The window came back to the user after the show step: its page to the
    // front again, or the program again active after another program was
    // (not after one of its own dialogs). Lists that others write (a shared
    // database) read themselves again here.
    virtual void FormReturn() { }

    void showEvent(QShowEvent *event) override;

private:
    bool m_showStepDone = false;
};
