/*
 * Maps a cheque_def row to and from ChequeDef, names the eight printed items, and refuses layouts
 * that cannot be printed. ChequeItems is the single table from item kind to column prefix,
 * designer box and template box. ColumnNames, toRecord, fromRecord and ValidateLayout all walk
 * that table, so the columns of every item stay in step. NewRow and ApplyDefaultItemLayout give a
 * new layout its values. ValidateLayout throws ChequeLayoutError through refuseLayout with a
 * message that names the item, the column, the value and the rule.
 */
#include "ChequeDef.h"

#include "ChequeError.h"
#include "DesignerMetrics.h"
#include "ItemFont.h"

#include "platform/notify/BidiText.h"

#include <cmath>

namespace {

// The order here is the order of each item's geometry columns in ColumnNames.
const QString kGeometrySuffixes[] = {u"_left"_qs, u"_top"_qs, u"_width"_qs, u"_height"_qs};

// A null QString becomes a null QVariant, which is written back as SQL NULL. An empty but non-null
// text stays an empty text.
QVariant textValue(const QString &text)
{
    return text.isNull() ? QVariant() : QVariant(text);
}

QString textOf(const QVariantMap &record, const QString &column)
{
    const QVariant value = record.value(column);
    // A null column stays a null QString, keeping it apart from an empty text.
    return value.isNull() ? QString() : value.toString();
}

double numberOf(const QVariantMap &record, const QString &column)
{
    // A null or non-numeric value converts to 0.
    return record.value(column).toDouble();
}

bool flagOf(const QVariantMap &record, const QString &column, bool whenNull)
{
    const QVariant value = record.value(column);
    // Only the value 1 reads as set: 2 or -1 reads as false. A null column gives `whenNull`, which
    // every caller in this file passes as false.
    return value.isNull() ? whenNull : value.toLongLong() == 1;
}

} // namespace

const std::array<ChequeItemNames, kChequeItemCount> &ChequeItems()
{
    // The entries must stay in the enum's order, because ChequeItemNamesOf and the composer index
    // by the kind's number. The views point at string literals, which live for the whole program.
    static const std::array<ChequeItemNames, kChequeItemCount> items = {{
        {ChequeItemKind::Date, u"date", u"DateNum", u"date_num"},
        {ChequeItemKind::Date2, u"date2", u"DateStr", u"date_farsi"},
        {ChequeItemKind::Payee, u"vajh", u"Vajh", u"vajh"},
        {ChequeItemKind::AmountWords, u"mablag", u"AmtStr", u"amount_farsi"},
        {ChequeItemKind::AmountDigits, u"mablag2", u"AmtNum", u"amount"},
        {ChequeItemKind::Slashes, u"havale", u"Havale", u"havale"},
        {ChequeItemKind::PerforationAmount, u"perfraj", u"Perfraj", u"perfraj"},
        {ChequeItemKind::NoErasureSentence, u"ghalam", u"GhalamKhord", u"ghalam"},
    }};
    return items;
}

const ChequeItemNames &ChequeItemNamesOf(ChequeItemKind kind)
{
    return ChequeItems()[std::size_t(kind)];
}

ChequeDef ChequeDef::NewRow(const QString &addUser, const QString &addDate)
{
    ChequeDef row;
    row.image_file = kBlankChequePicture;
    row.active = true;
    row.paper_type = u"A4"_qs;
    // A new layout is A4 landscape, which isCustomPaper and isLandscape read as such.
    row.paper_orientation = u"l"_qs;
    row.toman = false;
    row.vajh_end = u"***/"_qs;
    row.mablag_end = u"تمام/****"_qs;
    row.mablag2_end = u"***/"_qs;
    row.perfraj_end = u" RLS"_qs;
    row.perfraj_visible = false;
    row.havale_visible = true;
    row.ghalam_visible = false;
    row.add_user = addUser;
    row.add_date = addDate;
    return row;
}

void ChequeDef::ApplyDefaultItemLayout()
{
    // The width must be set before this call. A width that rounds to 180 gives long items 160 mm
    // wide, while the width of 0 that NewRow leaves gives -20, which ValidateLayout refuses.
    const double longWidth = DesignerMetrics::nearest(width) - 20;
    struct Default
    {
        ChequeItemKind kind;
        double top, left, width, height;
        const char16_t *font;
        qint64 backcolor;
    };
    // The list is not in enum order. Each default lands in its place through item(d.kind), and the
    // tops step by 6 mm, from 5 to 47.
    const Default defaults[] = {
        {ChequeItemKind::Date, 5, 10, 25, 5, u"Tahoma,8,y,R,536870911", ChequeColor::kNoColor},
        {ChequeItemKind::Date2, 11, 10, 60, 5, u"Tahoma,8,y,R,536870911", ChequeColor::kNoColor},
        {ChequeItemKind::AmountWords, 17, 10, longWidth, 5, u"Tahoma,8,y,R,16777215", 5987163},
        {ChequeItemKind::Payee, 23, 10, longWidth, 5, u"Tahoma,8,y,R,536870911", ChequeColor::kNoColor},
        {ChequeItemKind::AmountDigits, 29, 10, 60, 5, u"Tahoma,8,y,L,16777215", 5987163},
        {ChequeItemKind::PerforationAmount, 35, 10, 60, 5, u"Tahoma,8,y,L,16777215", 5987163},
        {ChequeItemKind::Slashes, 41, 10, 10, 4, u"Tahoma,8,y,R,0", 2434341},
        {ChequeItemKind::NoErasureSentence, 47, 10, 55, 4, u"Tahoma,8,y,R,0", ChequeColor::kNoColor},
    };
    // The whole item is replaced, including its fill and its font text.
    for (const Default &d : defaults)
        item(d.kind) = ChequeItem{d.left, d.top, d.width, d.height, d.backcolor, QString::fromUtf16(d.font)};
}

const QStringList &ChequeDef::ColumnNames()
{
    // The list is built once, on first use. It holds 10 leading columns, 6 per item (48 in all)
    // and 15 trailing columns: 73 names.
    static const QStringList names = [] {
        QStringList list = {u"id"_qs,     u"bank_code"_qs,  u"descr"_qs,
                            u"width"_qs,  u"height"_qs,     u"image_file"_qs,
                            u"active"_qs, u"paper_type"_qs, u"paper_orientation"_qs,
                            u"toman"_qs};
        for (const ChequeItemNames &names : ChequeItems()) {
            const QString prefix = names.prefix.toString();
            for (const QString &suffix : kGeometrySuffixes)
                list.append(prefix + suffix);
            list.append(prefix + u"_backcolor"_qs);
            list.append(prefix + u"_font"_qs);
        }
        list +=
            {u"date2_summary"_qs,  u"date2_roz"_qs,   u"date2_mah"_qs,   u"date2_sal"_qs,       u"vajh_end"_qs,
             u"mablag_end"_qs,     u"mablag2_end"_qs, u"perfraj_end"_qs, u"perfraj_visible"_qs, u"havale_visible"_qs,
             u"ghalam_visible"_qs, u"add_user"_qs,    u"add_date"_qs,    u"chg_user"_qs,        u"chg_date"_qs};
        return list;
    }();
    return names;
}

QVariantMap ChequeDef::toRecord() const
{
    // Flags are stored as the integers 1 and 0, matching what flagOf reads back as set.
    const auto flag = [](bool on) { return QVariant(on ? 1 : 0); };
    QVariantMap r;
    r[u"id"_qs] = id;
    r[u"bank_code"_qs] = bank_code;
    r[u"descr"_qs] = textValue(descr);
    r[u"width"_qs] = width;
    r[u"height"_qs] = height;
    r[u"image_file"_qs] = textValue(image_file);
    r[u"active"_qs] = flag(active);
    r[u"paper_type"_qs] = textValue(paper_type);
    r[u"paper_orientation"_qs] = textValue(paper_orientation);
    r[u"toman"_qs] = flag(toman);
    for (const ChequeItemNames &names : ChequeItems()) {
        const QString prefix = names.prefix.toString();
        const ChequeItem &box = item(names.kind);
        r[prefix + u"_left"_qs] = box.left;
        r[prefix + u"_top"_qs] = box.top;
        r[prefix + u"_width"_qs] = box.width;
        r[prefix + u"_height"_qs] = box.height;
        // The colour is always written as a number, kNoColor included, never as null.
        r[prefix + u"_backcolor"_qs] = box.backcolor;
        r[prefix + u"_font"_qs] = textValue(box.font);
    }
    r[u"date2_summary"_qs] = flag(date2_summary);
    r[u"date2_roz"_qs] = flag(date2_roz);
    r[u"date2_mah"_qs] = flag(date2_mah);
    r[u"date2_sal"_qs] = flag(date2_sal);
    r[u"vajh_end"_qs] = textValue(vajh_end);
    r[u"mablag_end"_qs] = textValue(mablag_end);
    r[u"mablag2_end"_qs] = textValue(mablag2_end);
    r[u"perfraj_end"_qs] = textValue(perfraj_end);
    r[u"perfraj_visible"_qs] = flag(perfraj_visible);
    r[u"havale_visible"_qs] = flag(havale_visible);
    r[u"ghalam_visible"_qs] = flag(ghalam_visible);
    r[u"add_user"_qs] = textValue(add_user);
    r[u"add_date"_qs] = textValue(add_date);
    r[u"chg_user"_qs] = textValue(chg_user);
    r[u"chg_date"_qs] = textValue(chg_date);
    return r;
}

ChequeDef ChequeDef::fromRecord(const QVariantMap &record)
{
    ChequeDef row;
    // A null or missing id or bank_code reads as 0.
    row.id = record.value(u"id"_qs).toInt();
    row.bank_code = record.value(u"bank_code"_qs).toInt();
    row.descr = textOf(record, u"descr"_qs);
    row.width = numberOf(record, u"width"_qs);
    row.height = numberOf(record, u"height"_qs);
    row.image_file = textOf(record, u"image_file"_qs);
    row.active = flagOf(record, u"active"_qs, false);
    row.paper_type = textOf(record, u"paper_type"_qs);
    row.paper_orientation = textOf(record, u"paper_orientation"_qs);
    row.toman = flagOf(record, u"toman"_qs, false);
    for (const ChequeItemNames &names : ChequeItems()) {
        const QString prefix = names.prefix.toString();
        ChequeItem &box = row.item(names.kind);
        box.left = numberOf(record, prefix + u"_left"_qs);
        box.top = numberOf(record, prefix + u"_top"_qs);
        box.width = numberOf(record, prefix + u"_width"_qs);
        box.height = numberOf(record, prefix + u"_height"_qs);
        const QVariant color = record.value(prefix + u"_backcolor"_qs);
        // A null colour reads as kNoColor. Any other stored number is kept as it is, even outside
        // 0..0xFFFFFF, where toQColor treats it as no colour.
        box.backcolor = color.isNull() ? ChequeColor::kNoColor : color.toLongLong();
        box.font = textOf(record, prefix + u"_font"_qs);
    }
    row.date2_summary = flagOf(record, u"date2_summary"_qs, false);
    row.date2_roz = flagOf(record, u"date2_roz"_qs, false);
    row.date2_mah = flagOf(record, u"date2_mah"_qs, false);
    row.date2_sal = flagOf(record, u"date2_sal"_qs, false);
    row.vajh_end = textOf(record, u"vajh_end"_qs);
    row.mablag_end = textOf(record, u"mablag_end"_qs);
    row.mablag2_end = textOf(record, u"mablag2_end"_qs);
    row.perfraj_end = textOf(record, u"perfraj_end"_qs);
    row.perfraj_visible = flagOf(record, u"perfraj_visible"_qs, false);
    row.havale_visible = flagOf(record, u"havale_visible"_qs, false);
    row.ghalam_visible = flagOf(record, u"ghalam_visible"_qs, false);
    row.add_user = textOf(record, u"add_user"_qs);
    row.add_date = textOf(record, u"add_date"_qs);
    row.chg_user = textOf(record, u"chg_user"_qs);
    row.chg_date = textOf(record, u"chg_date"_qs);
    return row;
}

// A kind outside the enumerators gets an empty caption.
QString ChequeItemCaption(ChequeItemKind kind)
{
    switch (kind) {
    case ChequeItemKind::Date:
        return QStringLiteral("تاريخ به عدد");
    case ChequeItemKind::Date2:
        return QStringLiteral("تاريخ به حروف");
    case ChequeItemKind::Payee:
        return QStringLiteral("در وجه");
    case ChequeItemKind::AmountWords:
        return QStringLiteral("مبلغ به حروف");
    case ChequeItemKind::AmountDigits:
        return QStringLiteral("مبلغ به عدد");
    case ChequeItemKind::Slashes:
        return QStringLiteral("حواله کرد");
    case ChequeItemKind::PerforationAmount:
        return QStringLiteral("پرفراژ");
    case ChequeItemKind::NoErasureSentence:
        return QStringLiteral("فاقد قلم خوردگي");
    }
    return {};
}

namespace {

[[noreturn]] void refuseLayout(const QString &what, const QString &column, const QString &value, const QString &rule)
{
    // The column and the value are passed through Isolated before they go into the message.
    throw ChequeLayoutError(QStringLiteral("اين نوع چک چاپ نمي‌شود: %1 (%2) %3 است؛ %4")
                                .arg(what, Isolated(column), Isolated(value), rule));
}

QString millimetres(double value)
{
    // QString::number uses its default format, so 12.5 shows as "12.5".
    return QString::number(value) + QStringLiteral(" ميليمتر");
}

// A size from `minimum` (or above 0 when `minimum` is 0) to kMaxLayoutMm.
void checkSize(const QString &what, const QString &column, double value, double minimum)
{
    // With a positive minimum the bound is inclusive, so a cheque 0.5 mm wide is refused and one 1
    // mm wide passes. With a minimum of 0 the value must lie strictly above 0, so an item 0.01 mm
    // wide passes.
    const bool inRange = minimum > 0 ? value >= minimum : value > 0;
    if (std::isfinite(value) && inRange && value <= kMaxLayoutMm)
        return;
    const QString rule = minimum > 0 ? QStringLiteral("بايد از %1 تا %2 ميليمتر باشد.").arg(minimum).arg(kMaxLayoutMm)
                                     : QStringLiteral("بايد بيشتر از صفر و حداکثر %1 ميليمتر باشد.").arg(kMaxLayoutMm);
    // A NaN or infinite value is shown as QString::number prints it, without the millimetre unit.
    refuseLayout(what, column, std::isfinite(value) ? millimetres(value) : QString::number(value), rule);
}

void checkPlace(const QString &what, const QString &column, double value)
{
    // Either sign is allowed: -3000 and 3000 both pass, and -3000.1 is refused.
    if (std::isfinite(value) && std::fabs(value) <= kMaxLayoutMm)
        return;
    refuseLayout(what, column, std::isfinite(value) ? millimetres(value) : QString::number(value),
                 QStringLiteral("بايد حداکثر %1 ميليمتر از گوشه چک فاصله داشته باشد.").arg(kMaxLayoutMm));
}

} // namespace

void ValidateLayout(const ChequeDef &layout)
{
    // The cheque's own sides need at least 1 mm. Items only need a size above 0.
    checkSize(QStringLiteral("طول چک"), u"width"_qs, layout.width, 1.0);
    checkSize(QStringLiteral("عرض چک"), u"height"_qs, layout.height, 1.0);
    for (const ChequeItemNames &names : ChequeItems()) {
        const ChequeItem &box = layout.item(names.kind);
        const QString caption = QStringLiteral("«%1»").arg(ChequeItemCaption(names.kind));
        const QString prefix = names.prefix.toString();
        checkPlace(QStringLiteral("فاصله از چپ مورد ") + caption, prefix + u"_left"_qs, box.left);
        checkPlace(QStringLiteral("فاصله از بالاي مورد ") + caption, prefix + u"_top"_qs, box.top);
        checkSize(QStringLiteral("پهناي مورد ") + caption, prefix + u"_width"_qs, box.width, 0.0);
        checkSize(QStringLiteral("ارتفاع مورد ") + caption, prefix + u"_height"_qs, box.height, 0.0);
        // An item with no font text uses the template's font, so it has no size to check.
        if (box.font.isEmpty())
            continue;
        ItemFont font;
        // A font text that does not read throws from ParseFontSpec, before the size check.
        ParseFontSpec(box.font, font);
        // A size of 0 or 201 is refused, while 1 and 200 pass.
        if (font.size < kMinFontPoints || font.size > kMaxFontPoints) {
            refuseLayout(QStringLiteral("اندازه قلم مورد ") + caption, prefix + u"_font"_qs, QString::number(font.size),
                         QStringLiteral("بايد از %1 تا %2 باشد.").arg(kMinFontPoints).arg(kMaxFontPoints));
        }
    }
}
