// The drive table behind the DOS services, and hooks for tests.
//
// The table is read on first use: the [drives] section of SYSTEM.INI in the Windows
// directory when it has any key (C=/home/ann,fixed  D=/media/ann/STICK,removable
// N=/mnt/share,remote; a value without a kind is fixed), otherwise C: is / and every
// removable medium and network file system mounted takes the next letter from D: up. The
// drive holding the host's current directory has it as its current directory and is the
// current drive; every other drive starts at its root.
#pragma once

#include "types.h"

#include <cstdint>

// Reads the table again as at start (at the next call that needs it).
void DosReloadDrives();

// Forget every drive, then map letters one by one: a test's own table.
void DosClearDrives();
// Maps a letter ('A'-'Z') to an absolute host directory of a kind (DRIVE_REMOVABLE,
// DRIVE_FIXED, DRIVE_REMOTE). The directory need not exist: then the drive is not ready.
// Its current directory is its root, or the host's current directory when it lies there.
BOOL DosMapDrive(char letter, LPCSTR hostDirectory, UINT kind);

// DOS's change of directory and of drive (1 for A:): for tests and start-up.
BOOL DosSetCurrentDirectory(LPCSTR path);
BOOL DosSetCurrentDrive(UINT drive);

// Forgets every cached directory listing, so the next lookup reads the disk again.
void DosDropCaches();
// How often a directory has been read from the disk since start.
std::uint64_t DosDirectoryReads();
