// A deletion the disk refused, told to the user with the entry and the reason, who chooses
// whether the operation goes on with the rest.
#pragma once

#include "fileops/op_result.h"

#include <platform/types.h>

// The reason a deletion failed, as the question words it, from the DOS error and the entry's
// attributes: "Read-only file" (or directory), "Write-protected disk", "File in use" (or
// directory), else "Access denied".
LPCSTR deletionFailureReason(int dosError, BYTE attributes);

// Asks "Unable to delete <path>.  <reason>.  Continue operation?" (path in OEM). OP_DECLINED
// when the user goes on, the entry left where it is; OP_STOPPED when the user stops;
// OP_FAILED when the question could not be put (the memory message was shown).
OpResult reportFailedDeletion(LPCSTR path, int dosError, BYTE attributes);
