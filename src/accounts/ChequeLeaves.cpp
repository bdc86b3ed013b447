/*
 * Tracks which leaves of a cheque book are free: a leaf is taken when a cheque_book row or a
 * leaf_mark row names its book and number. NextBlankLeaf finds the smallest free leaf, and
 * OfferNextLeaf walks an account's books through it. LeafOfCheque checks a typed number against
 * the books, the marks and the other cheques before a cheque takes it. CountLeaves tallies a book,
 * and MarkLeaf writes leaf_mark after checks of its own. NextBlankLeaf, CountLeaves and MarkLeaf
 * start from readBook, so an unknown book id ends in LeafError.
 */
#include "ChequeLeaves.h"

#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "platform/notify/BidiText.h"

namespace {

// A leaf_book row: the prefix and the inclusive range of serial numbers.
struct Book
{
    QString prefix;
    qint64 first = 0;
    qint64 last = 0;
};

Book readBook(SqlDatabase &database, qint64 bookId)
{
    SqlQuery query(database);
    query.prepare(u"select perfix, first_no, last_no from leaf_book where book_id = :book"_qs);
    query.bindValue(u":book"_qs, bookId);
    // No row means no such book, and NextBlankLeaf, CountLeaves and MarkLeaf rely on this throw to
    // refuse it.
    if (!query.next())
        throw LeafError(QStringLiteral("دسته چک شماره %1 ثبت نشده است.").arg(bookId));
    return {query.value(0).toString(), query.value(1).toLongLong(), query.value(2).toLongLong()};
}

// Runs a statement that yields one count, bound to :book, and gives 0 when it yields no row.
qint64 count(SqlDatabase &database, const QString &sql, qint64 bookId)
{
    SqlQuery query(database);
    query.prepare(sql);
    query.bindValue(u":book"_qs, bookId);
    return query.next() ? query.value(0).toLongLong() : 0;
}

// The mark of a leaf ("spoiled", "voided"), or nothing.
std::optional<QString> markOf(SqlDatabase &database, qint64 bookId, qint64 leaf)
{
    SqlQuery query(database);
    query.prepare(u"select mark from leaf_mark where book_id = :book and leaf_no = :leaf"_qs);
    query.bindValue(u":book"_qs, bookId);
    query.bindValue(u":leaf"_qs, leaf);
    return query.next() ? std::optional(query.value(0).toString()) : std::nullopt;
}

// The register number of a cheque other than `except` on the leaf, or nothing.
std::optional<QString> chequeOn(SqlDatabase &database, qint64 bookId, qint64 leaf, const QString &except = {})
{
    SqlQuery query(database);
    query.prepare(u"select id from cheque_book where book_id = :book and leaf_no = :leaf and id <> :except"_qs);
    query.bindValue(u":book"_qs, bookId);
    query.bindValue(u":leaf"_qs, leaf);
    query.bindValue(u":except"_qs, except);
    return query.next() ? std::optional(query.value(0).toString()) : std::nullopt;
}

// The leaf as messages show it: prefix/number, or the bare number when the book has no prefix,
// passed through Isolated.
QString leafName(const Book &book, qint64 number)
{
    return Isolated(book.prefix.isEmpty() ? QString::number(number) : book.prefix + u'/' + QString::number(number));
}

} // namespace

std::optional<qint64> NextBlankLeaf(SqlDatabase &database, qint64 bookId)
{
    const Book book = readBook(database, bookId);
    // The first leaf, or the one after a taken leaf, that is itself not taken.
    SqlQuery query(database);
    // The smallest blank leaf is either the book's first or the one right after a taken leaf, so
    // only those are tried. The candidates are first - 1 and each taken number; each plus one must
    // lie in the range and be untaken. With first 1, last 25 and leaves 1, 2 and 5 taken, the
    // tries are 1, 2, 3 and 6, and the answer is 3.
    query.prepare(u"with taken(n) as (select leaf_no from cheque_book where book_id = :book "
                  u"                  union select leaf_no from leaf_mark where book_id = :book) "
                  u"select min(n + 1) from (select :first - 1 as n union select n from taken) as candidate "
                  u"where n + 1 between :first and :last and n + 1 not in (select n from taken)"_qs);
    query.bindValue(u":book"_qs, bookId);
    query.bindValue(u":first"_qs, book.first);
    query.bindValue(u":last"_qs, book.last);
    // With no candidate left, min gives null, which means every leaf in the range is taken.
    if (!query.next() || query.value(0).isNull())
        return std::nullopt;
    return query.value(0).toLongLong();
}

LeafOffer OfferNextLeaf(SqlDatabase &database, qint64 account)
{
    SqlQuery books(database);
    // A book without received_date sorts as an empty text, before every dated one.
    books.prepare(u"select book_id, perfix from leaf_book where bank_acc = :account "
                  u"order by coalesce(received_date, ''), book_id"_qs);
    books.bindValue(u":account"_qs, account);
    // Tells an account with no book from one whose books are finished, for the message after the
    // loop.
    bool any = false;
    while (books.next()) {
        any = true;
        const qint64 bookId = books.value(0).toLongLong();
        if (const std::optional<qint64> leaf = NextBlankLeaf(database, bookId))
            return {bookId, books.value(1).toString(), *leaf};
    }
    if (!any)
        throw LeafError(u"براي اين حساب دسته چکي ثبت نشده است."_qs);
    throw LeafError(u"برگ هاي همه دسته چک هاي اين حساب تمام شده است؛ دسته چک تازه را ثبت کنيد."_qs);
}

std::optional<LeafOffer> LeafOfCheque(SqlDatabase &database, qint64 account, const QString &prefix,
                                      const QString &number, const QString &chequeId)
{
    // A number with anything other than digits after trimming is no leaf, so the cheque is left
    // without one rather than refused.
    bool whole = false;
    const qint64 leaf = number.trimmed().toLongLong(&whole);
    if (!whole)
        return std::nullopt;
    SqlQuery query(database);
    query.prepare(u"select book_id, perfix, first_no, last_no from leaf_book where bank_acc = :account "
                  u"and coalesce(perfix, '') = :prefix and :leaf between first_no and last_no order by book_id"_qs);
    query.bindValue(u":account"_qs, account);
    query.bindValue(u":prefix"_qs, prefix.trimmed());
    query.bindValue(u":leaf"_qs, leaf);
    if (!query.next())
        return std::nullopt;
    const LeafOffer found{query.value(0).toLongLong(), query.value(1).toString(), leaf};
    const Book book{found.prefix, query.value(2).toLongLong(), query.value(3).toLongLong()};
    if (const std::optional<QString> mark = markOf(database, found.bookId, leaf)) {
        throw LeafError(QStringLiteral("برگ %1 از دسته چک %2 %3 است و براي چک به کار نمي رود.")
                            .arg(leafName(book, leaf))
                            .arg(found.bookId)
                            .arg(*mark == u"spoiled" ? u"خراب"_qs : u"باطل"_qs));
    }
    // The cheque's own id is excluded so that saving an existing cheque again does not find its
    // own leaf taken.
    if (const std::optional<QString> other = chequeOn(database, found.bookId, leaf, chequeId)) {
        throw LeafError(QStringLiteral("برگ %1 از دسته چک %2 براي چک شماره %3 به کار رفته است.")
                            .arg(leafName(book, leaf))
                            .arg(found.bookId)
                            .arg(Isolated(*other)));
    }
    return found;
}

LeafCounts CountLeaves(SqlDatabase &database, qint64 bookId)
{
    const Book book = readBook(database, bookId);
    LeafCounts counts;
    const QString cheques = u"select count(*) from cheque_book b join leaf_book k on k.book_id = b.book_id "
                            u"where b.book_id = :book and b.leaf_no between k.first_no and k.last_no "_qs;
    // Only cheques whose number lies within the book's range count; a voided cheque is counted
    // under voided below instead.
    counts.used = count(database, cheques + u"and coalesce(b.status, '') <> 'voided'"_qs, bookId);
    counts.spoiled =
        count(database, u"select count(*) from leaf_mark where book_id = :book and mark = 'spoiled'"_qs, bookId);
    counts.voided =
        count(database, u"select count(*) from leaf_mark where book_id = :book and mark = 'voided'"_qs, bookId)
        + count(database, cheques + u"and b.status = 'voided'"_qs, bookId);
    // Blank is what remains of the range: a book numbered 1 to 50 with 10 used, 2 spoiled and 3
    // voided has 35 blank.
    counts.blank = book.last - book.first + 1 - counts.used - counts.spoiled - counts.voided;
    return counts;
}

void MarkLeaf(SqlDatabase &database, qint64 bookId, qint64 number, LeafMark mark, const QString &reason,
              const QString &date, const QString &user)
{
    const Book book = readBook(database, bookId);
    if (number < book.first || number > book.last)
        throw LeafError(QStringLiteral("برگ %1 در اين دسته چک نيست (%2 تا %3).")
                            .arg(leafName(book, number))
                            .arg(book.first)
                            .arg(book.last));
    // The checks run range, then cheque, then mark, so each refusal names the first reason met.
    if (chequeOn(database, bookId, number))
        throw LeafError(QStringLiteral("برگ %1 براي چکي به کار رفته است؛ چک را در دفتر چک هاي صادره باطل کنيد.")
                            .arg(leafName(book, number)));
    if (markOf(database, bookId, number))
        throw LeafError(QStringLiteral("برگ %1 پيش از اين علامت خورده است.").arg(leafName(book, number)));
    SqlQuery query(database);
    query.prepare(u"insert into leaf_mark (book_id, leaf_no, mark, reason, mark_date, mark_user) "
                  u"values (:book, :leaf, :mark, :reason, :date, :user)"_qs);
    query.bindValue(u":book"_qs, bookId);
    query.bindValue(u":leaf"_qs, number);
    query.bindValue(u":mark"_qs, mark == LeafMark::Spoiled ? u"spoiled"_qs : u"voided"_qs);
    // An empty reason is stored as null.
    query.bindValue(u":reason"_qs, reason.isEmpty() ? QVariant() : QVariant(reason));
    query.bindValue(u":date"_qs, date);
    query.bindValue(u":user"_qs, user);
    query.exec();
}
