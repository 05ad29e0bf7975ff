#include "base/operation_questions.h"

#include "base/app_settings.h"
#include "base/command_ids.h"

namespace {

// A value that is none of the three menu items asks nothing, as None.
ConfirmPolicy confirmPolicyOf(WORD command) {
    switch (command) {
    case CMD_CONFIRM_ALL:
        return ConfirmPolicy::All;
    case CMD_CONFIRM_FIRST:
        return ConfirmPolicy::First;
    default:
        return ConfirmPolicy::None;
    }
}

} // namespace

OperationQuestions questionsOfSettings() {
    return {appSettings.transferMode == CMD_MOVE ? TransferMode::Move : TransferMode::Copy,
            confirmPolicyOf(appSettings.confirmPolicy), true};
}
