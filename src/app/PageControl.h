#pragma once

#include <QTabWidget>

class SlantedTabBar;
class TabSheet;

// The main window's tab area: TabSheet pages under slanted tabs.
class PageControl : public QTabWidget
{
    Q_OBJECT

public:
    explicit PageControl(QWidget *parent = nullptr);

    SlantedTabBar *slantedTabBar() const { return m_tabBar; }
    TabSheet *page(int index) const;
    TabSheet *activePage() const;

private:
    SlantedTabBar *m_tabBar;
};
