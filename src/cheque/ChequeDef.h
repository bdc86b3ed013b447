#pragma once

#include "ChequeColor.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <array>

// The eight printed items of a cheque, in the order the composer sets them.
enum class ChequeItemKind {
    Date,
    Date2,
    Payee,
    AmountWords,
    AmountDigits,
    Slashes,
    PerforationAmount,
    NoErasureSentence
};
inline constexpr int kChequeItemCount = 8;

// How an item is known: the prefix of its columns, its box in the designer
// and its text box in the print template.
struct ChequeItemNames
{
    ChequeItemKind kind;
    QStringView prefix;
    QStringView designerName;
    QStringView templateBox;
};
const std::array<ChequeItemNames, kChequeItemCount> &ChequeItems();
const ChequeItemNames &ChequeItemNamesOf(ChequeItemKind kind);

// One item's box in millimetres from the cheque's top-left corner, its fill
// (a colour code) and its font text (see FontSpec; empty: the template's own
// font). Nothing keeps a box inside the cheque.
struct ChequeItem
{
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;
    qint64 backcolor = ChequeColor::kNoColor;
    QString font;

    friend bool operator==(const ChequeItem &, const ChequeItem &) = default;
};

// One row of cheque_def: a bank's cheque form, its paper and the place and
// look of every printed item. Members carry the column names. Flags are 1
// and 0 in the table. A null text column stays a null QString, so that it is
// written back as null; a null geometry column reads as 0, and a null colour
// as "no colour".
class ChequeDef
{
public:
    // The values every new row receives; the caller chooses id, bank_code,
    // descr, width and height. chg_user and chg_date stay null.
    static ChequeDef NewRow(const QString &addUser, const QString &addDate);

    // Puts the eight items where a new layout has them: stacked 6 mm apart
    // down the left side, the amounts white on grey, the slashes on dark grey.
    // The long items are as wide as the cheque less 20 mm.
    void ApplyDefaultItemLayout();

    ChequeItem &item(ChequeItemKind kind) { return items[std::size_t(kind)]; }
    const ChequeItem &item(ChequeItemKind kind) const { return items[std::size_t(kind)]; }

    // Paper as printed: "Custom" exactly is the cheque's own size, anything
    // else A4; "l" exactly is landscape, anything else portrait.
    bool isCustomPaper() const { return paper_type == u"Custom"; }
    bool isLandscape() const { return paper_orientation == u"l"; }

    // Every column of the table, in the table's order.
    static const QStringList &ColumnNames();
    // The row by column name, nulls as invalid QVariants, and back.
    QVariantMap toRecord() const;
    static ChequeDef fromRecord(const QVariantMap &record);

    friend bool operator==(const ChequeDef &, const ChequeDef &) = default;

    int id = 0;
    int bank_code = 0;
    QString descr;
    double width = 0.0;
    double height = 0.0;
    QString image_file;
    bool active = true;
    QString paper_type;
    QString paper_orientation;
    bool toman = false;

    std::array<ChequeItem, kChequeItemCount> items;

    bool date2_summary = false;
    bool date2_roz = false;
    bool date2_mah = false;
    bool date2_sal = false;
    QString vajh_end;
    QString mablag_end;
    QString mablag2_end;
    QString perfraj_end;
    bool perfraj_visible = false;
    bool havale_visible = true;
    bool ghalam_visible = false;

    QString add_user;
    QString add_date;
    QString chg_user;
    QString chg_date;
};

// Refuses a layout that cannot be printed, before anything is printed or
// saved: the cheque's width and height must be finite and from 1 to
// kMaxLayoutMm millimetres (a custom sheet is the cheque itself); every item's
// width and height finite, above 0 and at most kMaxLayoutMm; its left and top
// finite and within kMaxLayoutMm of the cheque's corner either way (a box may
// lie outside the cheque); and its font text, when there is one, must read,
// with a size from kMinFontPoints to kMaxFontPoints. Throws ChequeLayoutError
// naming the item, the column and the value; a font text that does not read
// throws InvalidNumberError as ParseFontSpec does. The composer and
// cheque-cli call it on the stored row; the designer calls it before it saves.
void ValidateLayout(const ChequeDef &layout);

inline constexpr double kMaxLayoutMm = 3000.0;
inline constexpr int kMinFontPoints = 1;
inline constexpr int kMaxFontPoints = 200;

// The name of an item as the user knows it, for messages.
QString ChequeItemCaption(ChequeItemKind kind);

// The picture of a blank cheque in ChequePic/, which a new layout shows.
inline const QString kBlankChequePicture = QStringLiteral("خالي.jpg");
