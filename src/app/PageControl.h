#pragma once

#include <QTabWidget>

class TSlantedTabBar;
class TTabSheet;

// The main window's tab area: TTabSheet pages under slanted tabs.
class TPageControl : public QTabWidget
{
    Q_OBJECT

public:
    explicit TPageControl(QWidget *parent = nullptr);

    TSlantedTabBar *slantedTabBar() const { return m_tabBar; }
    TTabSheet *page(int index) const;
    TTabSheet *activePage() const;

private:
    TSlantedTabBar *m_tabBar;
};
