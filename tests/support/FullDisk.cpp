/*
 * Installs a SQLite VFS that wraps the default one. Each file it opens passes reads, locks, syncs
 * and other calls on to the real file, but every write returns SQLITE_FULL. The constructor makes
 * the wrapper the default VFS and the destructor restores the one it saved. Because that saved VFS
 * sits in the file-wide underlying pointer, only one FullDisk may live at a time.
 */
#include "support/FullDisk.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QtGlobal>

namespace {

// A file of the engine's own, behind ours.
struct ShimFile
{
    // This must come first: the engine handles a ShimFile through this sqlite3_file, and shimOpen
    // places the real file directly after the struct.
    sqlite3_file base;
    // Points into the same allocation, just past this struct.
    sqlite3_file *real;
};

sqlite3_file *real(sqlite3_file *file)
{
    return reinterpret_cast<ShimFile *>(file)->real;
}

int shimClose(sqlite3_file *file)
{
    return real(file)->pMethods->xClose(real(file));
}
int shimRead(sqlite3_file *file, void *data, int amount, sqlite3_int64 offset)
{
    return real(file)->pMethods->xRead(real(file), data, amount, offset);
}
// Fails every write as a full disk would, whatever its size or offset.
int shimWrite(sqlite3_file *, const void *, int, sqlite3_int64)
{
    return SQLITE_FULL;
}
int shimTruncate(sqlite3_file *file, sqlite3_int64 size)
{
    return real(file)->pMethods->xTruncate(real(file), size);
}
int shimSync(sqlite3_file *file, int flags)
{
    return real(file)->pMethods->xSync(real(file), flags);
}
int shimFileSize(sqlite3_file *file, sqlite3_int64 *size)
{
    return real(file)->pMethods->xFileSize(real(file), size);
}
int shimLock(sqlite3_file *file, int level)
{
    return real(file)->pMethods->xLock(real(file), level);
}
int shimUnlock(sqlite3_file *file, int level)
{
    return real(file)->pMethods->xUnlock(real(file), level);
}
int shimCheckReservedLock(sqlite3_file *file, int *reserved)
{
    return real(file)->pMethods->xCheckReservedLock(real(file), reserved);
}
int shimFileControl(sqlite3_file *file, int operation, void *argument)
{
    return real(file)->pMethods->xFileControl(real(file), operation, argument);
}
int shimSectorSize(sqlite3_file *file)
{
    return real(file)->pMethods->xSectorSize(real(file));
}
int shimDeviceCharacteristics(sqlite3_file *file)
{
    return real(file)->pMethods->xDeviceCharacteristics(real(file));
}

// Version 1 of the methods: no shared memory and no memory mapping, which only the write-ahead
// log and mapped reads need; the diary uses neither.
const sqlite3_io_methods shimMethods = { 1, shimClose, shimRead, shimWrite, shimTruncate, shimSync,
    shimFileSize, shimLock, shimUnlock, shimCheckReservedLock, shimFileControl, shimSectorSize,
    shimDeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr };

sqlite3_vfs *underlying = nullptr;
sqlite3_vfs shim {};

int shimOpen(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    auto *ours = reinterpret_cast<ShimFile *>(file);
    // The real file takes the bytes after the ShimFile, which the szOsFile set in the constructor
    // reserves.
    ours->real = reinterpret_cast<sqlite3_file *>(ours + 1);
    const int opened = underlying->xOpen(underlying, name, ours->real, flags, outFlags);
    // The engine closes a file only through methods the open set.
    ours->base.pMethods = opened == SQLITE_OK && ours->real->pMethods ? &shimMethods : nullptr;
    return opened;
}

} // namespace

FullDisk::FullDisk()
{
    Q_ASSERT(!underlying);
    // nullptr asks for the current default VFS.
    underlying = sqlite3_vfs_find(nullptr);
    // Copying every field lets calls other than xOpen, such as delete and access, go straight to
    // the default VFS.
    shim = *underlying;
    shim.zName = "vellumine-full-disk";
    shim.pNext = nullptr;
    // This is the number of bytes the engine allocates for each open file: the ShimFile, then room
    // for the real one.
    shim.szOsFile = int(sizeof(ShimFile)) + underlying->szOsFile;
    shim.xOpen = shimOpen;
    // Passing 1 makes the wrapper the default, so only connections opened from now on use it.
    sqlite3_vfs_register(&shim, 1);
}

FullDisk::~FullDisk()
{
    sqlite3_vfs_unregister(&shim);
    // Registering the saved VFS again with 1 makes it the default once more.
    sqlite3_vfs_register(underlying, 1);
    underlying = nullptr;
}
