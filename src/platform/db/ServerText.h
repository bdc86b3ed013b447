#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

class DatabaseError;
struct pg_conn;
struct pg_result;

// How the program's statements and values cross to the database server.
namespace ServerText {

// A statement with its named (`:name`) and positional (`?`) parameters
// turned into the server's $1, $2, ...: `names` holds each parameter's name
// as written, in the order of the numbers, as the file engine numbers them.
struct Statement
{
    QByteArray text;
    QStringList names;
};
Statement Translated(const QString &sql);

// A value bound to a statement as it crosses to the server: its text (its
// bytes, for binary data) and the server's type of such a value alone.
struct Value
{
    bool null = true;
    bool binary = false;
    QByteArray text;
    unsigned type = 25; // text
};
// Throws EncodingError for text the file could not hold.
Value ValueFor(const QVariant &value);

// `text` in UTF-8 as the server stores it: only what code page 1256 can
// hold (EncodingError otherwise), in the letters the code page gives back.
QByteArray Stored(const QString &text);

// The server's failure as a DatabaseError: the failures a user can act on
// are told in Persian, with the server's text after them.
DatabaseError ErrorOf(pg_conn *connection, pg_result *result);

// A value the server returned, as the file engine would return it: whole
// numbers (and truth values, as 1 and 0) as qint64, other numbers as double,
// bytea as QByteArray, the rest as text.
QVariant ValueOf(pg_result *result, int row, int column);

} // namespace ServerText
