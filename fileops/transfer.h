// The move and copy of one file or directory tree to a full destination path, under the
// operation's transfer mode (move or copy) and confirmation policy.
//
// Paths are full OEM DOS paths without a trailing backslash. A move deletes its source only
// after its copy went through, and no copy ever deletes its own source as something in its
// way, whichever drive letters the two paths use.
#pragma once

#include "base/operation_questions.h"
#include "fileops/op_result.h"

#include <platform/types.h>

// Moves or copies a file or directory so that it ends up at destination (its full new path).
// OP_DECLINED_DIR when the source no longer exists. Consent::Given: the user agreed already
// to replace what stands at destination, which is not asked about again.
OpResult transferEntry(LPCSTR source, LPCSTR destination, OperationQuestions* questions,
                       Consent consent = Consent::Ask);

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
// built under a temporary name and takes its place only once complete.
OpResult copyTree(LPCSTR source, LPCSTR destination, OperationQuestions* questions);
