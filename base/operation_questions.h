// What one operation on the disk (a drop, the emptying of the trash) was told by the user
// before it began: whether a transfer moves or copies, and which deletions and overwrites are
// confirmed first. The file engine takes it as a parameter and knows nothing of the menus
// that chose it.
#pragma once

#include <cstdint>

enum class TransferMode : std::int16_t { Move, Copy };

enum class ConfirmPolicy : std::int16_t {
    All,   // every deletion and every overwrite
    First, // only the first of the operation
    None,
};

struct OperationQuestions {
    TransferMode mode;
    ConfirmPolicy policy;
    // Under ConfirmPolicy::First, no deletion of this operation has gone through yet: the next
    // one asks. Each operation starts with it set; the file engine clears it.
    bool firstConfirmPending;
};

// The Options menu's choices of appSettings as a new operation takes them.
OperationQuestions questionsOfSettings();
