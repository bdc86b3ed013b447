#pragma once

#include <QString>

// Writes a text into a file, or places it on the clipboard; the SQL trace
// uses it.
class TextFile
{
public:
    QString FileName;

    // Writes `text` (UTF-8) at the end of the file when `atEnd` is set, else at
    // its start, leaving any bytes beyond the written text; creates the file
    // when it is missing. Returns the file's size afterwards. Throws
    // UserError with a Persian message when no file is named or the
    // file cannot be written.
    qint64 WriteText(const QString &text, bool atEnd);

    // Needs a QGuiApplication; without one nothing happens.
    void CopyToClipboard(const QString &text);
};
