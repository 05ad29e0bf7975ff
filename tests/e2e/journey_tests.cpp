// Journeys through the whole program under X, each checked as its user would check it: the
// files on the disk, the texts and rows on the screen, the settings saved.
#include "e2e/desktop_fixture.h"
#include "e2e/screen_text.h"

#include <platform/dos.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>

namespace {

using namespace testing_support;

const Point kOptionsMenu{136, 10};
// An active caption's title, and a selected row's name, are white.
constexpr Rgb kWhite{255, 255, 255};

// The program's questions.
const std::string kTrashQuestion = "Do you want to delete the items in the trash?";
std::string deleteQuestion(const std::string& path) {
    return "Do you really want to delete " + path + "?";
}

// The settings file the program writes with the defaults but for the changed keys.
std::string savedWith(const std::vector<std::pair<std::string, std::string>>& changes) {
    std::string saved = kDefaultSettings;
    for (const auto& [from, to] : changes)
        saved.replace(saved.find(from), from.size(), to);
    return saved;
}
const std::pair<std::string, std::string> kSortedByName{"Sort=None", "Sort=Name"};

// A count as the listings show it, its digits grouped by thousands with commas.
std::string withThousands(size_t count) {
    std::string digits = std::to_string(count);
    for (size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

class JourneyTest : public DesktopSessionTest {
  protected:
    void makeFolder(const std::string& path) { ::mkdir(path.c_str(), 0755); }
    // C:\DOCS holding the files, named in lower case on the disk, each with its contents.
    void makeDocs(const std::vector<std::pair<std::string, std::string>>& files) {
        makeFolder(docsFolder());
        for (const auto& [name, contents] : files)
            writeHostFile(docsFolder() + "/" + name, contents);
    }
    std::string docsFolder() const { return driveC() + "/docs"; }
    // Starts the program on C:\DOCS sorted by name, and waits for its window of `rows` rows.
    Point openDocs(int rows) {
        sortByName();
        start({"C:\\DOCS"});
        return waitForWindowWithRows("docs-window", rows);
    }

    // Whether the frame shows the text, standing on its own.
    bool showsText(const Screenshot& shot, const std::string& text,
                   Rgb ink = kSelectionBlack) const {
        return findText(shot, text, frame(0, 0), frame(kFrameWidth, kFrameHeight), ink).has_value();
    }
    void waitForText(const std::string& moment, const std::string& text) {
        EXPECT_TRUE(session().waitForScreen(
            moment, [&](const Screenshot& shot) { return showsText(shot, text); }))
            << "the screen never showed \"" << text << "\" (" << moment << ")";
    }

    // Waits for the question that shows `text`, answers it with keys and waits for it to go.
    void answerQuestion(const std::string& moment, const std::string& text,
                        const std::string& keys) {
        waitForText(moment, text);
        session().key(keys);
        EXPECT_TRUE(session().waitForScreen(
            moment + "-answered", [&](const Screenshot& shot) { return !showsText(shot, text); }))
            << "\"" << text << "\" stayed after " << keys;
    }

    // Waits for the active window to be the directory window titled `title`, listing `rows`.
    void waitForDirectory(const std::string& moment, Point caption, const std::string& title,
                          int rows) {
        EXPECT_TRUE(session().waitForScreen(
            moment,
            [&](const Screenshot& shot) {
                return showsRows(shot, caption, rows) &&
                       findText(shot, title, caption, {caption.x + kFrameWidth, caption.y + 20},
                                kWhite);
            }))
            << "never showed " << title << " with " << rows << " rows";
    }

    // Whether the row of the window shows the text (its name, or a column's value).
    bool rowShows(const Screenshot& shot, Point caption, int index, const std::string& text) const {
        const Point middle = row(caption, index);
        return findText(shot, text, {caption.x - kNameIndent, middle.y - 10},
                        {caption.x + kFrameWidth / 2, middle.y - 4})
            .has_value();
    }

    // The digits and commas that follow the label and a blank, the first such label in the box.
    std::string numberBeside(const Screenshot& shot, const std::string& label, Point from,
                             Point to) const {
        const auto at = findText(shot, label, from, to);
        if (!at) return "";
        return readText(shot, {at->x + TextPicture(label + " ").advance(), at->y}, "0123456789,");
    }

    // Alt+F4 asks `question` before the program ends; `keys` answer it.
    void exitAnswering(const std::string& question, const std::string& keys) {
        session().key("alt+F4");
        answerQuestion("exit-question", question, keys);
        EXPECT_EQ(session().waitForExit(), std::optional<int>(0));
    }

    // Selects the rows from `first` to `last` (a click, then Shift and a click) and drops
    // them on the trash icon.
    void trashRows(Point caption, int first, int last) {
        selectRow("first-to-trash", caption, first);
        if (last != first) {
            session().clickWith("shift", row(caption, last));
            EXPECT_TRUE(session().waitForScreen("last-to-trash", [&](const Screenshot& shot) {
                return isSelected(shot, caption, last);
            }));
        }
        session().drag(row(caption, first), trashIcon());
    }

    // A point on the trash icon, found at the left of the icon row.
    Point trashIcon() {
        const auto ink = session().screenshot().find(kSelectionBlack, iconRowFrom(), iconRowTo());
        EXPECT_TRUE(ink.has_value()) << "no trash icon";
        return ink ? Point{ink->x, ink->y + 10} : Point{};
    }
    // The black of the trash icon's picture, without its title: the title of the active icon
    // shows white on the caption's colour.
    int trashPictureInk(const Screenshot& shot) const {
        return shot.count(kSelectionBlack, iconRowFrom(),
                          frame(kIconRowWidth, kFrameHeight - kIconRowHeight / 2));
    }
    // Where rows count from in a maximized window, which has no caption of its own: as if
    // its caption stood right above the top of the MDI client.
    Point maximizedCaption() const { return frame(0, kClientTop - 20); }
};

TEST_F(JourneyTest, TheOpenTrashShowsItsTotalsAndGivesEntriesBackByDragging) {
    makeDocs({{"a.txt", "aaaa"}, {"b.txt", "bbbbbb"}});
    const Point docs = openDocs(3); // .., A.TXT, B.TXT
    const int emptyTrashInk = trashPictureInk(session().screenshot());
    trashRows(docs, 1, 2);
    waitForRows("collected", docs, 1);

    session().doubleClick(trashIcon());
    waitForActiveWindow("trash-open", [&](const Screenshot& shot, Point caption) {
        return caption.y > docs.y && showsText(shot, "2 Entries - 10 Bytes") &&
               showsText(shot, "C:\\DOCS\\A.TXT");
    });
    // Maximized, the trash has room for its whole header.
    session().key("alt+minus x");
    const Point trash = maximizedCaption();
    waitForText("trash-maximized", "C:\\DOCS\\B.TXT");
    session().click(row(trash, 0));
    waitForText("a-selected", "2 Entries - 10 Bytes   1 Selected - 4 Bytes");
    session().clickWith("ctrl", row(trash, 1));
    waitForText("both-selected", "2 Entries - 10 Bytes   2 Selected - 10 Bytes");
    session().clickWith("ctrl", row(trash, 0));
    waitForText("b-selected", "2 Entries - 10 Bytes   1 Selected - 6 Bytes");

    // B.TXT dropped on drive D: moves there and leaves the trash.
    session().drag(row(trash, 1), driveButton(session().screenshot(), 1).value_or(Point{}));
    EXPECT_TRUE(eventually([&] { return fileIn(driveD(), "b.txt") == "bbbbbb"; }));
    EXPECT_FALSE(fileIn(docsFolder(), "b.txt"));
    waitForText("b-moved-out", "1 Entries - 4 Bytes");

    // A.TXT dropped back on its own window is taken out of the trash where it stands; the
    // trash, empty, becomes its empty icon again.
    session().key("alt+minus r");
    const Point restored = waitForActiveWindow(
        "trash-restored", [&](const Screenshot&, Point caption) { return caption.y > docs.y; });
    selectRow("a-selected-again", restored, 0);
    session().drag(row(restored, 0), header(docs));
    EXPECT_TRUE(session().waitForScreen("a-given-back", [&](const Screenshot& shot) {
        return showsRows(shot, docs, 2) && trashPictureInk(shot) == emptyTrashInk;
    }));
    EXPECT_EQ(fileIn(docsFolder(), "a.txt"), "aaaa");
    exitProgram();
}

// Emptying asks for every entry in turn: No keeps that one and goes on, Cancel keeps it and
// every one after it.
TEST_F(JourneyTest, EmptyTrashAnsweredNoGoesOnAndCancelStops) {
    makeDocs({{"a.txt", "a"}, {"b.txt", "b"}, {"c.txt", "c"}});
    const Point docs = openDocs(4); // .., A.TXT, B.TXT, C.TXT
    trashRows(docs, 1, 3);
    waitForRows("collected", docs, 1);

    session().key("alt+t");
    answerQuestion("a-asked", deleteQuestion("C:\\DOCS\\A.TXT"), "n");
    answerQuestion("b-asked", deleteQuestion("C:\\DOCS\\B.TXT"), "Escape");
    // The emptying is over (the trash opens) and has kept all three.
    session().doubleClick(trashIcon());
    waitForActiveWindow("trash-open", [&](const Screenshot& shot, Point caption) {
        return caption.y > docs.y && showsText(shot, "3 Entries - 3 Bytes");
    });
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        EXPECT_TRUE(fileIn(docsFolder(), name)) << name;
    exitAnswering(kTrashQuestion, "n");
}

// Under First only the first deletion of an emptying asks; under None none does, not even
// the trash's question at the end.
TEST_F(JourneyTest, TheFirstPolicyAsksOnceAndNoneNeverAndTheChoiceIsSaved) {
    makeDocs({{"a.txt", "a"}, {"b.txt", "b"}, {"c.txt", "c"}, {"d.txt", "d"}});
    const Point docs = openDocs(5);

    openMenu(kOptionsMenu);
    session().key("d f"); // Confirm Deletions?, First
    trashRows(docs, 1, 2);
    waitForRows("a-b-collected", docs, 3);
    session().key("alt+t");
    answerQuestion("first-asked", deleteQuestion("C:\\DOCS\\A.TXT"), "y");
    // B.TXT goes without a question of its own.
    EXPECT_TRUE(eventually(
        [&] { return !fileIn(docsFolder(), "a.txt") && !fileIn(docsFolder(), "b.txt"); }));

    openMenu(kOptionsMenu);
    session().key("d n"); // Confirm Deletions?, None
    trashRows(docs, 1, 1);
    waitForRows("c-collected", docs, 2);
    session().key("alt+t");
    EXPECT_TRUE(eventually([&] { return !fileIn(docsFolder(), "c.txt"); }));
    // The trash asks nothing at the end either: it is emptied.
    trashRows(docs, 1, 1);
    waitForRows("d-collected", docs, 1);
    exitProgram();
    EXPECT_FALSE(fileIn(docsFolder(), "d.txt"));

    EXPECT_EQ(settings(), savedWith({kSortedByName, {"Confirmation=All", "Confirmation=None"}}));
}

// The trash's question at the end: Cancel keeps the program, No ends it with the entries
// left on the disk and the settings saved.
TEST_F(JourneyTest, TheTrashQuestionAtExitCancelledKeepsTheProgramAndNoKeepsTheFiles) {
    makeDocs({{"a.txt", "a"}});
    const Point docs = openDocs(2);
    trashRows(docs, 1, 1);
    waitForRows("collected", docs, 1);

    session().key("alt+F4");
    answerQuestion("exit-cancelled", kTrashQuestion, "Escape");
    exitAnswering(kTrashQuestion, "n");
    EXPECT_EQ(fileIn(docsFolder(), "a.txt"), "a");
    EXPECT_EQ(settings(), savedWith({kSortedByName}));
}

// The end of the session asks the trash too; Yes deletes its entries, and nothing is saved.
TEST_F(JourneyTest, TheTrashQuestionAtTheEndOfTheSessionAnsweredYesDeletesTheEntries) {
    makeDocs({{"a.txt", "a"}});
    const Point docs = openDocs(2);
    const std::string settingsBefore = settings();
    trashRows(docs, 1, 1);
    waitForRows("collected", docs, 1);

    session().signal(SIGTERM);
    answerQuestion("session-end", kTrashQuestion, "y");
    answerQuestion("delete-a", deleteQuestion("C:\\DOCS\\A.TXT"), "y");
    EXPECT_EQ(session().waitForExit(), std::optional<int>(0));
    EXPECT_FALSE(fileIn(docsFolder(), "a.txt"));
    EXPECT_EQ(settings(), settingsBefore);
}

// With the option on, a drop on the trash deletes at once, and the option is saved.
TEST_F(JourneyTest, AutoTrashDisposalEmptiesTheTrashAndDeletesWhatIsDroppedOnIt) {
    makeDocs({{"a.txt", "a"}, {"b.txt", "b"}});
    const Point docs = openDocs(3);
    const int emptyTrashInk = trashPictureInk(session().screenshot());
    trashRows(docs, 1, 1);
    waitForRows("a-collected", docs, 2);

    // Switching it on empties the trash first.
    openMenu(kOptionsMenu);
    session().key("t"); // Auto Trash Disposal
    answerQuestion("a-asked", deleteQuestion("C:\\DOCS\\A.TXT"), "y");
    EXPECT_TRUE(eventually([&] { return !fileIn(docsFolder(), "a.txt"); }));

    trashRows(docs, 1, 1);
    answerQuestion("b-asked", deleteQuestion("C:\\DOCS\\B.TXT"), "y");
    EXPECT_TRUE(eventually([&] { return !fileIn(docsFolder(), "b.txt"); }));
    EXPECT_TRUE(session().waitForScreen("b-deleted", [&](const Screenshot& shot) {
        return showsRows(shot, docs, 1) && trashPictureInk(shot) == emptyTrashInk;
    }));
    exitProgram();

    EXPECT_EQ(settings(), savedWith({kSortedByName, {"AutoDisp=No", "AutoDisp=Yes"}}));
}

// The bytes an ordinary user may still fill on the disk of `path`, watched from the watch's
// start until stop: the disk is shared, and others write to it and free it meanwhile, so a
// count read by the program between the two lies within what the watch saw.
class FreeSpaceWatch {
  public:
    explicit FreeSpaceWatch(std::string path) : path_(std::move(path)) {
        sample();
        thread_ = std::thread([this] {
            while (!stopped_) {
                sample();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~FreeSpaceWatch() { stop(); }
    FreeSpaceWatch(const FreeSpaceWatch&) = delete;
    FreeSpaceWatch& operator=(const FreeSpaceWatch&) = delete;

    void stop() {
        stopped_ = true;
        if (thread_.joinable()) thread_.join();
        sample();
    }
    // Whether `bytes` is a count the disk had while watched. A write or a deletion quicker
    // than the watch's look every millisecond can pass it unseen; it can move no more
    // than kUnseen.
    bool saw(std::uint64_t bytes) const {
        return bytes + kUnseen >= lowest_ && bytes <= highest_ + kUnseen;
    }
    std::uint64_t lowest() const { return lowest_; }
    std::uint64_t highest() const { return highest_; }

  private:
    static constexpr std::uint64_t kUnseen = 1 << 20;

    void sample() {
        struct statvfs disk {};
        if (::statvfs(path_.c_str(), &disk) != 0) return;
        const std::uint64_t free = static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize;
        lowest_ = std::min(lowest_.load(), free);
        highest_ = std::max(highest_.load(), free);
    }

    std::string path_;
    std::atomic<std::uint64_t> lowest_ = UINT64_MAX;
    std::atomic<std::uint64_t> highest_ = 0;
    std::atomic<bool> stopped_ = false;
    std::thread thread_;
};

// Alt+F shows a line for each drive of the bar, a missing one as such; the window comes back
// at the next start and Alt+F closes it.
TEST_F(JourneyTest, TheDiskFreeSpaceWindowShowsEachDriveAndComesBackAtTheNextStart) {
    writeHostFile(windows() + "/SYSTEM.INI", "[drives]\r\nC=" + driveC() + "\r\nD=" + driveD() +
                                                 "\r\nE=" + driveC() + "/missing\r\n");
    start({"C:\\"});
    waitForWindowWithRows("c-window", 1); // WINDOWS
    FreeSpaceWatch freeOnC(driveC());
    session().key("alt+f");
    waitForText("free-space", "E: Disk missing");
    // The window stands in the top-right corner of the MDI client.
    const Point from = frame(kFrameWidth / 2, kClientTop);
    const Screenshot shot = session().screenshot();
    freeOnC.stop();
    EXPECT_TRUE(
        findText(shot, "Disk Free Space", from, frame(kFrameWidth, kClientTop + 20), kWhite));
    const Point to = frame(kFrameWidth, kFrameHeight / 2);
    EXPECT_NE(numberBeside(shot, "D:", from, to), "") << "no free bytes beside D:";
    const std::string shown = numberBeside(shot, "C:", from, to);
    std::string digits = shown;
    std::erase(digits, ',');
    ASSERT_FALSE(digits.empty()) << "no free bytes beside C:";
    EXPECT_EQ(shown, withThousands(std::stoull(digits)));
    EXPECT_TRUE(freeOnC.saw(std::stoull(digits)))
        << shown << " while the disk had from " << freeOnC.lowest() << " to " << freeOnC.highest()
        << " bytes free";
    exitProgram();
    EXPECT_EQ(settings(), savedWith({{"DiskFreeSpace=No", "DiskFreeSpace=Yes"}}));

    start({"C:\\"});
    waitForText("free-space-again", "E: Disk missing");
    session().key("alt+f");
    EXPECT_TRUE(session().waitForScreen("free-space-closed", [&](const Screenshot& shot) {
        return !showsText(shot, "E: Disk missing");
    }));
    exitProgram();
    EXPECT_EQ(settings(), kDefaultSettings);
}

TEST_F(JourneyTest, ADoubleClickOpensADirectoryInItsWindowAndOneOnDotDotGoesBack) {
    makeDocs({{"a.txt", "a"}});
    makeFolder(docsFolder() + "/sub");
    writeHostFile(docsFolder() + "/sub/x.txt", "x");
    writeHostFile(docsFolder() + "/sub/y.txt", "y");
    const Point window = openDocs(3); // .., A.TXT, SUB

    session().doubleClick(row(window, 2));
    waitForDirectory("in-sub", window, "C:\\DOCS\\SUB\\*.*", 3); // .., X.TXT, Y.TXT
    EXPECT_TRUE(showsText(session().screenshot(), "X.TXT"));
    session().doubleClick(row(window, 0));
    waitForDirectory("back-in-docs", window, "C:\\DOCS\\*.*", 3);
    EXPECT_TRUE(showsText(session().screenshot(), "A.TXT"));
    // Enter opens the selected directory as a double click does.
    selectRow("sub-selected", window, 2);
    session().key("Return");
    waitForDirectory("in-sub-again", window, "C:\\DOCS\\SUB\\*.*", 3);
    exitProgram();
}

// Shift extends the selection to a range, Control adds one entry, a right click takes one
// away; the drop moves all that is selected.
TEST_F(JourneyTest, ASelectionMadeWithShiftControlAndTheRightButtonIsDroppedTogether) {
    makeDocs(
        {{"a.txt", "1"}, {"b.txt", "22"}, {"c.txt", "333"}, {"d.txt", "4444"}, {"e.txt", "55555"}});
    sortByName();
    // Named points, not a structured binding: the lambdas below capture them.
    const auto windows = openDocsBesideDriveD(6, 0); // .., A.TXT to E.TXT; D:\ is empty
    const Point docs = windows.docs, drive = windows.drive;

    session().click(row(docs, 1));
    session().clickWith("shift", row(docs, 3));
    session().clickWith("ctrl", row(docs, 5));
    EXPECT_TRUE(session().waitForScreen("selected", [&](const Screenshot& shot) {
        return isSelected(shot, docs, 1) && isSelected(shot, docs, 2) &&
               isSelected(shot, docs, 3) && !isSelected(shot, docs, 4) &&
               isSelected(shot, docs, 5) &&
               showsText(shot, "6 Entries - 15 Bytes   4 Selected - 11 Bytes");
    }));
    session().rightClick(row(docs, 2));
    EXPECT_TRUE(session().waitForScreen("b-taken-away", [&](const Screenshot& shot) {
        return !isSelected(shot, docs, 2) && isSelected(shot, docs, 1) &&
               showsText(shot, "6 Entries - 15 Bytes   3 Selected - 9 Bytes");
    }));

    session().drag(row(docs, 3), header(drive));
    waitForRows("moved", drive, 3);
    waitForRows("left", docs, 3); // .., B.TXT and D.TXT
    for (const auto& [name, contents] : std::vector<std::pair<std::string, std::string>>{
             {"a.txt", "1"}, {"c.txt", "333"}, {"e.txt", "55555"}}) {
        EXPECT_EQ(fileIn(driveD(), name), contents) << name;
        EXPECT_FALSE(fileIn(docsFolder(), name)) << name;
    }
    EXPECT_EQ(fileIn(docsFolder(), "b.txt"), "22");
    EXPECT_EQ(fileIn(docsFolder(), "d.txt"), "4444");
    exitProgram();
}

// A file dropped on is replaced by one whole file or not at all: two files dropped on it are
// refused before anything changes, and a file removed behind the listing's back, dropped on
// it and answered Yes, leaves it as it was.
TEST_F(JourneyTest, AFileDroppedOnIsReplacedOnlyByOneWholeFile) {
    makeDocs({{"a.txt", "alpha"}, {"b.txt", "beta"}});
    writeHostFile(driveD() + "/t.txt", "target");
    sortByName();
    // Named points, not a structured binding: the lambdas below capture them.
    const auto windows = openDocsBesideDriveD(3, 1); // .., A.TXT, B.TXT; T.TXT
    const Point docs = windows.docs, drive = windows.drive;

    session().click(row(docs, 1));
    session().clickWith("shift", row(docs, 2));
    EXPECT_TRUE(session().waitForScreen("both-selected", [&](const Screenshot& shot) {
        return isSelected(shot, docs, 1) && isSelected(shot, docs, 2);
    }));
    session().drag(row(docs, 1), row(drive, 0));
    answerQuestion("refused", "Only one file or directory can be moved to D:\\T.TXT.", "Return");
    EXPECT_EQ(fileIn(driveD(), "t.txt"), "target");
    EXPECT_EQ(fileIn(docsFolder(), "a.txt"), "alpha");
    EXPECT_EQ(fileIn(docsFolder(), "b.txt"), "beta");

    ::unlink((docsFolder() + "/a.txt").c_str()); // still listed
    dragRow("gone-selected", docs, 1, row(drive, 0));
    // Named before anything is asked or changed: the file on the row is kept.
    answerQuestion("gone", "Unable to move C:\\DOCS\\A.TXT.  It no longer exists", "Return");
    waitForRows("gone-unlisted", docs, 2);
    EXPECT_EQ(fileIn(driveD(), "t.txt"), "target");
    exitProgram();
}

// A drop on "..", on a drive's button and on a directory window's icon each put the file in
// that directory.
TEST_F(JourneyTest, DropsOnDotDotOnADriveButtonAndOnAnIconGoToTheirDirectories) {
    makeFolder(docsFolder());
    makeFolder(docsFolder() + "/sub");
    for (const char* name : {"x.txt", "y.txt", "z.txt"})
        writeHostFile(docsFolder() + "/sub/" + name, name);
    sortByName();
    start({"C:\\DOCS\\SUB"});
    const Point sub = waitForWindowWithRows("sub-window", 4); // .., X.TXT, Y.TXT, Z.TXT
    // D:\ opened from its button, then made an icon beside the trash's.
    openDriveWindow(1, sub, 0);
    session().key("alt+minus n");
    session().click({sub.x + 100, sub.y + 8}); // the icon stays active until then
    waitForActiveWindow("sub-active", [&](const Screenshot&, Point caption) {
        return caption.x == sub.x && caption.y == sub.y;
    });
    const auto driveIcon = session().screenshot().find(
        kSelectionBlack, frame(kIconRowWidth, kFrameHeight - kIconRowHeight),
        frame(kFrameWidth, kFrameHeight));
    ASSERT_TRUE(driveIcon) << "no icon of D:\\";

    dragRow("x-selected", sub, 1, row(sub, 0));
    EXPECT_TRUE(eventually([&] { return fileIn(docsFolder(), "x.txt") == "x.txt"; }));
    waitForRows("x-moved-up", sub, 3);
    dragRow("y-selected", sub, 1, driveButton(session().screenshot(), 1).value_or(Point{}));
    EXPECT_TRUE(eventually([&] { return fileIn(driveD(), "y.txt") == "y.txt"; }));
    waitForRows("y-moved-to-d", sub, 2);
    dragRow("z-selected", sub, 1, {driveIcon->x, driveIcon->y + 10});
    EXPECT_TRUE(eventually([&] { return fileIn(driveD(), "z.txt") == "z.txt"; }));
    waitForRows("z-moved-to-the-icon", sub, 1);
    EXPECT_FALSE(fileIn(docsFolder() + "/sub", "x.txt") || fileIn(docsFolder() + "/sub", "y.txt") ||
                 fileIn(docsFolder() + "/sub", "z.txt"));
    exitProgram();
}

// A pattern typed into Include... filters the listing; a character no file name may hold is
// questioned at once: Retry takes it out, Cancel puts back "*.*".
TEST_F(JourneyTest, TheIncludePatternFiltersTheListingAndAForbiddenCharacterIsQuestioned) {
    makeDocs({{"a.txt", "a"}, {"b.doc", "b"}, {"notes.txt", "n"}});
    const Point docs = openDocs(4); // .., A.TXT, B.DOC, NOTES.TXT
    const std::string question = "You may only enter valid filename characters.";

    openMenu(kViewMenu);
    session().key("i"); // Include..., its pattern selected
    waitForText("include", "Executables");
    session().key("asterisk period t space");
    answerQuestion("blank-asked", question, "r");
    // The field holds "*.T" again, with the caret at its start.
    session().key("End x t Return");
    // No ".." either: its name does not match.
    waitForDirectory("txt-only", docs, "C:\\DOCS\\*.TXT", 2);
    EXPECT_TRUE(showsText(session().screenshot(), "NOTES.TXT"));

    openMenu(kViewMenu);
    session().key("i");
    waitForText("include-again", "Executables");
    session().key("semicolon");
    answerQuestion("semicolon-asked", question, "Escape");
    session().key("Return");
    waitForDirectory("all-again", docs, "C:\\DOCS\\*.*", 4);
    exitProgram();
}

// Sorted by size with the tree sizes on, a directory counts everything below it; reversed,
// the order turns round. The choices are saved.
TEST_F(JourneyTest, SortingBySizeWithTreeSizesOrdersDirectoriesByWhatTheyHold) {
    makeDocs({{"small.txt", "s"}, {"big.txt", std::string(300, 'b')}});
    makeFolder(docsFolder() + "/sub");
    makeFolder(docsFolder() + "/sub/deeper");
    writeHostFile(docsFolder() + "/sub/x.txt", std::string(1000, 'x'));
    writeHostFile(docsFolder() + "/sub/deeper/y.txt", std::string(200, 'y'));
    sortByName();
    // The parent's tree is the whole of C:, the Windows directory's two files included.
    const std::string parentSize = withThousands(
        1501 + detail::contentsOf(windows() + "/SYSTEM.INI").size() + settings().size());
    const Point docs = openDocs(4); // .., BIG.TXT, SMALL.TXT, SUB

    session().key("alt+s"); // the Size column
    openMenu(kOptionsMenu);
    session().key("o"); // Only File Sizes, off
    openMenu(kViewMenu);
    session().key("s s"); // Sort By, Size
    EXPECT_TRUE(session().waitForScreen("by-size", [&](const Screenshot& shot) {
        return showsText(shot, "4 Entries - 1,501 Bytes") && rowShows(shot, docs, 0, parentSize) &&
               rowShows(shot, docs, 1, "SUB") && rowShows(shot, docs, 1, "1,200") &&
               rowShows(shot, docs, 2, "BIG.TXT") && rowShows(shot, docs, 2, "300") &&
               rowShows(shot, docs, 3, "SMALL.TXT") && rowShows(shot, docs, 3, "1");
    }));

    openMenu(kViewMenu);
    session().key("v"); // Reverse Sort
    EXPECT_TRUE(session().waitForScreen("reversed", [&](const Screenshot& shot) {
        return rowShows(shot, docs, 0, "SMALL.TXT") && rowShows(shot, docs, 1, "BIG.TXT") &&
               rowShows(shot, docs, 2, "SUB") && rowShows(shot, docs, 3, "(Parent Dir)");
    }));
    exitProgram();

    EXPECT_EQ(settings(), savedWith({{"View=Name", "View=Name,Size"},
                                     {"OnlyFileSizes=Yes", "OnlyFileSizes=No"},
                                     {"ReverseSort=No", "ReverseSort=Yes"},
                                     {"Sort=None", "Sort=Size"}}));
}

// A chain of directories named d below `top` (made first), by default far deeper than a DOS
// path reaches; answers the host path of the deepest.
std::string makeChain(const std::string& top, int levels = 300) {
    std::string path = top;
    ::mkdir(path.c_str(), 0755);
    for (int level = 0; level < levels; ++level)
        ::mkdir((path += "/d").c_str(), 0755);
    return path;
}

// How many directories named D follow one another below `top`.
int chainDepth(std::string top) {
    int depth = 0;
    struct stat status {};
    while (::stat((top += "/D").c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        ++depth;
    return depth;
}

// A tree deeper than DOS paths reach cannot be copied whole: the copy goes as deep as they
// reach and asks whether to go on; a move answered so keeps its source whole.
TEST_F(JourneyTest, ATreeThatCannotBeCopiedWholeAsksWhetherToGoOn) {
    makeFolder(docsFolder());
    const std::string bottom = makeChain(docsFolder() + "/deep") + "/bottom.txt";
    writeHostFile(bottom, "bottom");
    sortByName();
    const auto [docs, drive] = openDocsBesideDriveD(2, 0); // .. and DEEP; D:\ is empty

    session().key("alt+c");
    dragRow("deep-selected", docs, 1, header(drive));
    // The walk before the drop meets the directory it cannot list first.
    answerQuestion("unlisted-copy", "Copy anyway?", "y");
    answerQuestion("incomplete-copy", "Unable to completely copy directory C:\\DOCS\\DEEP.", "n");
    const int copied = chainDepth(driveD() + "/DEEP");
    EXPECT_GT(copied, 100);
    EXPECT_LT(copied, 300);

    removeHostTree(driveD() + "/DEEP");
    session().key("alt+m");
    dragRow("deep-selected-again", docs, 1, header(drive));
    answerQuestion("unlisted-move", "Move anyway?", "y");
    answerQuestion("incomplete-move", "Unable to completely move directory C:\\DOCS\\DEEP.", "n");
    EXPECT_EQ(detail::contentsOf(bottom), "bottom");
    exitProgram();
}

// With tree sizes on, a tree that could not be counted whole shows what it counted after a
// '>', and so does the header's total that holds it.
TEST_F(JourneyTest, ATreeTooDeepToCountShowsItsSizeAsALowerBound) {
    makeDocs({{"a.txt", "aaa"}});
    makeChain(docsFolder() + "/deep", DOS_SUM_TREE_LEVELS + 1); // deeper than a size counts
    const Point docs = openDocs(3);                             // .., A.TXT, DEEP

    session().key("alt+s"); // the Size column
    openMenu(kOptionsMenu);
    session().key("o"); // Only File Sizes, off
    EXPECT_TRUE(session().waitForScreen("lower-bound", [&](const Screenshot& shot) {
        return showsText(shot, "3 Entries - >3 Bytes") && rowShows(shot, docs, 1, "3") &&
               rowShows(shot, docs, 2, "DEEP") && rowShows(shot, docs, 2, ">0");
    }));
    exitProgram();
}

// The tree a long copy works through: directories D0, D1, ... below `top`, each holding
// files F0, F1, ..., every file holding its own path below `top`.
struct CopyWork {
    std::uint64_t entries = 0; // as the walk before the drop counts them: `top` too
    std::uint64_t bytes = 0;
};
CopyWork makeWideTree(const std::string& top, int directories, int filesEach) {
    ::mkdir(top.c_str(), 0755);
    CopyWork work{1, 0};
    for (int directory = 0; directory < directories; ++directory) {
        const std::string name = "d" + std::to_string(directory);
        ::mkdir((top + "/" + name).c_str(), 0755);
        ++work.entries;
        for (int file = 0; file < filesEach; ++file) {
            const std::string path = name + "/f" + std::to_string(file);
            writeHostFile(top + "/" + path, path);
            ++work.entries;
            work.bytes += path.size();
        }
    }
    return work;
}

// Every file below `top` (a path below it) with its contents, and every name met.
struct HostTree {
    std::map<std::string, std::string> files;
    std::vector<std::string> names;
};
void readHostTree(const std::string& top, const std::string& below, HostTree* tree) {
    DIR* directory = ::opendir((top + below).c_str());
    if (directory == nullptr) return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(directory);
    for (const std::string& name : names) {
        tree->names.push_back(name);
        const std::string path = below.empty() ? name : below + "/" + name;
        struct stat status {};
        ::lstat((top + "/" + path).c_str(), &status);
        if (S_ISDIR(status.st_mode))
            readHostTree(top, "/" + path, tree);
        else
            tree->files[path] = detail::contentsOf(top + "/" + path);
    }
}
HostTree hostTree(const std::string& top) {
    HostTree tree;
    readHostTree(top, "", &tree);
    return tree;
}

// What the progress window shows: the entry at hand and the counts done.
struct ProgressShown {
    std::string entry; // the DOS path after "Copying "
    std::uint64_t entriesDone = 0;
    std::uint64_t bytesDone = 0;
};

// The characters of the tree's DOS paths, the wider first: a narrow glyph may stand inside a
// wider one.
constexpr std::string_view kTreePathCharacters = "DCOSTREF0123456789\\:";

class LongCopyJourneyTest : public JourneyTest {
  protected:
    // The progress window's lines when the screen shows them all: "Copying" and the entry,
    // then "<done> of <entries> entries" and "<done> of <bytes> bytes", each starting at the
    // left of the entry line.
    std::optional<ProgressShown> progressShown(const Screenshot& shot, const CopyWork& work) const {
        const Point from = frame(0, 0), to = frame(kFrameWidth, kFrameHeight);
        const auto entryLine = findText(shot, "Copying", from, to);
        const auto entriesLine =
            findText(shot, "of " + withThousands(work.entries) + " entries", from, to);
        const auto bytesLine =
            findText(shot, "of " + withThousands(work.bytes) + " bytes", from, to);
        if (!entryLine || !entriesLine || !bytesLine) return std::nullopt;
        const std::string entries = readText(shot, {entryLine->x, entriesLine->y}, "0123456789,");
        const std::string bytes = readText(shot, {entryLine->x, bytesLine->y}, "0123456789,");
        if (entries.empty() || bytes.empty()) return std::nullopt;
        ProgressShown shown;
        shown.entry =
            readText(shot, {entryLine->x + TextPicture("Copying ").advance(), entryLine->y},
                     kTreePathCharacters);
        shown.entriesDone = numberOf(entries);
        shown.bytesDone = numberOf(bytes);
        return shown;
    }
    static std::uint64_t numberOf(std::string digits) {
        std::erase(digits, ',');
        return std::stoull(digits);
    }
    // The host path of a DOS path on drive C:.
    std::string hostPathOf(const std::string& dosPath) const {
        std::string path = driveC();
        for (char character : dosPath.substr(2))
            path += character == '\\' ? '/' : static_cast<char>(std::tolower(character));
        return path;
    }
};

// A long copy across drives shows its progress window, which goes on counting while the copy
// runs; its Cancel stops the copy, and what the copy leaves is whole files under their own
// names, the source untouched and both listings as the disk is.
TEST_F(LongCopyJourneyTest, ALongCopyShowsItsProgressAndItsCancelLeavesOnlyWholeFiles) {
    makeFolder(docsFolder());
    // Tens of thousands of small files: a copy of seconds, however fast the disk.
    const CopyWork work = makeWideTree(docsFolder() + "/tree", 500, 100);
    const HostTree source = hostTree(docsFolder());
    sortByName();
    const auto windows = openDocsBesideDriveD(2, 0); // .. and TREE; D:\ is empty
    const Point docs = windows.docs, drive = windows.drive;

    session().key("alt+c");
    dragRow("tree-selected", docs, 1, header(drive));
    std::optional<ProgressShown> first;
    ASSERT_TRUE(session().waitForScreen("progress", [&](const Screenshot& shot) {
        first = progressShown(shot, work);
        return first.has_value();
    })) << "the progress window never showed its figures";
    EXPECT_TRUE(first->entry.starts_with("C:\\DOCS\\TREE")) << first->entry;
    EXPECT_TRUE(detail::pathExists(hostPathOf(first->entry))) << first->entry;
    EXPECT_GT(first->bytesDone, 0u);
    EXPECT_LT(first->entriesDone, work.entries);
    // The window is painted again as the copy goes on.
    std::optional<ProgressShown> later;
    EXPECT_TRUE(session().waitForScreen("progress-later",
                                        [&](const Screenshot& shot) {
                                            later = progressShown(shot, work);
                                            return later && later->entriesDone > first->entriesDone;
                                        }))
        << "the figures stayed at " << first->entriesDone << " entries";

    const auto cancel =
        findText(session().screenshot(), "Cancel", frame(0, 0), frame(kFrameWidth, kFrameHeight));
    ASSERT_TRUE(cancel) << "no Cancel button";
    session().click({cancel->x + TextPicture("Cancel").advance() / 2, cancel->y + 6});
    EXPECT_TRUE(session().waitForScreen("cancelled", [&](const Screenshot& shot) {
        return !findText(shot, "Copying", frame(0, 0), frame(kFrameWidth, kFrameHeight)) &&
               showsRows(shot, drive, 1) && rowShows(shot, drive, 0, "TREE");
    })) << "the progress window stayed, or D:\\ was not listed again";

    // What was copied stays, each file whole; nothing half-written or temporary is left.
    const HostTree left = hostTree(driveD());
    EXPECT_GT(left.files.size(), 0u);
    EXPECT_LT(left.files.size(), source.files.size()) << "the copy ran to its end";
    for (const auto& [path, contents] : left.files) {
        std::string sourcePath = path;
        for (char& character : sourcePath)
            character = static_cast<char>(std::tolower(character));
        const auto original = source.files.find(sourcePath);
        ASSERT_NE(original, source.files.end()) << "D: holds " << path;
        EXPECT_EQ(contents, original->second) << path;
    }
    for (const std::string& name : left.names)
        EXPECT_FALSE(name.starts_with("~TR") && name.ends_with(".TMP")) << name;
    EXPECT_EQ(hostTree(docsFolder()).files, source.files);
    waitForRows("docs-unchanged", docs, 2);
    exitProgram("y"); // TREE stays selected
}

} // namespace
