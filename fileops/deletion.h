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
// through clears questions->firstConfirmPending. An entry that will not go is named with the
// reason, as deleteTree does: OP_DECLINED when the user goes on, OP_STOPPED when not.
OpResult confirmAndDelete(LPCSTR path, ConfirmKind kind, OperationQuestions* questions);

// The question of confirmAndDelete before an overwrite, without the deletion: for a transfer
// that replaces what stands at path only once its copy is complete (Consent::Given). OP_DONE
// when nothing is there or the answer is Yes (or no question is due); else as confirmAndDelete.
OpResult confirmOverwrite(LPCSTR path, const OperationQuestions& questions);

// Deletes one file without asking or telling: OP_DONE or OP_FAILED.
OpResult deleteFile(LPCSTR path);

// Deletes a directory with everything below it without asking. Each entry that will not go
// (the directory itself included) is named with the reason, and the user chooses: to go on,
// and the rest goes, the directories holding what stayed staying too (OP_DECLINED); or to
// stop there, the rest staying (OP_STOPPED). OP_DONE when all went; OP_FAILED for a path that
// is no directory to delete, or when memory ran out (and was said); OP_CANCELLED when the
// long operation it belongs to was cancelled (operation_progress.h), the rest staying.
OpResult deleteTree(LPCSTR path);

// Renames source to destination on one drive, in the place of what stood there once the
// user let it go (way_clearing.h): OP_DONE, OP_DECLINED, OP_CANCELLED or OP_FAILED.
OpResult renameEntry(LPCSTR source, LPCSTR destination, OperationQuestions* questions,
                     Consent consent = Consent::Ask);
