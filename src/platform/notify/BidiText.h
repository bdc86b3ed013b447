#pragma once

#include <QString>

// A file path, a command or any Latin text placed inside a Persian sentence
// keeps its own reading order: without this a path's leading "/" ends up at
// the far end of it, and its separators scatter among the Persian words.
// The text is wrapped in a first-strong isolate, so a Persian file name is
// still written right to left and a Latin one left to right.
//
//   u"فايل "_qs + Isolated(path) + u" پيدا نشد"_qs
inline QString Isolated(const QString &text)
{
    return QChar(0x2068) + text + QChar(0x2069);
}
