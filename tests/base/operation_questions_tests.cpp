// The questions a new operation takes from the Options menu's choices.
#include "base/operation_questions.h"

#include "base/app_settings.h"
#include "base/command_ids.h"

#include <gtest/gtest.h>

namespace {

struct ChoiceCase {
    WORD transferMode;
    WORD confirmPolicy;
    TransferMode mode;
    ConfirmPolicy policy;
};

// A stored value that is none of the menu's items copies and asks nothing.
const ChoiceCase choiceCases[] = {
    {CMD_MOVE, CMD_CONFIRM_ALL, TransferMode::Move, ConfirmPolicy::All},
    {CMD_COPY, CMD_CONFIRM_FIRST, TransferMode::Copy, ConfirmPolicy::First},
    {CMD_MOVE, CMD_CONFIRM_NONE, TransferMode::Move, ConfirmPolicy::None},
    {0, 0, TransferMode::Copy, ConfirmPolicy::None},
};

class OperationQuestionsTest : public testing::TestWithParam<ChoiceCase> {
  protected:
    void TearDown() override { appSettings = AppSettings{}; }
};

TEST_P(OperationQuestionsTest, TakesTheChoicesWithTheFirstConfirmationPending) {
    const ChoiceCase& choice = GetParam();
    appSettings.transferMode = choice.transferMode;
    appSettings.confirmPolicy = choice.confirmPolicy;

    OperationQuestions questions = questionsOfSettings();

    EXPECT_EQ(questions.mode, choice.mode);
    EXPECT_EQ(questions.policy, choice.policy);
    EXPECT_TRUE(questions.firstConfirmPending);
}

INSTANTIATE_TEST_SUITE_P(Choices, OperationQuestionsTest, testing::ValuesIn(choiceCases));

} // namespace
