// Local and global memory blocks behind 16-bit handles.
//
// Moveable blocks really move: an unlocked block below 64 KB changes address whenever it is
// reallocated, a larger one whenever its pages must move to grow (they are remapped, not
// copied, so a large table grows in small steps in linear time), and with move-on-lock
// switched on (every test suite switches it on, see memory_faults.h of the testing library)
// every first lock gives a fresh address, so a pointer kept across an unlock is caught. A
// fixed block never moves, but its handle is not its address either: lock it to reach it.
//
// Sizes are rounded up to a multiple of 16 bytes (at least 16); LocalSize reports that
// actual size and every byte of it may be used. There is no 64 KB limit on a heap or a
// block; a block above 256 MB fails as if the heap were full.
#pragma once

#include "types.h"

constexpr UINT LMEM_FIXED = 0x0000;
constexpr UINT LMEM_MOVEABLE = 0x0002;
constexpr UINT LMEM_ZEROINIT = 0x0040;
constexpr UINT LHND = LMEM_MOVEABLE | LMEM_ZEROINIT;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// 0 when the heap cannot give the block. Without LMEM_ZEROINIT the contents are not zero.
HLOCAL LocalAlloc(UINT flags, UINT bytes);
// The same handle on success, 0 on failure (the block is then unchanged). An unlocked
// moveable block may move (below 64 KB it always does); LMEM_MOVEABLE lets an unlocked fixed
// block move too. A block that may not move only shrinks. LMEM_ZEROINIT zeroes the bytes
// gained.
HLOCAL LocalReAlloc(HLOCAL block, UINT bytes, UINT flags);
// The block's address, nullptr for a stale handle or a failed lock. Locks nest.
void* LocalLock(HLOCAL block);
// TRUE while the block stays locked; FALSE once its lock count is 0 (or it was not locked).
BOOL LocalUnlock(HLOCAL block);
// The actual size, 0 for a stale handle.
UINT LocalSize(HLOCAL block);
// 0 on success, the handle on failure (a stale handle, or a block still locked).
HLOCAL LocalFree(HLOCAL block);

// The global heap keeps the same rules; its handles never equal a local handle.
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block);
// The largest block GlobalAlloc would give now. Nothing needs compacting here.
DWORD GlobalCompact(DWORD minFree);
