#pragma once

#include <QWidget>

// The program's banner at the end of the bottom panel: a small cheque drawn
// beside the program's name, painted in code so that it needs no picture file.
class BannerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit BannerWidget(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
