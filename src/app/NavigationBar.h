#pragma once

#include <QFrame>

class QAbstractButton;
class QVBoxLayout;

// The navigation bar beside the tab area: groups with a caption and items
// under it, top to bottom.
class NavigationBar : public QFrame
{
    Q_OBJECT

public:
    explicit NavigationBar(QWidget *parent = nullptr);

    void addGroup(const QString &caption);
    QAbstractButton *addItem(const QString &caption);
    QWidget *addSeparator();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_layout;
};
