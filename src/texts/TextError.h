#pragma once

#include <QString>

#include <stdexcept>

// The failure of a text routine given something it cannot read as a number or
// a date. what() carries the UTF-8 text; message() is the Persian text shown
// to the user.
class InvalidNumberError : public std::runtime_error
{
public:
    explicit InvalidNumberError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }

    QString message() const { return m_message; }

private:
    QString m_message;
};
