#include "HostedWindow.h"

#include <QGuiApplication>

HostedWindow::HostedWindow(QWidget *parent)
    : QWidget(parent)
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && m_showStepDone && isVisible())
            FormReturn();
    });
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
