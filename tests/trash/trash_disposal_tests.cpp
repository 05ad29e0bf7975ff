// Deleting what the trash holds, under each confirmation policy: Empty Trash, a drop under
// automatic disposal, and the trash's question when the program closes.
#include "trash/trash_fixture.h"

#include <algorithm>

namespace {

using namespace trash_testing;

class TrashDisposalTest : public TrashTest {
  protected:
    void SetUp() override {
        TrashTest::SetUp();
        docs = openListing("C:\\DOCS\\");
    }

    // Which of the three items are still on the disk.
    std::vector<std::string> itemsOnDisk() const {
        std::vector<std::string> items;
        for (const char* item : {"A.TXT", "B.TXT", "SUB"}) {
            if (hostExists(c + "/DOCS/" + item)) items.push_back(std::string("C:\\DOCS\\") + item);
        }
        return items;
    }

    static std::uint64_t sizeOf(const std::string& path) {
        return path.ends_with("A.TXT") ? 3 : path.ends_with("B.TXT") ? 5 : 7;
    }

    HWND docs = 0;
};

constexpr const char* ITEM_A = "C:\\DOCS\\A.TXT";
constexpr const char* ITEM_B = "C:\\DOCS\\B.TXT";
constexpr const char* ITEM_SUB = "C:\\DOCS\\SUB";

struct PolicyCase {
    const char* name;
    bool autoDisposal; // a drop of the three items, else Empty Trash of them
    WORD policy;
    std::vector<Answer> answers;
    std::vector<std::string> asked; // in order
    std::vector<std::string> kept;  // on the disk afterwards
    int result;                     // of dropOnTrash, or emptyTrash's count left
};

class PolicyTest : public TrashDisposalTest, public testing::WithParamInterface<PolicyCase> {};

TEST_P(PolicyTest, AsksAndDeletesAsThePolicySays) {
    const PolicyCase& policy = GetParam();
    appSettings.confirmPolicy = policy.policy;
    for (Answer given : policy.answers)
        answer({given});

    int result = 0;
    if (policy.autoDisposal) {
        appSettings.autoDisposal = 1;
        result = drop(docs, {"A.TXT", "B.TXT", "SUB"});
        EXPECT_TRUE(trashRecords().empty()); // nothing is collected
    } else {
        ASSERT_EQ(drop(docs, {"A.TXT", "B.TXT", "SUB"}), 0);
        result = emptyTrash(hwndTrash);
        // Exactly the items kept stay, with their sizes.
        std::vector<TrashRecord> left;
        std::uint64_t bytes = 0;
        for (const std::string& path : policy.kept) {
            left.push_back({path, 1, sizeOf(path)});
            bytes += sizeOf(path);
        }
        EXPECT_EQ(trashRecords(), left);
        EXPECT_EQ(header(hwndTrash).totalBytes, bytes);
        EXPECT_EQ(IsIconic(hwndTrash) != FALSE, left.empty());
    }

    EXPECT_EQ(result, policy.result);
    EXPECT_EQ(texts(), deleteQuestions(policy.asked));
    EXPECT_EQ(itemsOnDisk(), policy.kept);
}

INSTANTIATE_TEST_SUITE_P(
    EmptyTrash, PolicyTest,
    testing::Values(PolicyCase{"AllYes",
                               false,
                               CMD_CONFIRM_ALL,
                               {Answer::Yes, Answer::Yes, Answer::Yes},
                               {ITEM_A, ITEM_B, ITEM_SUB},
                               {},
                               0},
                    // No keeps an item and goes on; Cancel keeps that item and all after it.
                    PolicyCase{"AllNoYesCancel",
                               false,
                               CMD_CONFIRM_ALL,
                               {Answer::No, Answer::Yes, Answer::Cancel},
                               {ITEM_A, ITEM_B, ITEM_SUB},
                               {ITEM_A, ITEM_SUB},
                               2},
                    PolicyCase{
                        "FirstYes", false, CMD_CONFIRM_FIRST, {Answer::Yes}, {ITEM_A}, {}, 0},
                    // Until one deletion went through, every item asks.
                    PolicyCase{"FirstNoYes",
                               false,
                               CMD_CONFIRM_FIRST,
                               {Answer::No, Answer::Yes},
                               {ITEM_A, ITEM_B},
                               {ITEM_A},
                               1},
                    PolicyCase{"FirstCancel",
                               false,
                               CMD_CONFIRM_FIRST,
                               {Answer::Cancel},
                               {ITEM_A},
                               {ITEM_A, ITEM_B, ITEM_SUB},
                               3},
                    PolicyCase{"None", false, CMD_CONFIRM_NONE, {}, {}, {}, 0}),
    [](const testing::TestParamInfo<PolicyCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    AutoDisposal, PolicyTest,
    testing::Values(
        // The result is the OpResult of the last item: here OP_DECLINED_DIR.
        PolicyCase{"AllYesYesNo",
                   true,
                   CMD_CONFIRM_ALL,
                   {Answer::Yes, Answer::Yes, Answer::No},
                   {ITEM_A, ITEM_B, ITEM_SUB},
                   {ITEM_SUB},
                   2},
        PolicyCase{"AllNoYesYes",
                   true,
                   CMD_CONFIRM_ALL,
                   {Answer::No, Answer::Yes, Answer::Yes},
                   {ITEM_A, ITEM_B, ITEM_SUB},
                   {ITEM_A},
                   0},
        // Cancel stops the drop; what was deleted before stays deleted.
        PolicyCase{"AllYesCancel",
                   true,
                   CMD_CONFIRM_ALL,
                   {Answer::Yes, Answer::Cancel},
                   {ITEM_A, ITEM_B},
                   {ITEM_B, ITEM_SUB},
                   -1},
        PolicyCase{"FirstYes", true, CMD_CONFIRM_FIRST, {Answer::Yes}, {ITEM_A}, {}, 0},
        PolicyCase{"FirstNoNoYes",
                   true,
                   CMD_CONFIRM_FIRST,
                   {Answer::No, Answer::No, Answer::Yes},
                   {ITEM_A, ITEM_B, ITEM_SUB},
                   {ITEM_A, ITEM_B},
                   0},
        PolicyCase{"FirstCancel",
                   true,
                   CMD_CONFIRM_FIRST,
                   {Answer::Cancel},
                   {ITEM_A},
                   {ITEM_A, ITEM_B, ITEM_SUB},
                   -1},
        PolicyCase{"None", true, CMD_CONFIRM_NONE, {}, {}, {}, 0}),
    [](const testing::TestParamInfo<PolicyCase>& info) { return info.param.name; });

// An item the disk will not let go (a read-only file, or one inside a directory dropped) is
// named with the reason; the user goes on with the rest or stops there, and the trash keeps
// exactly the items still on the disk.
struct FailureCase {
    const char* name;
    bool autoDisposal;    // a drop of the three items, else Empty Trash of them
    const char* readOnly; // below C:\DOCS
    Answer answer;        // to the question about it
    std::vector<std::string> kept;
    int result; // of dropOnTrash, or emptyTrash's count left
};

void PrintTo(const FailureCase& failure, std::ostream* out) {
    *out << failure.name;
}

class DeletionFailureTest : public TrashDisposalTest,
                            public testing::WithParamInterface<FailureCase> {};

TEST_P(DeletionFailureTest, NamesTheItemAndGoesOnOrStops) {
    const FailureCase& failure = GetParam();
    ::chmod((c + "/DOCS/" + failure.readOnly).c_str(), 0444);
    appSettings.confirmPolicy = CMD_CONFIRM_NONE;
    answer({failure.answer});

    int result = 0;
    if (failure.autoDisposal) {
        appSettings.autoDisposal = 1;
        result = drop(docs, {"A.TXT", "B.TXT", "SUB"});
    } else {
        ASSERT_EQ(drop(docs, {"A.TXT", "B.TXT", "SUB"}), 0);
        result = emptyTrash(hwndTrash);
        EXPECT_EQ(trashPaths(), failure.kept);
    }

    std::string named = std::string("C:\\DOCS\\") + failure.readOnly;
    std::replace(named.begin(), named.end(), '/', '\\');
    EXPECT_EQ(texts(), std::vector<std::string>{"Unable to delete " + named +
                                                ".  Read-only file.  Continue operation?"});
    EXPECT_EQ(itemsOnDisk(), failure.kept);
    EXPECT_EQ(result, failure.result);
    ::chmod((c + "/DOCS/" + failure.readOnly).c_str(), 0644);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DeletionFailureTest,
    testing::Values(
        FailureCase{"EmptyingGoesOn", false, "A.TXT", Answer::Yes, {ITEM_A}, 1},
        FailureCase{"EmptyingStops", false, "A.TXT", Answer::No, {ITEM_A, ITEM_B, ITEM_SUB}, 3},
        // The directory holding what stayed stays, in the trash too.
        FailureCase{"EmptyingGoesOnPastAnEntryOfADirectory",
                    false,
                    "SUB/X.TXT",
                    Answer::Yes,
                    {ITEM_SUB},
                    1},
        FailureCase{"DisposalGoesOn", true, "A.TXT", Answer::Yes, {ITEM_A}, 0},
        FailureCase{"DisposalStops", true, "A.TXT", Answer::No, {ITEM_A, ITEM_B, ITEM_SUB}, -1}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(TrashDisposalTest, AnAutoDisposalDropWithNothingSelectedAnswersZero) {
    appSettings.autoDisposal = 1;
    EXPECT_EQ(dropSelectionOnTrash(listBoxOf(docs), hwndTrash), 0);
    EXPECT_EQ(itemsOnDisk().size(), 3u);
}

// Items gone from the disk meanwhile leave without a question.
TEST_F(TrashDisposalTest, EmptyingRemovesItemsDeletedMeanwhileWithoutAQuestion) {
    drop(docs, {"A.TXT", "SUB"});
    removeHostTree(c + "/DOCS/SUB");
    appSettings.confirmPolicy = CMD_CONFIRM_ALL;
    answer({Answer::Yes});

    EXPECT_EQ(emptyTrash(hwndTrash), 0);

    EXPECT_EQ(texts(), deleteQuestions({ITEM_A}));
    EXPECT_TRUE(trashRecords().empty());
    EXPECT_EQ(header(hwndTrash).selectedCount, 0);
}

// The question's text and caption; what the trash does after each answer.
struct CloseCase {
    const char* name;
    WORD policy;
    std::vector<Answer> answers; // the close question's, then the emptying's
    BOOL mayClose;
    std::size_t itemsLeft;  // on the disk and in the trash
    bool aReadOnly = false; // A.TXT will not be deleted
};

class CloseQueryTest : public TrashDisposalTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(CloseQueryTest, AsksWhetherToEmptyTheTrash) {
    const CloseCase& close = GetParam();
    drop(docs, {"A.TXT", "B.TXT"});
    if (close.aReadOnly) ::chmod((c + "/DOCS/A.TXT").c_str(), 0444);
    appSettings.confirmPolicy = close.policy;
    for (Answer given : close.answers)
        answer({given});

    EXPECT_EQ(queryCloseTrash(hwndTrash), close.mayClose);

    if (close.aReadOnly) {
        EXPECT_EQ(texts(), std::vector<std::string>{"Unable to delete C:\\DOCS\\A.TXT.  Read-only "
                                                    "file.  Continue operation?"});
    } else if (!close.answers.empty()) {
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen[0].text, "Do you want to delete the items in the trash?");
        EXPECT_EQ(seen[0].caption, "Tralo");
        EXPECT_EQ(seen[0].buttons, (std::vector<std::string>{"&Yes", "&No", "Cancel"}));
    }
    EXPECT_EQ(trashRecords().size(), close.itemsLeft);
    EXPECT_EQ(itemsOnDisk().size(), close.itemsLeft + 1); // SUB was never dropped
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CloseQueryTest,
    testing::Values(
        CloseCase{"Yes", CMD_CONFIRM_FIRST, {Answer::Yes, Answer::Yes}, TRUE, 0},
        // Whatever stays in the trash, the program may close.
        CloseCase{"YesThenNo", CMD_CONFIRM_ALL, {Answer::Yes, Answer::No, Answer::Yes}, TRUE, 1},
        CloseCase{"No", CMD_CONFIRM_ALL, {Answer::No}, TRUE, 2},
        CloseCase{"Cancel", CMD_CONFIRM_ALL, {Answer::Cancel}, FALSE, 2},
        CloseCase{"NoneEmptiesWithoutAsking", CMD_CONFIRM_NONE, {}, TRUE, 0},
        // An item that will not go is named: going on, the program closes with it left on
        // the disk; stopping there, the program stays, the trash showing what is left.
        CloseCase{
            "NoneGoesOnPastAnItemThatWillNotGo", CMD_CONFIRM_NONE, {Answer::Yes}, TRUE, 1, true},
        CloseCase{
            "NoneStopsAtAnItemThatWillNotGo", CMD_CONFIRM_NONE, {Answer::No}, FALSE, 2, true}),
    [](const testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

TEST_F(TrashDisposalTest, AnEmptyTrashMayCloseWithoutAQuestion) {
    appSettings.confirmPolicy = CMD_CONFIRM_ALL;
    EXPECT_TRUE(queryCloseTrash(hwndTrash));
    EXPECT_TRUE(seen.empty());
}

// Without its blocks the trash holds nothing and can delete nothing: emptying says so.
TEST_F(TrashDisposalTest, EmptyingATrashWhoseBlocksCannotBeLockedDeletesNothing) {
    drop(docs, {"A.TXT"});
    failNthMemoryOperation(HeapKind::Local, MemoryOperation::Lock, 1);
    answer({Answer::Ok});

    EXPECT_EQ(emptyTrash(hwndTrash), MOST_ENTRIES);

    EXPECT_EQ(texts(), std::vector<std::string>{"Unable to lock memory"});
    EXPECT_EQ(itemsOnDisk().size(), 3u);
    EXPECT_EQ(trashRecords().size(), 1u);
}

} // namespace
