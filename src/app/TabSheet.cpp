/*
 * A plain page whose layout has no margins or spacing, so its content fills it.
 */
#include "TabSheet.h"

#include <QVBoxLayout>

TabSheet::TabSheet(const QString &name, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}
