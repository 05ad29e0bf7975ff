// The question before every deletion and overwrite, under the three policies.
#include "fileops/fileops_fixture.h"

#include "fileops/deletion.h"

#include <optional>

namespace {

using namespace dos_testing;
using namespace fileops_testing;

struct PolicyCase {
    const char* name;
    int policy;
    WORD pendingBefore;
    std::optional<Answer> answer; // none: no question may be asked
    OpResult fileResult;
    OpResult directoryResult;
    WORD pendingAfter;
};

void PrintTo(const PolicyCase& given, std::ostream* out) {
    *out << given.name;
}

const PolicyCase policyCases[] = {
    {"AllYes", CMD_CONFIRM_ALL, 0, Answer::Yes, OP_DONE, OP_DONE, 0},
    {"AllNo", CMD_CONFIRM_ALL, 0, Answer::No, OP_DECLINED, OP_DECLINED_DIR, 0},
    {"AllCancel", CMD_CONFIRM_ALL, 1, Answer::Cancel, OP_CANCELLED, OP_CANCELLED, 1},
    {"AllEscape", CMD_CONFIRM_ALL, 1, Answer::Escape, OP_CANCELLED, OP_CANCELLED, 1},
    {"FirstPendingYes", CMD_CONFIRM_FIRST, 1, Answer::Yes, OP_DONE, OP_DONE, 0},
    {"FirstPendingNo", CMD_CONFIRM_FIRST, 1, Answer::No, OP_DECLINED, OP_DECLINED_DIR, 1},
    {"FirstPendingCancel", CMD_CONFIRM_FIRST, 1, Answer::Cancel, OP_CANCELLED, OP_CANCELLED, 1},
    {"FirstAfterADeletion", CMD_CONFIRM_FIRST, 0, std::nullopt, OP_DONE, OP_DONE, 0},
    {"None", CMD_CONFIRM_NONE, 1, std::nullopt, OP_DONE, OP_DONE, 0},
};

class ConfirmPolicyTest : public FileOpsTest, public testing::WithParamInterface<PolicyCase> {
  protected:
    // Runs the case on one entry and checks the question, the result and what is left.
    void check(const std::string& hostPath, const char* dosPath, ConfirmKind kind,
               OpResult expected) {
        const PolicyCase& given = GetParam();
        appSettings.confirmPolicy = static_cast<WORD>(given.policy);
        appSettings.firstConfirmPending = given.pendingBefore;
        if (given.answer) answer({*given.answer});

        EXPECT_EQ(confirmAndDelete(dosPath, kind), expected);

        if (given.answer) {
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].text, kind == CONFIRM_DELETE ? deleteQuestion(dosPath)
                                                           : overwriteQuestion(dosPath));
            EXPECT_EQ(seen[0].caption, "Tralo");
            EXPECT_EQ(seen[0].buttons, (std::vector<std::string>{"&Yes", "&No", "Cancel"}));
        } else {
            EXPECT_TRUE(seen.empty());
        }
        EXPECT_EQ(hostExists(hostPath), expected != OP_DONE);
        EXPECT_EQ(appSettings.firstConfirmPending, given.pendingAfter);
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
    makeHostDirectory(c + "/DIR/SUB");
    writeHostFile(c + "/DIR/SUB/A.TXT", "a");
    check(c + "/DIR", "C:\\DIR", CONFIRM_DELETE, GetParam().directoryResult);
}

INSTANTIATE_TEST_SUITE_P(Policies, ConfirmPolicyTest, testing::ValuesIn(policyCases),
                         [](const auto& info) { return std::string(info.param.name); });

using ConfirmAndDeleteTest = FileOpsTest;

TEST_F(ConfirmAndDeleteTest, NothingInTheWayAsksNothingAndKeepsThePendingFlag) {
    mapDrive('C');
    appSettings.confirmPolicy = CMD_CONFIRM_ALL;
    for (ConfirmKind kind : {CONFIRM_OVERWRITE, CONFIRM_DELETE}) {
        for (const char* path : {"C:\\NONE.TXT", "C:", "C:\\NODIR\\X"}) {
            EXPECT_EQ(confirmAndDelete(path, kind), OP_DONE) << path;
        }
    }
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(appSettings.firstConfirmPending, 1);
}

// Under First, one deletion that went through ends the questions of the operation; a No or a
// deletion that failed does not.
TEST_F(ConfirmAndDeleteTest, FirstAsksUntilOneDeletionWentThrough) {
    std::string c = mapDrive('C');
    for (const char* name : {"A", "B", "C", "D"})
        writeHostFile(c + "/" + name, name);
    ::chmod((c + "/B").c_str(), 0444);
    appSettings.confirmPolicy = CMD_CONFIRM_FIRST;
    answer({Answer::No, Answer::Yes, Answer::Yes});

    EXPECT_EQ(confirmAndDelete("C:\\A", CONFIRM_DELETE), OP_DECLINED);
    EXPECT_EQ(confirmAndDelete("C:\\B", CONFIRM_DELETE), OP_FAILED); // read-only
    EXPECT_EQ(appSettings.firstConfirmPending, 1);
    EXPECT_EQ(confirmAndDelete("C:\\C", CONFIRM_DELETE), OP_DONE);
    EXPECT_EQ(confirmAndDelete("C:\\D", CONFIRM_OVERWRITE), OP_DONE);

    EXPECT_EQ(texts(), (std::vector<std::string>{deleteQuestion("C:\\A"), deleteQuestion("C:\\B"),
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
    appSettings.confirmPolicy = CMD_CONFIRM_ALL;
    answer({Answer::Yes, Answer::Yes});
    EXPECT_EQ(confirmAndDelete("C:\\A", CONFIRM_DELETE), OP_DONE);
    EXPECT_EQ(confirmAndDelete("C:\\B", CONFIRM_OVERWRITE), OP_DONE);
    EXPECT_EQ(seen.size(), 2u);
}

// The box draws ANSI; the path it names arrives in OEM.
TEST_F(ConfirmAndDeleteTest, TheQuestionShowsAnOemPathInTheAnsiCharacterSet) {
    std::string c = mapDrive('C');
    writeHostFile(c + "/\xc3\x89T\xc3\x89.TXT", "summer"); // "ÉTÉ.TXT" on the host
    appSettings.confirmPolicy = CMD_CONFIRM_ALL;
    answer({Answer::No});
    EXPECT_EQ(confirmAndDelete("C:\\\x90T\x90.TXT", CONFIRM_DELETE), OP_DECLINED);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, deleteQuestion("C:\\\xc9T\xc9.TXT"));
}

TEST_F(ConfirmAndDeleteTest, AQuestionAboutALongPathIsShownWhole) {
    std::string c = mapDrive('C');
    std::string host = c;
    std::string dos = "C:";
    while (dos.size() < 240) {
        host += "/DIRECTOR";
        dos += "\\DIRECTOR";
        makeHostDirectory(host);
    }
    writeHostFile(host + "/FILE.TXT", "x");
    dos += "\\FILE.TXT";
    appSettings.confirmPolicy = CMD_CONFIRM_ALL;
    answer({Answer::No});
    EXPECT_EQ(confirmAndDelete(dos.c_str(), CONFIRM_OVERWRITE), OP_DECLINED);
    EXPECT_EQ(texts(), std::vector<std::string>{overwriteQuestion(dos)});
}

TEST_F(ConfirmAndDeleteTest, NoMemoryForTheQuestionFailsAndKeepsTheFile) {
    std::string c = mapDrive('C');
    writeHostFile(c + "/A", "a");
    appSettings.confirmPolicy = CMD_CONFIRM_ALL;
    answer({Answer::Ok, Answer::Ok});

    failNthMemoryOperation(HeapKind::Local, MemoryOperation::Allocate, 1);
    EXPECT_EQ(confirmAndDelete("C:\\A", CONFIRM_DELETE), OP_FAILED);
    failNthMemoryOperation(HeapKind::Local, MemoryOperation::Lock, 1);
    EXPECT_EQ(confirmAndDelete("C:\\A", CONFIRM_DELETE), OP_FAILED);

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].text, "Out of Local Heap!");
    EXPECT_EQ(seen[0].caption, "Tralo");
    EXPECT_EQ(seen[0].buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(seen[1].text, "Unable to lock memory");
    EXPECT_EQ(seen[1].caption, "Error"); // the system's own caption
    EXPECT_TRUE(hostExists(c + "/A"));
    EXPECT_EQ(appSettings.firstConfirmPending, 1);
}

} // namespace
