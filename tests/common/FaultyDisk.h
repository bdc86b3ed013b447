#pragma once

// The engine's files on a disk that fails as a real one can: while a
// FaultyDisk lives, connections opened afterwards write through it.
//
//   Full:     every write is refused as a full disk refuses it;
//   ReadOnly: the journal cannot be created, as in a folder without the
//             right to write (the database file itself still opens).
//
// It wraps the engine's default file system, changing only those calls.

#include <sqlite3.h>

#include <map>

class FaultyDisk
{
public:
    enum class Fault { None, Full, ReadOnly };

    FaultyDisk()
    {
        s_real = sqlite3_vfs_find(nullptr);
        m_vfs = *s_real;
        m_vfs.zName = "faulty-disk";
        m_vfs.pNext = nullptr;
        m_vfs.xOpen = &FaultyDisk::open;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~FaultyDisk()
    {
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(s_real, 1);
        s_fault = Fault::None;
    }
    FaultyDisk(const FaultyDisk &) = delete;
    FaultyDisk &operator=(const FaultyDisk &) = delete;

    void setFault(Fault fault) { s_fault = fault; }

private:
    static int open(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
    {
        if (s_fault == Fault::ReadOnly && (flags & SQLITE_OPEN_MAIN_JOURNAL))
            return SQLITE_CANTOPEN;
        const int code = s_real->xOpen(s_real, name, file, flags, outFlags);
        if (code == SQLITE_OK && file->pMethods)
            file->pMethods = faultyMethods(file->pMethods);
        return code;
    }

    // The real file's methods with the write replaced, one copy for each
    // set of methods the real file system hands out.
    using Write = int (*)(sqlite3_file *, const void *, int, sqlite3_int64);

    static const sqlite3_io_methods *faultyMethods(const sqlite3_io_methods *real)
    {
        static std::map<const sqlite3_io_methods *, sqlite3_io_methods> copies;
        auto found = copies.find(real);
        if (found == copies.end()) {
            found = copies.emplace(real, *real).first;
            found->second.xWrite = &FaultyDisk::write;
            s_writes[&found->second] = real->xWrite;
        }
        return &found->second;
    }

    static int write(sqlite3_file *file, const void *data, int amount, sqlite3_int64 offset)
    {
        if (s_fault == Fault::Full)
            return SQLITE_FULL;
        return s_writes.at(file->pMethods)(file, data, amount, offset);
    }

    inline static sqlite3_vfs *s_real = nullptr;
    inline static Fault s_fault = Fault::None;
    inline static std::map<const sqlite3_io_methods *, Write> s_writes;
    sqlite3_vfs m_vfs{};
};
