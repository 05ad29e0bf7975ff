// A move whose source will not all go once its copy is whole: the entry that stays is named
// with the reason, once, and the user's answer goes on with the drop or stops it.
#include "drag_fixture.h"

#include <sys/stat.h>

namespace {

using namespace drag_testing;

struct AnswerCase {
    const char* name;
    int answer; // to the question about the entry that stays
};

void PrintTo(const AnswerCase& given, std::ostream* out) {
    *out << given.name;
}

class MoveSourceFailureTest : public DragTest, public testing::WithParamInterface<AnswerCase> {};

// D:\SRC\TREE, with a read-only X.TXT, moves onto drive E:, then ZED.TXT after it.
TEST_P(MoveSourceFailureTest, NamesTheEntryThatStaysAndAsksNothingMore) {
    makeHostDirectory(d + "/SRC/TREE");
    writeHostFile(d + "/SRC/TREE/X.TXT", "x");
    writeHostFile(d + "/SRC/TREE/Y.TXT", "y");
    ASSERT_EQ(::chmod((d + "/SRC/TREE/X.TXT").c_str(), 0444), 0);
    writeHostFile(d + "/SRC/ZED.TXT", "z");
    refreshList(source, nullptr);
    selectEntries(source, {"TREE", "ZED.TXT"});
    answerNext(GetParam().answer);

    drag(entryPoint(source, "TREE"), {windowCenter(driveButtons['E' - 'A'])});

    EXPECT_EQ(seenTexts(), std::vector<std::string>{"Unable to delete D:\\SRC\\TREE\\X.TXT.  "
                                                    "Read-only file.  Continue operation?"});
    EXPECT_EQ(readHostFile(e + "/CUR/TREE/X.TXT"), "x");
    EXPECT_EQ(readHostFile(e + "/CUR/TREE/Y.TXT"), "y");
    EXPECT_TRUE(hostExists(d + "/SRC/TREE/X.TXT"));
    // Going on, the rest of the source goes and the drop moves ZED.TXT too; stopping, both
    // stay.
    bool wentOn = GetParam().answer == IDYES;
    if (wentOn) {
        EXPECT_FALSE(hostExists(d + "/SRC/TREE/Y.TXT"));
    }
    EXPECT_EQ(hostExists(e + "/CUR/ZED.TXT"), wentOn);
    EXPECT_EQ(hostExists(d + "/SRC/ZED.TXT"), !wentOn);
    ::chmod((d + "/SRC/TREE/X.TXT").c_str(), 0644);
}

INSTANTIATE_TEST_SUITE_P(Answers, MoveSourceFailureTest,
                         testing::Values(AnswerCase{"GoOn", IDYES}, AnswerCase{"Stop", IDNO}),
                         [](const testing::TestParamInfo<AnswerCase>& info) {
                             return info.param.name;
                         });

} // namespace
