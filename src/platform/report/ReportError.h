#pragma once

#include <QString>

#include <stdexcept>

// A report that cannot be loaded, lacks an object the program asks for by
// name, or cannot reach its printer. what() carries the UTF-8 text; message()
// is the Persian text shown to the user.
class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }

    QString message() const { return m_message; }

private:
    QString m_message;
};
