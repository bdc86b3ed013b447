#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "platform/notify/UserError.h"

#include <optional>

// A text that holds a character the database's code page cannot store.
class EncodingError : public UserError
{
public:
    EncodingError(const QString &message, const QString &character)
        : UserError(message)
        , m_character(character)
    {
    }
    QString character() const { return m_character; }

private:
    QString m_character;
};

// The Windows Arabic code page 1256, in which the database holds its text.
// Used at the database boundary and nowhere else.
namespace Cp1256 {

QString decode(QByteArrayView bytes);

// The bytes of `text`. Throws EncodingError, naming the character in Persian,
// when a character cannot be held; nothing is ever written as "?".
QByteArray encode(QStringView text);

// As encode(), but tells the position of the first character that cannot be
// held instead of throwing.
std::optional<QByteArray> tryEncode(QStringView text, qsizetype *badPosition = nullptr);

} // namespace Cp1256
