/*
 * Serves a diary kept as pages somewhere else to the engine as a read-only file, through a file
 * system copied from the system default. Each Mount files a Source under a fresh name in a map
 * guarded by a mutex. openFile looks the name up and aims the file's method table at readAt, which
 * copies bytes out of a one-page cache and refills it through the reader whenever the page
 * changes. Writes and truncation fail, and the file reports itself immutable. Names not in the map
 * go to the system, except a main database, which fails to open.
 */
#include "storage/SnapshotVfs.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QByteArray>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace SnapshotVfs {

namespace {

// The file is pages × pageBytes bytes long; a cachedIndex of -1 means cached holds no page.
struct Source
{
    qint64 pages;
    int pageBytes;
    PageReader reader;
    // The engine reads the first page in pieces before it knows the page size.
    qint64 cachedIndex = -1;
    QByteArray cached;
};

std::mutex mounted;
std::map<QByteArray, std::shared_ptr<Source>> sources;

struct SnapshotFile
{
    sqlite3_file base;
    Source *source;
};

// Splits a read at page boundaries: with 16384-byte pages, offset 16300 and amount 200 take 84
// bytes from page 0 and then 116 from page 1. A read past the end zero-fills what is left and
// reports a short read.
int readAt(sqlite3_file *file, void *buffer, int amount, sqlite3_int64 offset)
{
    Source &source = *reinterpret_cast<SnapshotFile *>(file)->source;
    auto *out = static_cast<char *>(buffer);
    const qint64 size = source.pages * source.pageBytes;
    while (amount > 0) {
        if (offset >= size) {
            std::memset(out, 0, size_t(amount));
            return SQLITE_IOERR_SHORT_READ;
        }
        const qint64 index = offset / source.pageBytes;
        const qint64 within = offset % source.pageBytes;
        if (source.cachedIndex != index) {
            source.cached.resize(source.pageBytes);
            // Cleared before reading, so a failed read never leaves a half-filled buffer marked as
            // a good page.
            source.cachedIndex = -1;
            if (!source.reader(index, source.cached.data()))
                return SQLITE_IOERR_READ;
            source.cachedIndex = index;
        }
        const int piece = int(std::min<qint64>(amount, source.pageBytes - within));
        std::memcpy(out, source.cached.constData() + within, size_t(piece));
        out += piece;
        amount -= piece;
        offset += piece;
    }
    return SQLITE_OK;
}

int refuseWrite(sqlite3_file *, const void *, int, sqlite3_int64)
{
    return SQLITE_IOERR_WRITE;
}

int refuseTruncate(sqlite3_file *, sqlite3_int64)
{
    return SQLITE_IOERR_TRUNCATE;
}

int sizeOf(sqlite3_file *file, sqlite3_int64 *size)
{
    const Source &source = *reinterpret_cast<SnapshotFile *>(file)->source;
    *size = source.pages * source.pageBytes;
    return SQLITE_OK;
}

int nothingToDo(sqlite3_file *)
{
    return SQLITE_OK;
}

int nothingToSync(sqlite3_file *, int)
{
    return SQLITE_OK;
}

int nobodyHoldsIt(sqlite3_file *, int *reserved)
{
    *reserved = 0;
    return SQLITE_OK;
}

int noControl(sqlite3_file *, int, void *)
{
    return SQLITE_NOTFOUND;
}

int sectorSize(sqlite3_file *)
{
    return 4096;
}

int neverChanges(sqlite3_file *)
{
    return SQLITE_IOCAP_IMMUTABLE;
}

// Version 1, so the engine reads only up to the device characteristics and the trailing slots stay
// empty; nothingToSync also serves as lock and unlock, since they share its signature.
const sqlite3_io_methods methods = {
    1,
    &nothingToDo,
    &readAt,
    &refuseWrite,
    &refuseTruncate,
    &nothingToSync,
    &sizeOf,
    &nothingToSync,
    &nothingToSync,
    &nobodyHoldsIt,
    &noControl,
    &sectorSize,
    &neverChanges,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

sqlite3_vfs *system()
{
    return sqlite3_vfs_find(nullptr);
}

// A null name, as the engine gives a temporary file, has no source.
std::shared_ptr<Source> sourceNamed(const char *name)
{
    if (!name)
        return {};
    const std::lock_guard lock(mounted);
    const auto found = sources.find(QByteArray(name));
    return found == sources.end() ? nullptr : found->second;
}

// The snapshot itself comes from its source; anything else the engine opens meanwhile, such as a
// temporary file for a sort, is the system's.
int openFile(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    const std::shared_ptr<Source> source = sourceNamed(name);
    if (!source) {
        // A main database whose mount is gone must not fall through to a file of the same name on
        // disk.
        if (flags & SQLITE_OPEN_MAIN_DB)
            return SQLITE_CANTOPEN;
        return system()->xOpen(system(), name, file, flags, outFlags);
    }
    auto *snapshot = reinterpret_cast<SnapshotFile *>(file);
    snapshot->base.pMethods = &methods;
    snapshot->source = source.get();
    if (outFlags)
        *outFlags = SQLITE_OPEN_READONLY;
    return SQLITE_OK;
}

// A snapshot has no journal, nor anything else beside it.
int access(sqlite3_vfs *, const char *name, int flags, int *result)
{
    // 20 is the length of the prefix, so every name under it, including any journal name the
    // engine derives, is reported absent.
    if (std::strncmp(name, "/vellumine-snapshot/", 20) == 0) {
        *result = 0;
        return SQLITE_OK;
    }
    return system()->xAccess(system(), name, flags, result);
}

// Keeps the name exactly as given rather than making it absolute, so openFile finds it as the key
// Mount stored; a name too long for the buffer fails.
int fullName(sqlite3_vfs *, const char *name, int size, char *out)
{
    if (int(std::strlen(name)) >= size)
        return SQLITE_CANTOPEN;
    std::strcpy(out, name);
    return SQLITE_OK;
}

sqlite3_vfs *registered()
{
    // The copy keeps the system's other calls; szOsFile grows so that every file slot the engine
    // allocates fits either kind of file, and pNext is cleared before registration links it.
    static sqlite3_vfs vfs = [] {
        sqlite3_vfs snapshot = *system();
        snapshot.szOsFile = std::max(snapshot.szOsFile, int(sizeof(SnapshotFile)));
        snapshot.pNext = nullptr;
        snapshot.zName = "vellumine-snapshot";
        snapshot.xOpen = &openFile;
        snapshot.xAccess = &access;
        snapshot.xFullPathname = &fullName;
        return snapshot;
    }();
    static std::once_flag once;
    // Registered once and not as the default, so only connections that name it use it.
    std::call_once(once, [] { sqlite3_vfs_register(&vfs, 0); });
    return &vfs;
}

} // namespace

// The atomic counter gives concurrent mounts distinct names.
Mount::Mount(qint64 pages, int pageBytes, PageReader reader)
{
    registered();
    static std::atomic<quint64> next { 0 };
    m_name = "/vellumine-snapshot/" + QByteArray::number(next++);
    const std::lock_guard lock(mounted);
    sources.emplace(
        m_name, std::make_shared<Source>(Source { pages, pageBytes, std::move(reader), -1, {} }));
}

// An open file holds only a raw pointer to the source, so connections on this name must be closed
// before the mount goes.
Mount::~Mount()
{
    const std::lock_guard lock(mounted);
    sources.erase(m_name);
}

// Registers on first use, so it can be called before any mount exists.
const char *Mount::vfsName()
{
    return registered()->zName;
}

} // namespace SnapshotVfs
