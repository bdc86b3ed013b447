#include "HostedWindow.h"

#include <QEvent>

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

void HostedWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_showStepDone)
        FormReturn();
}

void HostedWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && m_showStepDone && isVisible() && isActiveWindow())
        FormReturn();
}
