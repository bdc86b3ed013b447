#include "PageControl.h"

#include "SlantedTabBar.h"
#include "TabSheet.h"

TPageControl::TPageControl(QWidget *parent)
    : QTabWidget(parent)
    , m_tabBar(new TSlantedTabBar(this))
{
    setTabBar(m_tabBar);
    setDocumentMode(true);
}

TTabSheet *TPageControl::page(int index) const
{
    return qobject_cast<TTabSheet *>(widget(index));
}

TTabSheet *TPageControl::activePage() const
{
    return qobject_cast<TTabSheet *>(currentWidget());
}
