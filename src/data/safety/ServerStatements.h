#pragma once

#include <QString>

// The file's schema statements `statements` as the server says them: whole
// numbers as bigint (the file's integers hold 64 bits), reals as double
// precision, blobs as bytea, an integer primary key as an identity the
// program may also give itself, and the file's zero-padded number as the
// server's lpad.
QString ServerStatements(const QString &statements);

// The day sums of the open cheques on the server, made from the cheques
// themselves (due_day_sum empty before): once when the table comes, and
// after a copy, whose rows arrive with the tables' triggers off (a trigger
// per row would update the same few rows a million times in one
// transaction).
QString ServerDaySumsFill();
