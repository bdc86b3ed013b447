/*
 * Gives an exception's message-box text: a UserError's own message, else its what() read as UTF-8.
 */
#include "ErrorText.h"

#include "UserError.h"

QString ErrorText(const std::exception &error)
{
    if (const auto *userError = dynamic_cast<const UserError *>(&error))
        return userError->message();
    return QString::fromUtf8(error.what());
}
