/*
 * Wraps a chmlib handle that the object owns. open and close replace and release the handle, and
 * each lookup first resolves an entry's path to find its unit. Every query checks the handle, so a
 * closed archive answers false or empty.
 */
#include "ChmArchive.h"

#include <QFile>

#include <chm_lib.h>

namespace {

QByteArray entryPath(const QString &entry)
{
    // A leading slash is added when it is missing: "bank.htm" becomes "/bank.htm".
    return (entry.startsWith(u'/') ? entry : u'/' + entry).toUtf8();
}

int collectEntry(chmFile *, chmUnitInfo *unit, void *context)
{
    const QString path = QString::fromUtf8(unit->path);
    // Entries starting with "/#" or "/$", and folder entries ending in '/', are left out of the
    // list.
    const bool internal = path.startsWith(u"/#"_qs) || path.startsWith(u"/$"_qs);
    if (!internal && !path.endsWith(u'/'))
        static_cast<QStringList *>(context)->append(path);
    return CHM_ENUMERATOR_CONTINUE;
}

} // namespace

ChmArchive::~ChmArchive()
{
    close();
}

bool ChmArchive::open(const QString &path)
{
    // The archive is closed first, so reopening never leaks the previous handle. A failed open
    // leaves both the handle and the file name empty.
    close();
    m_file = chm_open(QFile::encodeName(path).constData());
    if (m_file)
        m_fileName = path;
    return m_file != nullptr;
}

void ChmArchive::close()
{
    if (m_file)
        chm_close(m_file);
    m_file = nullptr;
    m_fileName.clear();
}

bool ChmArchive::contains(const QString &entry) const
{
    chmUnitInfo unit;
    return m_file && chm_resolve_object(m_file, entryPath(entry).constData(), &unit) == CHM_RESOLVE_SUCCESS;
}

QByteArray ChmArchive::read(const QString &entry) const
{
    chmUnitInfo unit;
    if (!m_file || chm_resolve_object(m_file, entryPath(entry).constData(), &unit) != CHM_RESOLVE_SUCCESS)
        return {};
    // The buffer is sized to the entry's length and left uninitialized, because the retrieve call
    // fills it.
    QByteArray bytes(qsizetype(unit.length), Qt::Uninitialized);
    const LONGINT64 got =
        chm_retrieve_object(m_file, &unit, reinterpret_cast<unsigned char *>(bytes.data()), 0, LONGINT64(unit.length));
    // The result is cut to the bytes actually retrieved; a negative result leaves it empty.
    bytes.truncate(qsizetype(qMax<LONGINT64>(got, 0)));
    return bytes;
}

QStringList ChmArchive::entries() const
{
    QStringList list;
    if (m_file)
        chm_enumerate(m_file, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, &collectEntry, &list);
    return list;
}
