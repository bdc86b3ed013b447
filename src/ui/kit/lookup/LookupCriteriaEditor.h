#pragma once

#include "data/lookup/LookupCriteria.h"

#include <QStringList>
#include <QWidget>

class QComboBox;
class QVBoxLayout;

// The criteria editor of the lookup window's advanced search: rows of
// "column, operator, value", added with "افزودن شرط" and taken away with the
// row's "حذف", joined by "و" (all must hold) or "يا" (any one).
class LookupCriteriaEditor : public QWidget
{
    Q_OBJECT

public:
    explicit LookupCriteriaEditor(QWidget *parent = nullptr);

    // The columns a condition may name, as their captions in select-list order.
    void setColumns(const QStringList &captions);

    // The rows as conditions; a row's value is taken as typed.
    LookupCriteria criteria() const;
    // Adds a row for `field` and returns its index (also "افزودن شرط").
    int addCondition(int field = 0, LookupOperator op = LookupOperator::Equal, const QString &value = {});
    void removeCondition(int row);
    int conditionCount() const;
    void clear();
    void setJoin(LookupJoin join);

private:
    QStringList m_captions;
    QComboBox *m_join;
    QVBoxLayout *m_rows;
    QList<QWidget *> m_rowWidgets;
};
