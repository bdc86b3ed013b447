#pragma once

#include <QMetaType>
#include <QVariant>

// What a value bound to a statement is, the same on both engines: null, a
// whole number (truth values among them), another number, binary data, or
// text.
enum class BoundKind { Null, Whole, Real, Bytes, Text };

inline BoundKind BoundKindOf(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return BoundKind::Null;
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return BoundKind::Whole;
    case QMetaType::Double:
    case QMetaType::Float:
        return BoundKind::Real;
    case QMetaType::QByteArray:
        return BoundKind::Bytes;
    default:
        return BoundKind::Text;
    }
}
