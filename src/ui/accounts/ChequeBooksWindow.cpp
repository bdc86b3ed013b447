/*
 * Keeps a register of cheque books (leaf_book), each a numbered run of leaves for a bank account,
 * optionally with a prefix. The list computes each book's used, spoiled, voided and blank leaves
 * with SQL subqueries. BeforePost checks that the account exists, the numbers, the date, and that
 * the run does not overlap another book of the same account and prefix. When a saved book is
 * edited, it also checks that no used or marked leaf falls outside the new run. It then normalises
 * the row and numbers a new book. MarkLeafClick records a spoiled or voided mark on a leaf of a
 * saved book and refreshes the counts. CanDelete refuses a book that any cheque or mark refers to.
 */
#include "ChequeBooksWindow.h"

#include "accounts/ChequeLeaves.h"
#include "data/DataModule.h"
#include "data/register/RegisterModeTables.h"
#include "desktop/KeyboardLayout.h"
#include "platform/notify/ErrorText.h"
#include "texts/SolarHijri.h"
#include "ui/kit/dialogs/MessDlgs.h"
#include "ui/kit/grid/DataGrid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// How many leaves of the book (leaf_book.book_id) a condition counts.
QString leafCount(const QString &from, const QString &condition)
{
    // The result is a correlated subquery on the listed book, and condition must begin with "
    // and". For example, leafCount("leaf_mark", " and mark = 'spoiled'") gives (select count(*)
    // from leaf_mark where book_id = leaf_book.book_id and mark = 'spoiled').
    return u"(select count(*) from "_qs + from + u" where book_id = leaf_book.book_id"_qs + condition + u')';
}

RegisterDeclaration bookDeclaration()
{
    RegisterDeclaration books;
    books.caption = u"دسته چک"_qs;
    books.table = u"leaf_book"_qs;
    books.keyField = u"book_id"_qs;
    books.list.from = u"leaf_book"_qs;
    books.list.keyField = u"book_id"_qs;
    // A leaf whose cheque was voided counts as voided, as CountLeaves counts it.
    const QString inRange = u" and leaf_no between leaf_book.first_no and leaf_book.last_no"_qs;
    // Cheques are counted only when their leaf lies within the book's run, while marks are counted
    // whatever their leaf number. Example: leaves 1 to 50, with 10 cheques (one of them voided), 2
    // spoiled marks and 1 voided mark. That gives used 9, spoiled 2, voided 2 and blank 50 - 9 - 2
    // - 2 = 37.
    const QString used = leafCount(u"cheque_book"_qs, inRange + u" and coalesce(status, '') <> 'voided'"_qs);
    const QString spoiled = leafCount(u"leaf_mark"_qs, u" and mark = 'spoiled'"_qs);
    const QString voided = u"("_qs + leafCount(u"leaf_mark"_qs, u" and mark = 'voided'"_qs) + u" + "_qs
        + leafCount(u"cheque_book"_qs, inRange + u" and status = 'voided'"_qs) + u')';
    // First (rightmost) to last.
    books.list.columns = {
        GridColumn::text(u"book_id"_qs, u"کد"_qs, 60).aligned(Qt::AlignCenter),
        GridColumn::text(u"account"_qs, u"حساب"_qs, 140)
            .from(u"(select descr from bank_acc where bank_acc = leaf_book.bank_acc)"_qs),
        GridColumn::text(u"acc_no"_qs, u"شماره حساب"_qs, 110)
            .from(u"(select acc_no from bank_acc where bank_acc = leaf_book.bank_acc)"_qs)
            .heldLeftToRight()
            .aligned(Qt::AlignCenter),
        GridColumn::text(u"perfix"_qs, u"پيش کد"_qs, 70).aligned(Qt::AlignCenter),
        GridColumn::text(u"first_no"_qs, u"از شماره"_qs, 90).aligned(Qt::AlignCenter),
        GridColumn::text(u"last_no"_qs, u"تا شماره"_qs, 90).aligned(Qt::AlignCenter),
        GridColumn::date(u"received_date"_qs, u"تاريخ دريافت"_qs, 90),
        GridColumn::text(u"used"_qs, u"مصرف شده"_qs, 70).from(used).aligned(Qt::AlignCenter),
        GridColumn::text(u"spoiled"_qs, u"خراب"_qs, 60).from(spoiled).aligned(Qt::AlignCenter),
        GridColumn::text(u"voided"_qs, u"باطل"_qs, 60).from(voided).aligned(Qt::AlignCenter),
        GridColumn::text(u"blank"_qs, u"سفيد"_qs, 60)
            .from(u"(leaf_book.last_no - leaf_book.first_no + 1 - "_qs + used + u" - "_qs + spoiled + u" - "_qs + voided
                  + u')')
            .aligned(Qt::AlignCenter),
    };
    books.modes = BankRegisterModes();
    books.toolbar = PlainRegisterToolbar();
    books.exportTitle = u"دسته چک ها"_qs;
    books.helpTopic = u"leaf_book"_qs;
    return books;
}

std::optional<qint64> wholeNumber(const QVariant &value)
{
    // The value is read as trimmed text and parsed as an integer. " 12 " gives 12; an empty value,
    // a null value or "12a" gives nullopt.
    bool ok = false;
    const qint64 number = value.toString().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

} // namespace

ChequeBooksWindow::ChequeBooksWindow(QWidget *parent)
    : RegisterWindow(bookDeclaration(), parent)
    , m_account(new QLineEdit(editPage()))
    , m_accountName(new QLabel(editPage()))
    , m_prefix(new QLineEdit(editPage()))
    , m_first(new QLineEdit(editPage()))
    , m_last(new QLineEdit(editPage()))
    , m_received(new QLineEdit(editPage()))
    , m_counts(new QLabel(editPage()))
    , m_leaf(new QLineEdit(editPage()))
    , m_mark(new QComboBox(editPage()))
    , m_reason(new QLineEdit(editPage()))
    , m_markButton(new QPushButton(u"ثبت علامت برگ"_qs, editPage()))
{
    setObjectName(u"frmLeafBook"_qs);
    m_account->setObjectName(u"accountEditor"_qs);
    m_accountName->setObjectName(u"accountLabel"_qs);
    m_prefix->setObjectName(u"prefixEditor"_qs);
    m_prefix->setMaxLength(20);
    m_first->setObjectName(u"firstEditor"_qs);
    m_last->setObjectName(u"lastEditor"_qs);
    m_received->setObjectName(u"receivedEditor"_qs);
    m_counts->setObjectName(u"countsLabel"_qs);
    m_leaf->setObjectName(u"leafEditor"_qs);
    m_mark->setObjectName(u"markBox"_qs);
    m_mark->addItems({u"خراب"_qs, u"باطل"_qs});
    m_reason->setObjectName(u"reasonEditor"_qs);
    m_reason->setMaxLength(200);
    m_markButton->setObjectName(u"markButton"_qs);
    m_markButton->setAutoDefault(false);
    for (QLineEdit *box : {m_account, m_first, m_last, m_leaf}) {
        // The account, first, last and leaf boxes accept only digits from 0 to 999999999 and are
        // shown left to right.
        box->setValidator(new QIntValidator(0, 999999999, box));
        box->setLayoutDirection(Qt::LeftToRight);
    }
    // The prefix and the reason are Persian, the numbers are not.
    for (QLineEdit *box : {m_account, m_prefix, m_first, m_last, m_received, m_leaf, m_reason})
        FollowKeyboard(box, box == m_prefix || box == m_reason);
    // Every change to the account code looks up its name again and refreshes the counts line.
    connect(m_account, &QLineEdit::textChanged, this, [this] { RefreshAccount(); });
    connect(m_markButton, &QPushButton::clicked, this, &ChequeBooksWindow::MarkLeafClick);

    auto *layout = new QGridLayout(editPage());
    layout->setContentsMargins(24, 24, 24, 24);
    addEditorRow(layout, 0, u"کد حساب :"_qs, m_account, true);
    layout->addWidget(m_accountName, 0, 3);
    addEditorRow(layout, 1, u"پيش کد :"_qs, m_prefix, false);
    addEditorRow(layout, 2, u"از شماره :"_qs, m_first, true);
    addEditorRow(layout, 3, u"تا شماره :"_qs, m_last, true);
    addEditorRow(layout, 4, u"تاريخ دريافت :"_qs, m_received, false);
    layout->addWidget(m_counts, 5, 1, 1, 3);

    auto *marking = new QGroupBox(u"علامت زدن برگ سفيد اين دسته"_qs, editPage());
    auto *markLayout = new QHBoxLayout(marking);
    markLayout->addWidget(new QLabel(u"شماره برگ :"_qs, marking));
    markLayout->addWidget(m_leaf);
    markLayout->addWidget(m_mark);
    markLayout->addWidget(new QLabel(u"علت :"_qs, marking));
    markLayout->addWidget(m_reason, 1);
    markLayout->addWidget(m_markButton);
    layout->addWidget(marking, 6, 0, 1, 4);
    layout->setColumnMinimumWidth(1, 220);
    layout->setColumnStretch(4, 1);
    layout->setRowStretch(7, 1);

    // The editors are bound to leaf_book's columns; the received date goes through the date
    // binding.
    bindText(m_account, u"bank_acc"_qs);
    bindText(m_prefix, u"perfix"_qs);
    bindText(m_first, u"first_no"_qs);
    bindText(m_last, u"last_no"_qs);
    bindDate(m_received, u"received_date"_qs);
}

QWidget *ChequeBooksWindow::firstEditor() const
{
    return m_account;
}

void ChequeBooksWindow::RefreshAccount()
{
    const QString code = m_account->text().trimmed();
    QString name;
    if (!code.isEmpty()) {
        // The left join still shows the account's description when its bank code matches no bank.
        // An empty code clears the name without querying.
        name = DM->SelectValue(u"select a.descr || ' - ' || coalesce(b.bank_name, '') from bank_acc a "
                               u"left join bank b on b.bank_code = a.bank_code where a.bank_acc = :a"_qs,
                               {{u":a"_qs, code}})
                   .toString();
    }
    m_accountName->setText(name);
    refreshCounts();
}

void ChequeBooksWindow::refreshCounts()
{
    const QVariant book = row().value(u"book_id"_qs);
    // Counts are shown only while a saved book is open for editing. A new or unnumbered row has
    // nothing to count yet.
    if (!isEditingRow() || row().inserting || book.isNull()) {
        m_counts->clear();
        return;
    }
    const LeafCounts counts = CountLeaves(DM->Connection(), book.toLongLong());
    m_counts->setText(QStringLiteral("مصرف شده %1 ، خراب %2 ، باطل %3 ، سفيد %4")
                          .arg(counts.used)
                          .arg(counts.spoiled)
                          .arg(counts.voided)
                          .arg(counts.blank));
}

bool ChequeBooksWindow::BeforePost(RegisterRow &row)
{
    // The checks run in order and stop at the first refusal, which puts focus on the editor at
    // fault. The account must parse as a number and exist in bank_acc.
    const std::optional<qint64> account = wholeNumber(row.value(u"bank_acc"_qs));
    if (!account
        || DM->SelectValue(u"select count(*) from bank_acc where bank_acc = :a"_qs, {{u":a"_qs, *account}}).toInt()
            == 0)
        return refuseSave(u"کد حساب را از حساب هاي بانکي وارد کنيد"_qs, m_account);
    const std::optional<qint64> first = wholeNumber(row.value(u"first_no"_qs));
    if (!first || *first <= 0)
        return refuseSave(u"شماره نخستين برگ را وارد کنيد"_qs, m_first);
    const std::optional<qint64> last = wholeNumber(row.value(u"last_no"_qs));
    // The last number may equal the first; for example, first 101 and last 150 make a book of 50
    // leaves.
    if (!last || *last < *first)
        return refuseSave(u"شماره آخرين برگ بايد از شماره نخستين برگ کمتر نباشد"_qs, m_last);
    const QString received = row.value(u"received_date"_qs).toString();
    // An empty date passes and is stored as null.
    if (!received.isEmpty() && !SolarHijri::IsShamsiDate(received))
        return refuseSave(u"تاريخ دريافت را درست و کامل وارد کنيد"_qs, m_received);
    const QString prefix = row.value(u"perfix"_qs).toString().trimmed();
    // New books are numbered from 1, so -1 excludes no existing book from the overlap query below.
    const QVariant self = row.inserting ? QVariant(-1) : row.value(u"book_id"_qs);

    // Two runs overlap when each one starts no later than the other ends. An existing book 1–50
    // and a new 40–80 overlap, because 1 ≤ 80 and 50 ≥ 40. Because prefixes are trimmed, stored as
    // null when empty and compared through coalesce, a null prefix and an empty one count as the
    // same.
    const QVariant overlapping = DM->SelectValue(
        u"select book_id from leaf_book where bank_acc = :a and coalesce(perfix, '') = :p and book_id <> :self "
        u"and first_no <= :last and last_no >= :first limit 1"_qs,
        {{u":a"_qs, *account}, {u":p"_qs, prefix}, {u":self"_qs, self}, {u":first"_qs, *first}, {u":last"_qs, *last}});
    if (!overlapping.isNull())
        return refuseSave(
            QStringLiteral("برگ هاي اين دسته با دسته چک %1 همين حساب و پيش کد يکي مي شوند").arg(overlapping.toString()),
            m_first);
    // Only an edit to a saved book can strand leaves. For example, shrinking a book of 1–50 that
    // has a cheque on leaf 45 to 1–40 is refused.
    if (!row.inserting) {
        const QVariantMap bound{{u":self"_qs, self}, {u":first"_qs, *first}, {u":last"_qs, *last}};
        const int outside =
            DM->SelectValue(u"select (select count(*) from cheque_book "
                            u"        where book_id = :self and leaf_no not between :first and :last) "
                            u"     + (select count(*) from leaf_mark "
                            u"        where book_id = :self and leaf_no not between :first and :last)"_qs,
                            bound)
                .toInt();
        if (outside > 0)
            return refuseSave(u"برگ هاي به کار رفته يا علامت خورده اين دسته بيرون از اين شماره ها مي مانند"_qs,
                              m_first);
    }

    // The checked values are written back as numbers, and the prefix and the date are written as
    // null when empty.
    row.setValue(u"bank_acc"_qs, *account);
    row.setValue(u"perfix"_qs, prefix.isEmpty() ? QVariant() : QVariant(prefix));
    row.setValue(u"first_no"_qs, *first);
    row.setValue(u"last_no"_qs, *last);
    row.setValue(u"received_date"_qs, received.isEmpty() ? QVariant() : QVariant(received));
    if (row.inserting) {
        // A new book takes the greatest existing id plus one, or 1 when the table is empty.
        const QVariant greatest = DM->SelectValue(u"select max(book_id) from leaf_book"_qs);
        row.setValue(u"book_id"_qs, greatest.isNull() ? 1 : greatest.toLongLong() + 1);
    }
    return true;
}

void ChequeBooksWindow::MarkLeafClick()
{
    // A mark needs a book id, which only a saved book open for editing has.
    if (!isEditingRow() || row().inserting) {
        ShowMsg(u"براي علامت زدن برگ، دسته چک ثبت شده را با «ويرايش» باز کنيد"_qs);
        return;
    }
    const std::optional<qint64> leaf = wholeNumber(m_leaf->text());
    if (!leaf) {
        ShowMsg(u"شماره برگ را وارد کنيد"_qs);
        m_leaf->setFocus();
        return;
    }
    try {
        // The first entry of the mark box means spoiled, and the other means voided. The mark is
        // dated today and carries the current user. On a refusal the leaf and reason stay in their
        // boxes to be corrected.
        MarkLeaf(DM->Connection(), row().value(u"book_id"_qs).toLongLong(), *leaf,
                 m_mark->currentIndex() == 0 ? LeafMark::Spoiled : LeafMark::Voided, m_reason->text().trimmed(),
                 SolarHijri::TodayShamsi(), DM->CurrentUser());
    } catch (const std::exception &error) {
        ShowMsg(ErrorText(error));
        return;
    }
    m_leaf->clear();
    m_reason->clear();
    refreshCounts();
    // The list's counts change with the mark, whatever becomes of the row.
    refreshList();
}

bool ChequeBooksWindow::CanDelete(const QVariantMap &current)
{
    // Any cheque or mark that refers to the book blocks its deletion, whatever its leaf number.
    const QVariantMap bound{{u":b"_qs, current.value(u"book_id"_qs)}};
    const int cheques = DM->SelectValue(u"select count(*) from cheque_book where book_id = :b"_qs, bound).toInt();
    const int marks = DM->SelectValue(u"select count(*) from leaf_mark where book_id = :b"_qs, bound).toInt();
    if (cheques == 0 && marks == 0)
        return true;
    ShowMsg(u"برگ هاي اين دسته چک به کار رفته يا علامت خورده اند ، قابل حذف نمي باشد"_qs);
    return false;
}

QString ChequeBooksWindow::DeleteQuestion(const QVariantMap &current) const
{
    return u"دسته چک با کد "_qs + current.value(u"book_id"_qs).toString() + u" حذف خواهد شد ، آيا مطمئن هستيد؟ "_qs;
}
