/*
 * Puts a SlantedTabBar in place of the tab widget's own bar and hands out pages as TabSheet. Both
 * lookups return null where the widget is absent or is not a TabSheet.
 */
#include "PageControl.h"

#include "SlantedTabBar.h"
#include "TabSheet.h"

PageControl::PageControl(QWidget *parent)
    : QTabWidget(parent)
    , m_tabBar(new SlantedTabBar(this))
{
    setTabBar(m_tabBar);
    setDocumentMode(true);
}

TabSheet *PageControl::page(int index) const
{
    return qobject_cast<TabSheet *>(widget(index));
}

TabSheet *PageControl::activePage() const
{
    return qobject_cast<TabSheet *>(currentWidget());
}
