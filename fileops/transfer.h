// The move and copy of one file or directory tree to a full destination path, under the
// operation's transfer mode (move or copy) and confirmation policy.
//
// Paths are full OEM DOS paths without a trailing backslash. A move deletes its source only
// after its copy went through, and no copy ever deletes its own source as something in its
// way, whichever drive letters the two paths use.
#pragma once

#include "base/operation_questions.h"
#include "fileops/dos_paths.h"
#include "fileops/op_result.h"

#include <platform/types.h>

#include <cstdint>

// Why a tree's transfer stopped at an entry inside it.
enum class ShortfallReason : std::int16_t {
    None,        // it did not stop inside a tree
    Unlisted,    // a directory of the tree could not be listed: unreadable, too deep, or gone
    SpecialFile, // a FIFO, socket or device, which is never opened
    Failed,      // an entry of the tree could not be transferred
};

// Room for the longest path of a tree walk: a listed directory's path (a DOS path's 260
// bytes), a backslash and a name.
constexpr UINT SHORTFALL_PATH_SIZE = 260 + NAME_ROOM;

// The entry at which a tree's transfer failed, for the question that follows: its full OEM
// path and why.
struct TreeShortfall {
    ShortfallReason reason;
    char path[SHORTFALL_PATH_SIZE];
};

// Moves or copies a file or directory so that it ends up at destination (its full new path).
// OP_DECLINED_DIR when the source no longer exists. When a tree fails at an entry inside it,
// *shortfall (if given) names that entry; its reason is None after any other outcome.
// Consent::Given: the user agreed already to replace what stands at destination, which is not
// asked about again. OP_CANCELLED also when the long operation it belongs to was cancelled
// (operation_progress.h): between entries, or within a file, whose partial copy goes.
OpResult transferEntry(LPCSTR source, LPCSTR destination, OperationQuestions* questions,
                       TreeShortfall* shortfall = nullptr, Consent consent = Consent::Ask);

// Whether a move renames source whole: a file on its own drive, a directory within its own
// parent.
bool moveRenamesWhole(LPCSTR source, LPCSTR destination, bool directory);
// Whether a move of what lies below source copies the files' contents: to another drive.
bool moveCopiesContents(LPCSTR source, LPCSTR destination);

// Copies the contents of one file: OP_DONE, OP_DECLINED, OP_CANCELLED (the user's Cancel)
// or OP_FAILED (the source cannot be opened, the target cannot be made, a read, write or
// close failed, memory ran out). The copy is made under a temporary name beside destination
// and takes its name, in the place of the file or directory there, only once complete: a
// failed copy leaves no piece of itself, and what stood there as it was. The caller sets the
// date.
OpResult copyFile(LPCSTR source, LPCSTR destination, OperationQuestions* questions);

// Makes the destination directory (or merges into an existing one) and transfers every
// entry below source into it: OP_DONE, OP_DECLINED, OP_CANCELLED or OP_FAILED. Stops at
// the first entry that does not go through. A tree that replaces a file or directory is
// built under a temporary name and takes its place only once complete. Every directory it
// makes takes its source's time of last change once its entries are in. A directory of the
// tree that cannot be listed is a failure, never taken for an empty one; *shortfall (if
// given) is as for transferEntry.
OpResult copyTree(LPCSTR source, LPCSTR destination, OperationQuestions* questions,
                  TreeShortfall* shortfall = nullptr);
