/*
 * Accumulates typed search text; each key first clears the text when more than the pause has
 * passed since the previous key, then records this key's time.
 */
#include "GridIncrementalSearch.h"

void GridIncrementalSearch::expireAt(qint64 atMs)
{
    if (!m_text.isEmpty() && atMs - m_lastMs > m_pauseMs)
        m_text.clear();
    m_lastMs = atMs;
}

QString GridIncrementalSearch::type(const QString &characters, qint64 atMs)
{
    expireAt(atMs);
    m_text += characters;
    return m_text;
}

QString GridIncrementalSearch::backspace(qint64 atMs)
{
    expireAt(atMs);
    m_text.chop(1);
    return m_text;
}
