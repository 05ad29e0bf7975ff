// Confirmed deletion, deletion of files and trees, and the move of an entry by renaming.
//
// Every path is a full DOS path in the OEM character set without a trailing backslash.
// Nothing here refreshes a window; every deletion marks its path gone in the trashed paths.
#pragma once

#include "base/operation_questions.h"
#include "fileops/op_result.h"

#include <platform/types.h>

// Clears the way at path by deleting what is there, asking first under the operation's
// confirmation policy. OP_DONE when nothing was there or it is gone now; a deletion that went
// through clears questions->firstConfirmPending.
OpResult confirmAndDelete(LPCSTR path, ConfirmKind kind, OperationQuestions* questions);

// The question of confirmAndDelete before an overwrite, without the deletion: for a transfer
// that replaces what stands at path only once its copy is complete (Consent::Given). OP_DONE
// when nothing is there or the answer is Yes (or no question is due); else as confirmAndDelete.
OpResult confirmOverwrite(LPCSTR path, const OperationQuestions& questions);

// Deletes one file without asking: OP_DONE or OP_FAILED.
OpResult deleteFile(LPCSTR path);

// Deletes a directory with everything below it without asking: OP_DONE or OP_FAILED. A
// failure part way leaves what was deleted deleted and the rest, the directory included.
OpResult deleteTree(LPCSTR path);

// Renames source to destination on one drive, in the place of what stood there once the
// user let it go (way_clearing.h): OP_DONE, OP_DECLINED, OP_CANCELLED or OP_FAILED.
OpResult renameEntry(LPCSTR source, LPCSTR destination, OperationQuestions* questions,
                     Consent consent = Consent::Ask);
