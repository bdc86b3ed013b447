/*
 * Picks the error box's text: the message carried by a DatabaseError or EncodingError, else what()
 * read as local 8-bit text.
 */
#include "ErrorText.h"

#include "platform/db/Cp1256Codec.h"
#include "platform/db/DatabaseError.h"

QString ErrorText(const std::exception &error)
{
    if (const auto *database = dynamic_cast<const DatabaseError *>(&error))
        return database->message();
    if (const auto *encoding = dynamic_cast<const EncodingError *>(&error))
        return encoding->message();
    return QString::fromLocal8Bit(error.what());
}
