// Clearing the destination of a rename or a copy. The question comes first; what stands in
// the way goes only once its replacement is complete beside it, and then in one step where
// the host allows, so that a failure on the way leaves it as it was.
#pragma once

#include "base/operation_questions.h"
#include "fileops/op_result.h"

#include <platform/types.h>

// What stands at a destination.
enum class Obstacle { None, File, Directory };

// Asks, under the operation's confirmation policy (CONFIRM_OVERWRITE) and unless the user
// agreed already, whether what stands at destination may give way, and changes nothing:
// OP_DONE to go on, with *obstacle what stands there; OP_DECLINED for a No (to a file or a
// directory alike), OP_CANCELLED, or OP_FAILED (no question could be put, or a read-only file
// stands there). A destination that is the source under another name, or holds it, never
// gives way (OP_FAILED): replacing it would delete the only copy.
OpResult confirmWayFor(LPCSTR source, LPCSTR destination, Consent consent,
                       OperationQuestions* questions, Obstacle* obstacle);

// Puts entry (complete, on the destination's drive) at destination, in the place of the
// obstacle that the user let go: OP_DONE or OP_FAILED, or where the obstacle's deletion failed
// and was named, the user's answer: OP_DECLINED to go on with the rest, OP_STOPPED. A file
// takes a file's place in one step; a directory in the way of a file, or anything in the way
// of a directory, is deleted first. On failure the obstacle stays, unless its own deletion
// failed part way. Once the
// obstacle is gone, questions->firstConfirmPending is cleared, as after any deletion.
OpResult takePlace(LPCSTR entry, LPCSTR destination, Obstacle obstacle,
                   OperationQuestions* questions);
