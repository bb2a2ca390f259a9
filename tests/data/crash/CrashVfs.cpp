/*
 * Wraps SQLite's default file system layer in a counting layer named "crashcount" and registers it
 * as the new default, so that each write, truncation, sync and deletion calls CrashPoint::step()
 * before it is passed on. Each file SQLite opens through this layer gets one block sized for a
 * CountedFile header followed by the real layer's own file, and real() reaches that second part by
 * pointer arithmetic. xOpen opens the real file inside that block and points SQLite at g_methods,
 * whose entries forward each call to the real file's methods. g_real, g_vfs and g_methods are
 * globals filled once by InstallCrashVfs. Connections opened before it runs still use the real
 * layer and are not counted.
 */
#include "CrashVfs.h"

#include "CrashPoint.h"

#include <cstring>
#include <sqlcipher/sqlite3.h>

namespace
{

sqlite3_vfs *g_real = nullptr;
sqlite3_vfs g_vfs;
sqlite3_io_methods g_methods;

// A file of the counting layer: the real file follows it in the same block.
struct CountedFile {
    sqlite3_file base;
    // this + 1 is the first byte after the header, which is where the block sized at szOsFile
    // below leaves room for the real layer's file.
    sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};

CountedFile *counted(sqlite3_file *file)
{
    return reinterpret_cast<CountedFile *>(file);
}

int xClose(sqlite3_file *f)
{
    return counted(f)->real()->pMethods->xClose(counted(f)->real());
}
int xRead(sqlite3_file *f, void *buffer, int amount, sqlite3_int64 offset)
{
    return counted(f)->real()->pMethods->xRead(counted(f)->real(), buffer, amount, offset);
}
// The step is taken before the write reaches the real file, so whatever CrashPoint does at step N
// happens with N - 1 of the counted changes on disk.
int xWrite(sqlite3_file *f, const void *buffer, int amount, sqlite3_int64 offset)
{
    CrashPoint::step();
    return counted(f)->real()->pMethods->xWrite(counted(f)->real(), buffer, amount, offset);
}
int xTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    CrashPoint::step();
    return counted(f)->real()->pMethods->xTruncate(counted(f)->real(), size);
}
int xSync(sqlite3_file *f, int flags)
{
    CrashPoint::step();
    return counted(f)->real()->pMethods->xSync(counted(f)->real(), flags);
}
int xFileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return counted(f)->real()->pMethods->xFileSize(counted(f)->real(), size);
}
int xLock(sqlite3_file *f, int level)
{
    return counted(f)->real()->pMethods->xLock(counted(f)->real(), level);
}
int xUnlock(sqlite3_file *f, int level)
{
    return counted(f)->real()->pMethods->xUnlock(counted(f)->real(), level);
}
int xCheckReservedLock(sqlite3_file *f, int *out)
{
    return counted(f)->real()->pMethods->xCheckReservedLock(counted(f)->real(), out);
}
int xFileControl(sqlite3_file *f, int op, void *arg)
{
    return counted(f)->real()->pMethods->xFileControl(counted(f)->real(), op, arg);
}
int xSectorSize(sqlite3_file *f)
{
    return counted(f)->real()->pMethods->xSectorSize(counted(f)->real());
}
int xDeviceCharacteristics(sqlite3_file *f)
{
    return counted(f)->real()->pMethods->xDeviceCharacteristics(counted(f)->real());
}

int xOpen(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    CountedFile *c = counted(file);
    const int rc = g_real->xOpen(g_real, name, c->real(), flags, outFlags);
    // When the real open fails and leaves pMethods null, this layer also reports null, so SQLite
    // does not call xClose on a file that was never opened.
    c->base.pMethods = c->real()->pMethods ? &g_methods : nullptr;
    return rc;
}

// Deletions are counted too, because in SQLite's default delete journal mode, removing the
// rollback journal is what commits a transaction.
int xDelete(sqlite3_vfs *, const char *name, int syncDir)
{
    CrashPoint::step();
    return g_real->xDelete(g_real, name, syncDir);
}

} // namespace

void InstallCrashVfs()
{
    g_real = sqlite3_vfs_find(nullptr);
    g_vfs = *g_real;
    g_vfs.iVersion = 1; // no shared memory or system-call overrides: rollback journals only
    g_vfs.zName = "crashcount";
    // SQLite allocates this many bytes for every open file, which is enough for the header plus
    // whatever the real layer needs.
    g_vfs.szOsFile = int(sizeof(CountedFile)) + g_real->szOsFile;
    g_vfs.xOpen = xOpen;
    g_vfs.xDelete = xDelete;
    // Zeroing leaves every method not set below null, and iVersion 1 keeps SQLite from asking for
    // the shared-memory and memory-map methods of later versions.
    std::memset(&g_methods, 0, sizeof g_methods);
    g_methods.iVersion = 1;
    g_methods.xClose = xClose;
    g_methods.xRead = xRead;
    g_methods.xWrite = xWrite;
    g_methods.xTruncate = xTruncate;
    g_methods.xSync = xSync;
    g_methods.xFileSize = xFileSize;
    g_methods.xLock = xLock;
    g_methods.xUnlock = xUnlock;
    g_methods.xCheckReservedLock = xCheckReservedLock;
    g_methods.xFileControl = xFileControl;
    g_methods.xSectorSize = xSectorSize;
    g_methods.xDeviceCharacteristics = xDeviceCharacteristics;
    sqlite3_vfs_register(&g_vfs, 1);
}
