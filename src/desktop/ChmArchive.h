#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct chmFile;

// Read access to a compiled HTML help file (.chm). Entries are named by their
// path inside the file, from its root: "/bank.htm", "/images/main.png".
class ChmArchive
{
public:
    ChmArchive() = default;
    ~ChmArchive();
    ChmArchive(const ChmArchive &) = delete;
    ChmArchive &operator=(const ChmArchive &) = delete;

    // Opens `path`, closing what was open. False when it is missing or not a
    // help file.
    bool open(const QString &path);
    void close();
    bool isOpen() const { return m_file != nullptr; }
    QString fileName() const { return m_fileName; }

    bool contains(const QString &entry) const;
    // The entry's bytes; empty when there is no such entry.
    QByteArray read(const QString &entry) const;
    // Every file entry (no folders, none of the compiler's own "#" and "$"
    // entries), in the order of the file.
    QStringList entries() const;

private:
    chmFile *m_file = nullptr;
    QString m_fileName;
};
