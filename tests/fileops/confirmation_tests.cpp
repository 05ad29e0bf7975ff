// The question before every deletion and overwrite, under the three policies.
#include "fileops/fileops_fixture.h"

#include "fileops/deletion.h"

#include <optional>

namespace {

using namespace dos_testing;
using namespace fileops_testing;

// Runs confirmAndDelete under the three confirmation policies against real files on a mapped
// drive. The table's rows each go through a file overwrite and a directory deletion, and the
// separate tests take up absent entries, mixed answers, character sets, long paths and lack of
// memory. A test first sets the policy in questions and queues the user's answers, then makes the
// call and compares the result, the boxes in seen and the host's files. The firstConfirmPending
// flag carries state from one call to the next. An answer left unused fails the test in TearDown,
// so the queue must match the boxes exactly.
struct PolicyCase {
    const char* name;
    ConfirmPolicy policy;
    bool pendingBefore;
    std::optional<Answer> answer; // none: no question may be asked
    OpResult fileResult;
    // Differs from fileResult just for a No: OP_DECLINED for the file, OP_DECLINED_DIR for the
    // tree.
    OpResult directoryResult;
    bool pendingAfter;
};

// GoogleTest finds this overload by argument type and prints the row's name instead of its raw
// bytes.
void PrintTo(const PolicyCase& given, std::ostream* out) {
    *out << given.name;
}

// A true flag turns false where the entry was deleted (FirstPendingYes, None) and stays true after
// a No or a cancel. None clears it without having asked.
const PolicyCase policyCases[] = {
    {"AllYes", ConfirmPolicy::All, false, Answer::Yes, OP_DONE, OP_DONE, false},
    {"AllNo", ConfirmPolicy::All, false, Answer::No, OP_DECLINED, OP_DECLINED_DIR, false},
    {"AllCancel", ConfirmPolicy::All, true, Answer::Cancel, OP_CANCELLED, OP_CANCELLED, true},
    {"AllEscape", ConfirmPolicy::All, true, Answer::Escape, OP_CANCELLED, OP_CANCELLED, true},
    {"FirstPendingYes", ConfirmPolicy::First, true, Answer::Yes, OP_DONE, OP_DONE, false},
    {"FirstPendingNo", ConfirmPolicy::First, true, Answer::No, OP_DECLINED, OP_DECLINED_DIR, true},
    {"FirstPendingCancel", ConfirmPolicy::First, true, Answer::Cancel, OP_CANCELLED, OP_CANCELLED,
     true},
    {"FirstAfterADeletion", ConfirmPolicy::First, false, std::nullopt, OP_DONE, OP_DONE, false},
    {"None", ConfirmPolicy::None, true, std::nullopt, OP_DONE, OP_DONE, false},
};

class ConfirmPolicyTest : public FileOpsTest, public testing::WithParamInterface<PolicyCase> {
  protected:
    // Runs the case on one entry and checks the question, the result and what is left.
    void check(const std::string& hostPath, const char* dosPath, ConfirmKind kind,
               OpResult expected) {
        const PolicyCase& given = GetParam();
        questions.policy = given.policy;
        questions.firstConfirmPending = given.pendingBefore;
        // Queued just when the row expects a question. In the other rows a box would find the
        // queue empty and fail the test.
        if (given.answer) answer({*given.answer});

        EXPECT_EQ(confirmAndDelete(dosPath, kind, &questions), expected);

        if (given.answer) {
            // Stops here if no box came, since the lines below read seen[0].
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].text, kind == CONFIRM_DELETE ? deleteQuestion(dosPath)
                                                           : overwriteQuestion(dosPath));
            EXPECT_EQ(seen[0].caption, "Tralo");
            EXPECT_EQ(seen[0].buttons, (std::vector<std::string>{"&Yes", "&No", "Cancel"}));
        } else {
            EXPECT_TRUE(seen.empty());
        }
        // The entry must be gone after OP_DONE and still there after a No, a cancel or an escape.
        EXPECT_EQ(hostExists(hostPath), expected != OP_DONE);
        EXPECT_EQ(questions.firstConfirmPending, given.pendingAfter);
    }
};

TEST_P(ConfirmPolicyTest, OverwritingAFile) {
    std::string c = mapDrive('C');
    writeHostFile(c + "/OLD.TXT", "old");
    check(c + "/OLD.TXT", "C:\\OLD.TXT", CONFIRM_OVERWRITE, GetParam().fileResult);
}

TEST_P(ConfirmPolicyTest, DeletingADirectoryTree) {
    std::string c = mapDrive('C');
    makeHostDirectory(c + "/DIR");
    // With a level below DIR, the deletion has to descend: DIR cannot be removed while SUB and its
    // file remain.
    makeHostDirectory(c + "/DIR/SUB");
    writeHostFile(c + "/DIR/SUB/A.TXT", "a");
    check(c + "/DIR", "C:\\DIR", CONFIRM_DELETE, GetParam().directoryResult);
}

// Nine rows times two tests give eighteen tests. The row's name becomes the end of the test's
// name, so it must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Policies, ConfirmPolicyTest, testing::ValuesIn(policyCases),
                         [](const auto& info) { return std::string(info.param.name); });

using ConfirmAndDeleteTest = FileOpsTest;

TEST_F(ConfirmAndDeleteTest, NothingInTheWayAsksNothingAndKeepsThePendingFlag) {
    mapDrive('C');
    // All would ask about an entry that exists, so silence here comes from there being nothing to
    // delete.
    questions.policy = ConfirmPolicy::All;
    for (ConfirmKind kind : {CONFIRM_OVERWRITE, CONFIRM_DELETE}) {
        // A missing file, a bare drive, and a path whose directory is missing, each tried with
        // both kinds.
        for (const char* path : {"C:\\NONE.TXT", "C:", "C:\\NODIR\\X"}) {
            EXPECT_EQ(confirmAndDelete(path, kind, &questions), OP_DONE) << path;
        }
    }
    EXPECT_TRUE(seen.empty());
    // OP_DONE without a deletion must not use up the first question, or the next real deletion
    // under First would go unasked.
    EXPECT_TRUE(questions.firstConfirmPending);
}

// Under First, one deletion that went through ends the questions of the operation; a No or a
// deletion that failed does not.
TEST_F(ConfirmAndDeleteTest, FirstAsksUntilOneDeletionWentThrough) {
    std::string c = mapDrive('C');
    for (const char* name : {"A", "B", "C", "D"})
        writeHostFile(c + "/" + name, name);
    ::chmod((c + "/B").c_str(), 0444);
    questions.policy = ConfirmPolicy::First;
    // No is for A, the first Yes for B, the second Yes for going on past read-only B, and the
    // third for C. D has no answer because it must not ask.
    answer({Answer::No, Answer::Yes, Answer::Yes, Answer::Yes});

    EXPECT_EQ(confirmAndDelete("C:\\A", CONFIRM_DELETE, &questions), OP_DECLINED);
    // Read-only: named, and the user goes on.
    EXPECT_EQ(confirmAndDelete("C:\\B", CONFIRM_DELETE, &questions), OP_DECLINED);
    // Two calls have ended without a deletion, so the question for C is still due.
    EXPECT_TRUE(questions.firstConfirmPending);
    EXPECT_EQ(confirmAndDelete("C:\\C", CONFIRM_DELETE, &questions), OP_DONE);
    // C's deletion cleared the flag, and that also covers an overwrite: the flag is shared by both
    // kinds.
    EXPECT_EQ(confirmAndDelete("C:\\D", CONFIRM_OVERWRITE, &questions), OP_DONE);

    EXPECT_EQ(texts(), (std::vector<std::string>{
                           deleteQuestion("C:\\A"), deleteQuestion("C:\\B"),
                           "Unable to delete C:\\B.  Read-only file.  Continue operation?",
                           deleteQuestion("C:\\C")}));
    EXPECT_TRUE(hostExists(c + "/A"));
    EXPECT_TRUE(hostExists(c + "/B"));
    EXPECT_FALSE(hostExists(c + "/C"));
    EXPECT_FALSE(hostExists(c + "/D"));
}

TEST_F(ConfirmAndDeleteTest, AllAsksAgainAfterEveryYes) {
    std::string c = mapDrive('C');
    writeHostFile(c + "/A", "a");
    writeHostFile(c + "/B", "b");
    questions.policy = ConfirmPolicy::All;
    answer({Answer::Yes, Answer::Yes});
    EXPECT_EQ(confirmAndDelete("C:\\A", CONFIRM_DELETE, &questions), OP_DONE);
    EXPECT_EQ(confirmAndDelete("C:\\B", CONFIRM_OVERWRITE, &questions), OP_DONE);
    // One box per call: the Yes for A does not cover B.
    EXPECT_EQ(seen.size(), 2u);
}

// The box draws ANSI; the path it names arrives in OEM.
TEST_F(ConfirmAndDeleteTest, TheQuestionShowsAnOemPathInTheAnsiCharacterSet) {
    std::string c = mapDrive('C');
    writeHostFile(c + "/\xc3\x89T\xc3\x89.TXT", "summer"); // "ÉTÉ.TXT" on the host
    questions.policy = ConfirmPolicy::All;
    answer({Answer::No});
    // The same letter has three encodings here: C3 89 in the host's UTF-8, 90 in OEM and C9 in
    // ANSI. A hex escape runs on through any hex digit, so the T after it is what ends it.
    EXPECT_EQ(confirmAndDelete("C:\\\x90T\x90.TXT", CONFIRM_DELETE, &questions), OP_DECLINED);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, deleteQuestion("C:\\\xc9T\xc9.TXT"));
}

TEST_F(ConfirmAndDeleteTest, AQuestionAboutALongPathIsShownWhole) {
    std::string c = mapDrive('C');
    std::string host = c;
    std::string dos = "C:";
    // Each round adds 9 characters to the 2 of "C:", so the loop stops after 27 rounds at 245, and
    // the file name brings the path to 254.
    while (dos.size() < 240) {
        host += "/DIRECTOR";
        dos += "\\DIRECTOR";
        makeHostDirectory(host);
    }
    writeHostFile(host + "/FILE.TXT", "x");
    dos += "\\FILE.TXT";
    questions.policy = ConfirmPolicy::All;
    answer({Answer::No});
    EXPECT_EQ(confirmAndDelete(dos.c_str(), CONFIRM_OVERWRITE, &questions), OP_DECLINED);
    EXPECT_EQ(texts(), std::vector<std::string>{overwriteQuestion(dos)});
}

TEST_F(ConfirmAndDeleteTest, NoMemoryForTheQuestionFailsAndKeepsTheFile) {
    std::string c = mapDrive('C');
    writeHostFile(c + "/A", "a");
    questions.policy = ConfirmPolicy::All;
    // One OK for each of the two error boxes; the deletion question itself is never shown.
    answer({Answer::Ok, Answer::Ok});

    failNthMemoryOperation(HeapKind::Local, MemoryOperation::Allocate, 1);
    EXPECT_EQ(confirmAndDelete("C:\\A", CONFIRM_DELETE, &questions), OP_FAILED);
    // This time the allocation succeeds and locking the block fails, which brings a different
    // message.
    failNthMemoryOperation(HeapKind::Local, MemoryOperation::Lock, 1);
    EXPECT_EQ(confirmAndDelete("C:\\A", CONFIRM_DELETE, &questions), OP_FAILED);

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].text, "Out of Local Heap!");
    EXPECT_EQ(seen[0].caption, "Tralo");
    EXPECT_EQ(seen[0].buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(seen[1].text, "Unable to lock memory");
    EXPECT_EQ(seen[1].caption, "Error"); // the system's own caption
    EXPECT_TRUE(hostExists(c + "/A"));
    // A question that could not be put counts as neither an answer nor a deletion.
    EXPECT_TRUE(questions.firstConfirmPending);
}

} // namespace
