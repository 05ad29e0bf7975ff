// File handles: OpenFile and the _l calls. Paths are DOS paths in the OEM character set,
// resolved by the DOS services (platform/dos.h).
//
// Only regular files are ever opened: for reading an existing one, with OF_CREATE a new one
// or an existing one cut to length zero (never a read-only one). A FIFO, a device or a link
// fails at once. The handles reach the host in large aligned pieces whatever sizes the
// program reads and writes; what _lwrite has taken reaches the disk at the latest when the
// handle is closed, and a failure on the way (a full disk) makes the later _lwrite calls
// take fewer bytes and _lclose answer HFILE_ERROR, so no loss is silent.
#pragma once

#include "types.h"

constexpr UINT OF_READ = 0x0000;
constexpr UINT OF_WRITE = 0x0001;
constexpr UINT OF_READWRITE = 0x0002;
constexpr UINT OF_SHARE_COMPAT = 0x0000;
constexpr UINT OF_SHARE_EXCLUSIVE = 0x0010;
constexpr UINT OF_SHARE_DENY_WRITE = 0x0020;
constexpr UINT OF_SHARE_DENY_READ = 0x0030;
constexpr UINT OF_SHARE_DENY_NONE = 0x0040;
constexpr UINT OF_DELETE = 0x0200;
constexpr UINT OF_CREATE = 0x1000;

constexpr HFILE HFILE_ERROR = -1;

struct OFSTRUCT {
    BYTE cBytes;
    BYTE fFixedDisk;
    WORD nErrCode; // the DOS error of a failed open
    BYTE reserved[4];
    char szPathName[128];
};

// -1 on failure. OF_DELETE deletes the file (not a read-only one, not one open here) and
// answers a non-negative value. Open handles share as DOS does: a handle opened with
// OF_SHARE_DENY_WRITE keeps others from writing the file, OF_SHARE_EXCLUSIVE from opening it.
HFILE OpenFile(LPCSTR path, OFSTRUCT* info, UINT mode);
struct DosFindData;
// Opens for reading, as OpenFile with OF_READ and the share mode would, the file that the
// search of `found` returned last, in the directory that search holds: no walk of its path.
// HFILE_ERROR when that search is no longer open (one that ran to its end closes), or the
// entry is not the regular file it was.
HFILE DosOpenFoundFile(const DosFindData* found, UINT share);
// The count moved, or HFILE_ERROR (as UINT).
UINT _lread(HFILE file, void* buffer, UINT count);
// A count of 0 cuts the file at the current position, as DOS does.
UINT _lwrite(HFILE file, const void* buffer, UINT count);
// Origin 0 start, 1 current position, 2 end. The new position; positions past 2 GiB answer
// 0x7FFFFFFF. HFILE_ERROR for a position before the start.
LONG _llseek(HFILE file, LONG offset, int origin);
// 0, or HFILE_ERROR when the file could not be completed (its last data did not reach the
// disk) or closed.
HFILE _lclose(HFILE file);

// Moves up to `count` bytes from the position of `from` to that of `to` (a handle that
// writes) by the host's own copy, the bytes never passing through the program, and moves both
// positions on: the count moved, 0 at the end of `from`, HFILE_ERROR when the host refused
// the data (a full disk: as after a short _lwrite, later writes take nothing and _lclose
// fails), or HOST_COPY_UNAVAILABLE when the host has no copy between these two files, which
// are then as they were: the caller reads and writes instead.
constexpr LONG HOST_COPY_UNAVAILABLE = -2;
LONG DosCopyHandleData(HFILE from, HFILE to, LONG count);

// Creates a new empty file under a name of the layer's own choosing, ~TRxxxxx.TMP, in the
// directory whose path `path` holds ending in a backslash, as DOS function 5Ah does, and
// opens it as OF_CREATE | OF_SHARE_EXCLUSIVE would; `path` (of `size` bytes) receives the
// file's path. HFILE_ERROR on failure. A copy is made so and renamed to its real name once
// complete (DosReplaceFile, DosRename).
HFILE DosCreateTempFile(LPSTR path, UINT size);

// Creates a new empty file at `path`, a free name (one that some entry answers to is refused),
// and opens it as OF_CREATE | OF_SHARE_EXCLUSIVE would, as DOS function 5Bh does: HFILE_ERROR
// on failure, with the DOS error in *error when error is not null (DOS_ERROR_FILE_EXISTS for a
// name taken). Unlike a file without a name, it has its name while it is written.
HFILE DosCreateNewFile(LPCSTR path, int* error = nullptr);

// Creates a new empty file that has no name yet, in the directory that would hold `path`, a
// free name there (one that some entry answers to is refused), and opens it as
// OF_CREATE | OF_SHARE_EXCLUSIVE would. DosNameUnnamedFile gives it its name once its contents
// are whole; closed before, it leaves nothing behind, nor does a program that dies meanwhile
// where the host file system offers unnamed files (elsewhere the layer makes a temporary file,
// ~TRxxxxx.TMP, in that directory, and deletes it at the close). HFILE_ERROR on failure, with
// the DOS error in *error when error is not null (DOS_ERROR_FILE_EXISTS for a name taken).
HFILE DosCreateUnnamedFile(LPCSTR path, int* error = nullptr);
// Gives the file of a handle from DosCreateUnnamedFile its name `path`, in the directory it was
// made for or another of the same host file system, once the handle's writes are out, and
// never in the place of an entry: 0, or the DOS error: DOS_ERROR_FILE_EXISTS when some entry
// answers to the name already, DOS_ERROR_WRITE_FAULT when the writes could not be completed,
// DOS_ERROR_INVALID_HANDLE for a handle that is no unnamed file's; a failure leaves the file
// unnamed. Named, the handle is as any other: its close completes the file.
int DosNameUnnamedFile(HFILE file, LPCSTR path);

// Sets the file's DOS date and time; it stays so when the handle is closed.
BOOL DosSetFileDateTime(HFILE file, WORD date, WORD time);

struct DosFileTime;
struct DosFileStatus;
// The open file's status as DosGetFileStatus gives an entry's (never hidden: a handle has no
// name), its size counting what the handle has yet to write: one look at the file, for a copy
// that needs both its size and its time.
BOOL DosGetHandleStatus(HFILE file, DosFileStatus* status);
// Sets the file's time of last change to the host's precision, as DosSetFileDateTime does: a
// copy carries its source's time (DosGetHandleStatus) over without looking either path up.
BOOL DosSetHandleTime(HFILE file, const DosFileTime* modified);
