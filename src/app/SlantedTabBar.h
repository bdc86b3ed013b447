#pragma once

#include <QTabBar>

// The tabs of the main window: slanted sides, a fixed width, the current tab
// raised and in bold type. Tabs can be dragged into another order.
class SlantedTabBar : public QTabBar
{
    Q_OBJECT

public:
    static constexpr int TabWidth = 170;

    explicit SlantedTabBar(QWidget *parent = nullptr);

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void paintEvent(QPaintEvent *event) override;
};
