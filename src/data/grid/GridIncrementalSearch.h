#pragma once

#include <QString>

// What the user has typed into a grid to find a row: each printable key adds
// to the text, Backspace takes its last character off, and a pause longer
// than `pause` milliseconds before a key starts the text anew. Times come from
// the caller (the event's timestamp), so the rule is tested without a clock.
class GridIncrementalSearch
{
public:
    static constexpr qint64 DefaultPauseMs = 1500;

    explicit GridIncrementalSearch(qint64 pauseMs = DefaultPauseMs)
        : m_pauseMs(pauseMs)
    {
    }

    // The text to look for after the key; an empty result means nothing to
    // find (a Backspace that emptied the text).
    QString type(const QString &characters, qint64 atMs);
    QString backspace(qint64 atMs);
    void reset() { m_text.clear(); }
    QString text() const { return m_text; }

private:
    void expireAt(qint64 atMs);

    qint64 m_pauseMs;
    QString m_text;
    qint64 m_lastMs = 0;
};
