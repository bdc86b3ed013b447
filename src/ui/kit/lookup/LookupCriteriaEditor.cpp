/*
 * Builds the advanced-search criteria editor. On top are a join combo and an add button; below is
 * one row widget per condition, each with a column combo, an operator combo, a value edit and a
 * remove button. m_rowWidgets is the only record of the rows and keeps them in screen order.
 * criteria() reads each row back by the child object names that addCondition sets, so those names
 * and the combos' item data must stay in step.
 */
#include "LookupCriteriaEditor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton *plainButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    // Enter in the lookup window selects a row; these buttons never take it.
    button->setAutoDefault(false);
    return button;
}

} // namespace

LookupCriteriaEditor::LookupCriteriaEditor(QWidget *parent)
    : QWidget(parent)
    , m_join(new QComboBox(this))
    , m_rows(new QVBoxLayout)
{
    setObjectName(u"cxDBFilterControl1"_qs);
    m_join->setObjectName(u"cmbJoin"_qs);
    // The item data holds the LookupJoin value; setJoin looks it up and criteria() casts it back.
    m_join->addItem(u"همه شرط‌ها برقرار باشد (و)"_qs, int(LookupJoin::And));
    m_join->addItem(u"يکي از شرط‌ها برقرار باشد (يا)"_qs, int(LookupJoin::Or));

    auto *add = plainButton(u"افزودن شرط"_qs, this);
    add->setObjectName(u"btnAddCondition"_qs);
    connect(add, &QPushButton::clicked, this, [this] { addCondition(); });

    auto *top = new QHBoxLayout;
    top->addWidget(m_join);
    top->addWidget(add);
    top->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addLayout(m_rows);
}

void LookupCriteriaEditor::setColumns(const QStringList &captions)
{
    // Every row is dropped first, because a row's column combo was filled from the old captions
    // and its data indexes them.
    clear();
    m_captions = captions;
}

int LookupCriteriaEditor::addCondition(int field, LookupOperator op, const QString &value)
{
    auto *row = new QWidget(this);
    row->setObjectName(u"condition"_qs);
    auto *column = new QComboBox(row);
    column->setObjectName(u"cmbColumn"_qs);
    // The item data is the caption's position, and criteria() returns it as the condition's field.
    for (int i = 0; i < m_captions.size(); ++i)
        column->addItem(m_captions[i], i);
    // A field past the captions falls back to the last column: with three captions, field 7
    // selects index 2, and a negative field selects index 0.
    column->setCurrentIndex(std::clamp(field, 0, int(m_captions.size()) - 1));
    auto *operation = new QComboBox(row);
    operation->setObjectName(u"cmbOperator"_qs);
    for (LookupOperator each : LookupOperators())
        operation->addItem(LookupOperatorText(each), int(each));
    // The operator combo's item data is the LookupOperator value, read back both by valueShown and
    // by criteria().
    operation->setCurrentIndex(operation->findData(int(op)));
    auto *edit = new QLineEdit(value, row);
    edit->setObjectName(u"edtValue"_qs);
    auto *remove = plainButton(u"حذف"_qs, row);
    remove->setObjectName(u"btnRemoveCondition"_qs);
    // No value to type for "is empty".
    const auto valueShown = [edit, operation] {
        // Runs once at creation and again at each operator change, so a row added with "is empty"
        // starts with its value box disabled.
        edit->setEnabled(LookupOperator(operation->currentData().toInt()) != LookupOperator::IsEmpty);
    };
    connect(operation, &QComboBox::currentIndexChanged, edit, valueShown);
    valueShown();
    // The row's position is looked up at click time, because removing earlier rows shifts every
    // later index.
    connect(remove, &QPushButton::clicked, this, [this, row] { removeCondition(int(m_rowWidgets.indexOf(row))); });

    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(column, 2);
    layout->addWidget(operation, 1);
    layout->addWidget(edit, 3);
    layout->addWidget(remove);
    m_rows->addWidget(row);
    m_rowWidgets.append(row);
    return int(m_rowWidgets.size()) - 1;
}

void LookupCriteriaEditor::removeCondition(int row)
{
    if (row < 0 || row >= m_rowWidgets.size())
        return;
    QWidget *widget = m_rowWidgets.takeAt(row);
    // Hidden at once so the layout closes the gap; deleted later because the click on this row's
    // own remove button may still be in progress.
    widget->hide();
    widget->deleteLater();
}

int LookupCriteriaEditor::conditionCount() const
{
    return int(m_rowWidgets.size());
}

void LookupCriteriaEditor::clear()
{
    // Always removes index 0 until the list is empty, so each remaining row moves up in turn.
    while (!m_rowWidgets.isEmpty())
        removeCondition(0);
}

void LookupCriteriaEditor::setJoin(LookupJoin join)
{
    m_join->setCurrentIndex(m_join->findData(int(join)));
}

LookupCriteria LookupCriteriaEditor::criteria() const
{
    LookupCriteria result;
    result.join = LookupJoin(m_join->currentData().toInt());
    for (QWidget *row : m_rowWidgets) {
        LookupCondition condition;
        condition.field = row->findChild<QComboBox *>(u"cmbColumn"_qs)->currentData().toInt();
        condition.op = LookupOperator(row->findChild<QComboBox *>(u"cmbOperator"_qs)->currentData().toInt());
        condition.value = row->findChild<QLineEdit *>(u"edtValue"_qs)->text();
        result.conditions.append(condition);
    }
    return result;
}
