#include "GridDisplay.h"

#include "texts/AmountDigits.h"
#include "texts/SolarHijri.h"

#include <cmath>

bool GridFlagValue(const QVariant &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && number != 0;
}

QString GridDisplayText(const GridColumn &column, const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (column.kind) {
    case GridColumnKind::Money: {
        // Never through a double: it would show a 17-digit amount a Rial
        // off, and round a fraction stored around the program out of sight.
        const std::optional<Rials> amount = WholeRials(value);
        return amount ? GroupedAmount(*amount) : value.toString();
    }
    case GridColumnKind::Date: {
        const QString stored = value.toString();
        return stored.size() == 8 ? SolarHijri::SlashDate(stored) : stored;
    }
    case GridColumnKind::Flag:
    case GridColumnKind::Blob:
        return {};
    case GridColumnKind::Text:
        break;
    }
    // Between left-to-right marks the digits and the signs between them
    // take the marks' direction (LeftToRightNumber).
    if (column.leftToRight)
        return QChar(0x200E) + value.toString() + QChar(0x200E);
    return value.toString();
}

Qt::Alignment GridColumn::effectiveAlignment() const
{
    if (alignment)
        return alignment | Qt::AlignVCenter;
    switch (kind) {
    case GridColumnKind::Date:
    case GridColumnKind::Flag:
        return Qt::AlignCenter;
    case GridColumnKind::Money:
        // The end of a number is its right side on every layout direction.
        return Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter;
    case GridColumnKind::Text:
    case GridColumnKind::Blob:
        break;
    }
    return Qt::AlignLeading | Qt::AlignVCenter;
}

GridColumn GridColumn::text(const QString &field, const QString &caption, int width)
{
    return GridColumn{field, caption, width, GridColumnKind::Text, {}, false, {}};
}

GridColumn GridColumn::money(const QString &field, const QString &caption, int width, bool summed)
{
    return GridColumn{field, caption, width, GridColumnKind::Money, {}, summed, {}};
}

GridColumn GridColumn::date(const QString &field, const QString &caption, int width)
{
    return GridColumn{field, caption, width, GridColumnKind::Date, {}, false, {}};
}

GridColumn GridColumn::flag(const QString &field, const QString &caption, int width)
{
    return GridColumn{field, caption, width, GridColumnKind::Flag, {}, false, {}};
}

GridColumn GridColumn::blob(const QString &field, const QString &caption, int width)
{
    return GridColumn{field, caption, width, GridColumnKind::Blob, {}, false, {}};
}
