#include "HostedWindow.h"

HostedWindow::HostedWindow(QWidget *parent)
    : QWidget(parent)
{
}

void HostedWindow::runShowStep()
{
    if (m_showStepDone)
        return;
    // Marked first: a show step that fails is not tried again at the next
    // tab switch.
    m_showStepDone = true;
    FormShow();
}
