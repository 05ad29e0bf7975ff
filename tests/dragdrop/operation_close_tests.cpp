// A close of the frame while a long drop runs asks first whether to cancel it: No lets the drop
// run to its end and keeps the program, Yes stops the drop and closes the frame once it has
// stopped.
#include "dragdrop/drag_fixture.h"

#include "base/operation_progress.h"
#include "dragdrop/transfer_batch.h"

namespace {

using namespace drag_testing;

class OperationCloseTest : public DragTest {
  protected:
    void TearDown() override {
        setOperationClock({});
        DragTest::TearDown();
    }

    // Copies D:\SRC's three files to E:\CUR; the user closes the frame as the first is taken up.
    void copyClosingOnTheWay(int answer) {
        appSettings.transferMode = CMD_COPY;
        answers = {answer};
        bool closed = false;
        DWORD now = 0;
        setOperationClock([&] {
            now += 60;
            if (!closed && operationProgress.entriesDone >= 1) {
                closed = true;
                PostMessage(hwndFrame, WM_CLOSE, 0, 0);
            }
            return now;
        });
        selectEntries(source, {"A.TXT", "B.TXT", "C.TXT"});
        transferToDirectory(listBoxOf(source), "E:\\CUR");
        setOperationClock({});
        ASSERT_TRUE(closed);
    }

    // A close of the frame waits in the queue.
    static bool closeWaits() {
        MSG msg;
        return PeekMessage(&msg, hwndFrame, WM_CLOSE, WM_CLOSE, PM_NOREMOVE) != FALSE;
    }
};

TEST_F(OperationCloseTest, NoLetsTheDropRunToItsEnd) {
    copyClosingOnTheWay(IDNO);
    ASSERT_EQ(shownBoxes.size(), 1u);
    EXPECT_EQ(shownBoxes[0].name, "The copy is not finished.  Do you want to cancel it?");
    EXPECT_EQ(shownBoxes[0].caption, "Tralo");
    EXPECT_FALSE(operationProgress.cancelled);
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT"})
        EXPECT_EQ(readHostFile(e + "/CUR/" + name), readHostFile(d + "/SRC/" + name)) << name;
    EXPECT_FALSE(closeWaits());
    EXPECT_TRUE(IsWindowEnabled(hwndFrame));
}

TEST_F(OperationCloseTest, YesStopsTheDropAndThenCloses) {
    copyClosingOnTheWay(IDYES);
    EXPECT_TRUE(operationProgress.cancelled);
    EXPECT_FALSE(hostExists(e + "/CUR/C.TXT"));
    EXPECT_EQ(readHostFile(d + "/SRC/C.TXT"), "ccccc");
    EXPECT_TRUE(closeWaits());
    MSG msg;
    PeekMessage(&msg, hwndFrame, WM_CLOSE, WM_CLOSE, PM_REMOVE); // the fixture closes it itself
}

// The progress window half way through a copy of large files, for a person to look at:
//   TRALO_SCREENSHOT_DIR=shots build/tests/dragdrop_tests --gtest_filter='*Screenshot*'
TEST_F(OperationCloseTest, ProgressWindowScreenshot) {
    for (const char* name : {"IMG0041.JPG", "IMG0042.JPG", "IMG0043.JPG"})
        writeHostFile(d + "/SRC/" + name, std::string(3 << 20, 'p'));
    refreshList(source, nullptr);
    runUntilIdle();
    DWORD now = 0;
    bool shot = false;
    // A long step at each look at the clock: the host copies each file in one piece.
    setOperationClock([&] {
        now += 200;
        if (!shot && operationProgress.window != 0 && operationProgress.bytesDone > (4 << 20)) {
            shot = true;
            saveScreenshot("tralo-progress.png");
        }
        return now;
    });
    appSettings.transferMode = CMD_COPY;
    selectEntries(source, {"IMG0041.JPG", "IMG0042.JPG", "IMG0043.JPG"});
    transferToDirectory(listBoxOf(source), "E:\\CUR");
    EXPECT_TRUE(shot);
}

} // namespace
