#pragma once

#include <QVariant>

// What a lookup hands back besides a chosen value: "خروج" (or Esc) gives a
// null that is valid, "جديد" gives no value at all.

inline QVariant LookupNull()
{
    return QVariant::fromValue(nullptr);
}

inline bool IsLookupNull(const QVariant &value)
{
    return value.isValid() && value.isNull();
}

inline bool IsLookupEmpty(const QVariant &value)
{
    return !value.isValid();
}
