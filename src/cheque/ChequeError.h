#pragma once

#include <QString>

#include <stdexcept>

// A cheque that cannot be printed for a reason the user can mend: a layout
// that is gone, a printer that is not there, an option the amount does not
// allow. what() carries the UTF-8 text; message() is the Persian text shown
// to the user.
class ChequeError : public std::runtime_error
{
public:
    explicit ChequeError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }

    QString message() const { return m_message; }

private:
    QString m_message;
};
