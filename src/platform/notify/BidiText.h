#pragma once

#include <QString>
#include <QStringList>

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

// Whether `text` is Persian for the reader: it holds a letter of the Arabic
// script. Such a text is laid out right to left wherever it is shown.
inline bool HoldsPersianLetters(const QString &text)
{
    for (const QChar c : text) {
        if (c.script() == QChar::Script_Arabic && c.isLetter())
            return true;
    }
    return false;
}

// A Persian message as a message box shows it: each line that holds Persian
// letters begins with the right-to-left mark (it takes no room), so that it
// reads from the right even when it begins with a Latin word, a number or an
// isolated path. Lines without Persian letters, and texts without any, stay
// as they are.
//
//   box.setText(RightToLeftLines(message));
inline QString RightToLeftLines(const QString &text)
{
    QStringList lines = text.split(u'\n');
    for (QString &line : lines) {
        if (HoldsPersianLetters(line) && !line.startsWith(QChar(0x200F)))
            line.prepend(QChar(0x200F));
    }
    return lines.join(u'\n');
}
