// Clearing the destination of a rename or a file copy.
#pragma once

#include "base/operation_questions.h"
#include "fileops/op_result.h"

#include <platform/types.h>

// Deletes what stands at destination, asking first under the operation's confirmation policy
// (CONFIRM_OVERWRITE), and answers as a rename or a copy reads it: OP_DONE to go on,
// OP_DECLINED for a No (to a file or a directory alike), OP_CANCELLED or OP_FAILED. A
// destination that is the source under another name, or holds it, is never cleared: deleting
// it would delete the only copy (OP_FAILED).
OpResult clearWayFor(LPCSTR source, LPCSTR destination, OperationQuestions* questions);
