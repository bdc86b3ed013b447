#pragma once

#include <QString>

class SqlDatabase;

// One row of the table `tip`.
struct Tip
{
    int id = 0;
    QString text;
};

// A tip chosen at random among those other than the one on screen
// (`shownId`, 0 when none is). With no other tip the result has id 0 and an
// empty text.
Tip NextTip(SqlDatabase &database, int shownId);
