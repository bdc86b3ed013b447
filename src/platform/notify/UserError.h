#pragma once

#include <QString>

#include <stdexcept>

// The base of every failure the user is told about: message() is the Persian
// text shown to the user, what() the same text in UTF-8. Windows catch this
// one type to show any of them.
class UserError : public std::runtime_error
{
public:
    explicit UserError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }

    QString message() const { return m_message; }

private:
    QString m_message;
};
