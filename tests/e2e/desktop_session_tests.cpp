// The built program on a virtual X display with the host window, driven by mouse and keys
// through xdotool, its effects checked on the disk, in zqwin.ini and on the screen.
#include "e2e/bell_listener.h"
#include "e2e/desktop_fixture.h"
#include "e2e/screen_text.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

using namespace testing_support;

TEST_F(DesktopSessionTest, OpensTheCommandLineDirectoryAndSavesTheDefaultsOnExit) {
    ::mkdir((driveC() + "/docs").c_str(), 0755);
    writeHostFile(driveC() + "/docs/a.txt", "hello\n");

    start({"C:\\DOCS"});
    waitForWindowWithRows("command-line-window", 2); // .. and A.TXT
    exitProgram();

    EXPECT_EQ(settings(), kDefaultSettings);
}

// The shell hands the name over as typed, relative to the directory Tralo starts in.
TEST_F(DesktopSessionTest, ARelativeDirectoryWithABlankOpensAsTheShellNamesIt) {
    ::mkdir((driveC() + "/my dir").c_str(), 0755);
    writeHostFile(driveC() + "/my dir/a.txt", "hello\n");

    start({"my dir"});
    waitForWindowWithRows("relative-window", 2); // .. and A.TXT
    exitProgram();
}

TEST_F(DesktopSessionTest, ACommandLineNamingAFileIsReportedAndOpensNothing) {
    writeHostFile(driveC() + "/notes.txt", "n");

    start({"notes.txt"});
    answerMessageBox("not-a-directory", "Return");
    // Only the trash's icon stands in the client: no caption above the icon row.
    const Screenshot shot = session().screenshot();
    EXPECT_FALSE(shot.find(kActiveCaption, frame(0, kClientTop),
                           frame(kFrameWidth, kFrameHeight - kIconRowHeight)))
        << "a directory window opened";
    exitProgram();
}

TEST_F(DesktopSessionTest, ViewChangesFromTheMenuAndAnAcceleratorAreSaved) {
    writeHostFile(driveC() + "/a.txt", "a");
    start({"C:\\"});
    const Point caption = waitForWindowWithRows("window", 2); // A.TXT and WINDOWS
    const int nameInk = inkInRow(session().screenshot(), caption, 0);

    openMenu(kViewMenu);
    session().key("s s");   // Sort By, then Size
    session().key("alt+d"); // the Date column
    // The date and time appear beside the name.
    EXPECT_TRUE(session().waitForScreen("date-column", [&](const Screenshot& shot) {
        return inkInRow(shot, caption, 0) > nameInk;
    }));
    exitProgram();

    std::string expected = kDefaultSettings;
    expected.replace(expected.find("View=Name"), 9, "View=Name,Date");
    expected.replace(expected.find("Sort=None"), 9, "Sort=Size");
    EXPECT_EQ(settings(), expected);
}

// A window manager's forced close destroys the host window under the program: it ends at
// once, as at the end of the session, without a question and without saving.
TEST_F(DesktopSessionTest, AHostWindowDestroyedFromOutsideEndsTheProgramSavingNothing) {
    writeHostFile(driveC() + "/a.txt", "a");
    start({"C:\\"});
    const Point caption = waitForWindowWithRows("window", 2); // A.TXT and WINDOWS
    selectRow("selected", caption, 0);                        // closing would ask first
    session().key("alt+d");                                   // a choice that a save would keep

    session().xdotool({"windowclose", session().window()});
    EXPECT_EQ(session().waitForExit(), std::optional<int>(0));
    EXPECT_FALSE(fileIn(windows(), "zqwin.ini").has_value());
}

TEST_F(DesktopSessionTest, ADriveButtonOpensAWindowOnItsDrive) {
    writeHostFile(driveD() + "/notes.txt", "n");
    ::mkdir((driveD() + "/work").c_str(), 0755);
    start({"C:\\"});
    const Point root = waitForWindowWithRows("c-window", 1); // WINDOWS

    // D:\ is a root: no "..", just NOTES.TXT and WORK.
    openDriveWindow(1, root, 2);
    exitProgram();
}

TEST_F(DesktopSessionTest, AClickSelectsARowAndAQuickClickOnTheNextRowIsNoDoubleClick) {
    ::mkdir((driveC() + "/docs").c_str(), 0755);
    ::mkdir((driveC() + "/docs/sub").c_str(), 0755);
    writeHostFile(driveC() + "/docs/a.txt", "a");
    writeHostFile(driveC() + "/docs/b.txt", "b");
    sortByName();
    start({"C:\\DOCS"});
    const Point docs = waitForWindowWithRows("docs-window", 4); // .., A.TXT, B.TXT, SUB

    // The first click selects B.TXT, the one right after it on the row below selects SUB in
    // its place; taken for a double click, it would open SUB.
    session().click(row(docs, 2));
    session().click(row(docs, 3));
    EXPECT_TRUE(session().waitForScreen("sub-selected", [&](const Screenshot& shot) {
        return showsRows(shot, docs, 4) && isSelected(shot, docs, 3) &&
               !isSelected(shot, docs, 1) && !isSelected(shot, docs, 2);
    }));
    exitProgram("y");
}

TEST_F(DesktopSessionTest, AClickBesideAQuestionRingsTheDesktopsBell) {
    ::mkdir((driveC() + "/docs").c_str(), 0755);
    writeHostFile(driveC() + "/docs/a.txt", "a");
    start({"C:\\DOCS"});
    const Point docs = waitForWindowWithRows("docs-window", 2);
    selectRow("a-selected", docs, 1); // so that the exit asks first
    BellListener bell(session().displayName());

    session().key("alt+F4");
    ASSERT_TRUE(session().waitForScreen(
        "exit-question", [&](const Screenshot& shot) { return messageBoxShown(shot); }));
    bell.rang();                   // the question's own beep, as it came up
    session().click(row(docs, 0)); // the window behind the question takes no input
    EXPECT_TRUE(eventually([&] { return bell.rang(); })) << "no bell";
    answerMessageBox("exit-question", "y");
    EXPECT_EQ(session().waitForExit(), std::optional<int>(0));
}

TEST_F(DesktopSessionTest, DraggingToAnotherWindowMovesByDefaultAndCopiesAfterAltC) {
    ::mkdir((driveC() + "/docs").c_str(), 0755);
    writeHostFile(driveC() + "/docs/a.txt", "alpha");
    writeHostFile(driveC() + "/docs/b.txt", "beta");
    sortByName();
    const auto [docs, drive] = openDocsBesideDriveD(3, 0); // .., A.TXT, B.TXT; D:\ is empty

    dragRow("a-selected", docs, 1, header(drive));
    EXPECT_TRUE(eventually([&] { return fileIn(driveD(), "a.txt") == "alpha"; }));
    EXPECT_FALSE(fileIn(driveC() + "/docs", "a.txt"));
    waitForRows("moved", docs, 2); // the source is listed again without A.TXT
    waitForRows("moved-target", drive, 1);

    session().key("alt+c");
    dragRow("b-selected", docs, 1, header(drive));
    EXPECT_TRUE(eventually([&] { return fileIn(driveD(), "b.txt") == "beta"; }));
    waitForRows("copied", drive, 2);
    EXPECT_EQ(fileIn(driveC() + "/docs", "b.txt"), "beta");
    exitProgram("y"); // B.TXT is still selected after the copy
}

// Dropping A.TXT where D:\ holds one asks whether to delete that one first: Cancel (Escape)
// and No keep both files, Yes replaces it, and the move takes the source away.
TEST_F(DesktopSessionTest, TheOverwriteQuestionIsAnsweredWithTheKeyboard) {
    ::mkdir((driveC() + "/docs").c_str(), 0755);
    writeHostFile(driveC() + "/docs/a.txt", "new");
    writeHostFile(driveD() + "/a.txt", "old");
    sortByName();
    const auto [docs, drive] = openDocsBesideDriveD(2, 1); // .. and A.TXT; A.TXT

    struct Answer {
        const char* keys;
        const char* target;
        bool sourceStays;
    };
    for (const Answer answer :
         {Answer{"Escape", "old", true}, Answer{"n", "old", true}, Answer{"y", "new", false}}) {
        SCOPED_TRACE(answer.keys);
        dragRow(std::string("select-before-") + answer.keys, docs, 1, header(drive));
        answerMessageBox(std::string("overwrite-") + answer.keys, answer.keys);
        EXPECT_TRUE(eventually([&] {
            return fileIn(driveD(), "a.txt") == answer.target &&
                   fileIn(driveC() + "/docs", "a.txt").has_value() == answer.sourceStays;
        }));
    }
    waitForRows("replaced", drive, 1);
    waitForRows("moved-away", docs, 1);
    exitProgram();
}

TEST_F(DesktopSessionTest, TheTrashCollectsADroppedFileAndEmptyingItFromTheMenuDeletesIt) {
    ::mkdir((driveC() + "/docs").c_str(), 0755);
    writeHostFile(driveC() + "/docs/a.txt", "a");
    writeHostFile(driveC() + "/docs/b.txt", "b");
    sortByName();
    start({"C:\\DOCS"});
    const Point docs = waitForWindowWithRows("docs-window", 3); // .., A.TXT, B.TXT
    const Screenshot before = session().screenshot();
    const int emptyInk = trashInk(before);
    const auto icon = before.find(kSelectionBlack, iconRowFrom(), iconRowTo());
    ASSERT_TRUE(icon) << "no trash icon";

    dragRow("a-selected", docs, 1, {icon->x, icon->y + 10});
    // Collected, A.TXT leaves the listing but stays on the disk until the trash is emptied.
    EXPECT_TRUE(session().waitForScreen("collected", [&](const Screenshot& shot) {
        return trashInk(shot) > emptyInk && showsRows(shot, docs, 2);
    }));
    EXPECT_TRUE(fileIn(driveC() + "/docs", "a.txt"));

    openMenu(kFileMenu);
    session().key("e"); // Empty Trash
    answerMessageBox("delete-question", "y");
    EXPECT_TRUE(eventually([&] { return !fileIn(driveC() + "/docs", "a.txt"); }));
    EXPECT_TRUE(session().waitForScreen(
        "emptied", [&](const Screenshot& shot) { return trashInk(shot) == emptyInk; }));
    EXPECT_EQ(fileIn(driveC() + "/docs", "b.txt"), "b");
    exitProgram();
}

// What the program could not do, as its boxes say it: a box over the frame showing each of
// the words (each a word of the text, which the box may break between lines).
class ReportedFailureTest : public DesktopSessionTest {
  protected:
    bool boxShows(const Screenshot& shot, const std::vector<std::string>& words) const {
        if (!messageBoxShown(shot)) return false;
        for (const std::string& word : words) {
            if (!findText(shot, word, frame(0, kClientTop), frame(kFrameWidth, kFrameHeight)))
                return false;
        }
        return true;
    }
    void waitForBox(const std::string& moment, const std::vector<std::string>& words) {
        EXPECT_TRUE(session().waitForScreen(
            moment, [&](const Screenshot& shot) { return boxShows(shot, words); }))
            << "no box with " << words.front() << " (" << moment << ")";
    }
    void waitForNoBox(const std::string& moment) {
        EXPECT_TRUE(session().waitForScreen(
            moment, [&](const Screenshot& shot) { return !messageBoxShown(shot); }));
    }
    Point trashIcon() {
        const auto ink = session().screenshot().find(kSelectionBlack, iconRowFrom(), iconRowTo());
        EXPECT_TRUE(ink.has_value()) << "no trash icon";
        return ink ? Point{ink->x, ink->y + 10} : Point{};
    }
};

// Under Confirmation None the trash is emptied at exit without a question; a read-only file
// in a directory there is named with the reason. Stopping there keeps the program, and the
// rest of the trash; going on deletes the rest, and the program ends with that file and its
// directory left on the disk.
TEST_F(ReportedFailureTest, AnEntryTheTrashCannotDeleteAtExitIsNamedAndTheUserGoesOnOrStops) {
    const std::string docs = driveC() + "/docs";
    ::mkdir(docs.c_str(), 0755);
    ::mkdir((docs + "/sub").c_str(), 0755);
    writeHostFile(docs + "/sub/x.txt", "x");
    ::chmod((docs + "/sub/x.txt").c_str(), 0444);
    writeHostFile(docs + "/b.txt", "b");
    writeHostFile(windows() + "/zqwin.ini", "[Tralo]\r\nSort=Name\r\nConfirmation=None\r\n");
    start({"C:\\DOCS"});
    const Point window = waitForWindowWithRows("docs-window", 3); // .., B.TXT, SUB
    const Point trash = trashIcon();
    dragRow("sub-selected", window, 2, trash);
    waitForRows("sub-collected", window, 2);
    dragRow("b-selected", window, 1, trash);
    waitForRows("b-collected", window, 1);
    const std::vector<std::string> named = {"C:\\DOCS\\SUB\\X.TXT.", "Read-only", "Continue"};

    session().key("alt+F4");
    waitForBox("x-named", named);
    session().key("n");
    waitForNoBox("stopped");
    EXPECT_TRUE(session().waitForScreen(
        "program-stays", [&](const Screenshot& shot) { return activeCaption(shot).has_value(); }));
    EXPECT_EQ(fileIn(docs, "b.txt"), "b") << "the rest stays with the stop";

    session().key("alt+F4");
    waitForBox("x-named-again", named);
    session().key("y");
    EXPECT_EQ(session().waitForExit(), std::optional<int>(0));
    EXPECT_EQ(fileIn(docs + "/sub", "x.txt"), "x");
    EXPECT_FALSE(fileIn(docs, "b.txt"));
    ::chmod((docs + "/sub/x.txt").c_str(), 0644);
}

// A click on a selected row is the list's own click: it selects that row alone, and a
// double click on a selected directory opens it. Only a press that moves off its place
// drags, and dropped back on its own row it is refused.
TEST_F(ReportedFailureTest, AClickOnASelectedRowSelectsItAloneAndOnlyAMovedPressDrags) {
    const std::string docs = driveC() + "/docs";
    ::mkdir(docs.c_str(), 0755);
    ::mkdir((docs + "/sub").c_str(), 0755);
    writeHostFile(docs + "/a.txt", "a");
    writeHostFile(docs + "/b.txt", "b");
    writeHostFile(docs + "/sub/x.txt", "x");
    sortByName();
    start({"C:\\DOCS"});
    const Point window = waitForWindowWithRows("docs-window", 4); // .., A.TXT, B.TXT, SUB
    auto selectsAlone = [&](int index, int other) {
        return [&, index, other](const Screenshot& shot) {
            return isSelected(shot, window, index) && !isSelected(shot, window, other) &&
                   !messageBoxShown(shot);
        };
    };
    auto selectsBoth = [&](const Screenshot& shot) {
        return isSelected(shot, window, 1) && isSelected(shot, window, 3);
    };

    selectRow("a-selected", window, 1);
    session().clickWith("ctrl", row(window, 3));
    EXPECT_TRUE(session().waitForScreen("a-and-sub-selected", selectsBoth));
    session().click(row(window, 1));
    EXPECT_TRUE(session().waitForScreen("a-alone", selectsAlone(1, 3)));

    session().clickWith("ctrl", row(window, 3));
    EXPECT_TRUE(session().waitForScreen("both-again", selectsBoth));
    session().doubleClick(row(window, 3));
    waitForRows("sub-opened", window, 2); // .. and X.TXT
    EXPECT_FALSE(messageBoxShown(session().screenshot()));

    selectRow("x-selected", window, 1);
    const Point x = row(window, 1);
    session().drag(x, {x.x + 40, x.y});
    waitForBox("refused", {"themselves."});
    session().key("Return");
    waitForNoBox("refusal-answered");
    EXPECT_EQ(fileIn(docs + "/sub", "x.txt"), "x");
    exitProgram();
}

} // namespace
