#pragma once

#include <QString>

#include <stdexcept>

// The remembered credentials could not be kept: a settings or key file that
// cannot be written, or a key file that is not the user's own. The message is
// Persian and says which file.
class CredentialError : public std::runtime_error
{
public:
    explicit CredentialError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};
