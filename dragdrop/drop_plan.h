// The walk before a drop that copies, moves across drives or deletes. It counts the dropped
// entries and their bytes, the totals of the progress window, and finds what the drop is sure
// to meet: a destination drive with too little free space, directories that cannot be read, a
// file of 4 GiB or more going to a FAT file system, and paths deeper than the destination can
// hold. Before anything changes, the user is asked about each problem found, and only then.
#pragma once

#include "base/operation_progress.h"
#include "dirwin/tree_size.h"

#include <platform/types.h>

struct DropPlan {
    OperationKind kind;
    UINT destinationDrive;             // 1 for A:; 0 for a deletion
    std::uint64_t hugeSize;            // a file this large cannot go there; 0: any can
    OperationPlan totals;              // the entries walked and the bytes to copy
    char unlisted[PROGRESS_PATH_SIZE]; // the first that could not; OEM, empty when none
    char hugeFile[PROGRESS_PATH_SIZE];
    char tooDeep[PROGRESS_PATH_SIZE]; // the first entry whose copy would lie too deep
};

// A plan for a drop of that kind to destination (a full OEM path on the destination drive;
// nullptr for a deletion).
void beginDropPlan(DropPlan* plan, OperationKind kind, LPCSTR destination);

// Counts one dropped entry (full OEM path) that goes to destination (its full new path;
// nullptr for a deletion). An entry that no longer exists counts nothing: the drop names it.
void planEntry(DropPlan* plan, LPCSTR source, LPCSTR destination);

// Asks about each problem the walk found, in turn ("D: has 1,203,456,000 bytes free; the copy
// needs 3,401,000,000 bytes. Copy anyway?"). FALSE when the user answered No to one: nothing is
// to change.
BOOL planAllowsDrop(const DropPlan& plan);
