// Long drops and the emptying of the trash: the walk before a drop and its questions, the
// progress window of an operation that runs long, and Cancel, which leaves every file whole at
// its source or its destination. Time is the operation clock's, which each test turns itself:
// nothing here waits.
#include "trash/trash_fixture.h"

#include "base/app_windows.h"
#include "base/operation_progress.h"
#include "base/progress_window.h"
#include "dragdrop/transfer_batch.h"

#include <platform/dialog.h>
#include <platform/file_testing.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

namespace {

using namespace trash_testing;

constexpr std::uint64_t GIB = std::uint64_t{1} << 30;

// A file of that size that takes no room on the disk.
void makeSparseFile(const std::string& path, std::uint64_t size) {
    int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
    ::close(fd);
}

// Every file below a host directory, by its path relative to it, with its contents.
std::map<std::string, std::string> filesBelow(const std::string& top) {
    std::map<std::string, std::string> files;
    if (!hostExists(top)) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(top)) {
        if (entry.is_regular_file()) {
            files[std::filesystem::relative(entry.path(), top).string()] =
                readHostFile(entry.path().string());
        }
    }
    return files;
}

// What one look at the progress window showed.
struct Shown {
    std::string caption;
    std::string entry;
    std::string entries;
    std::string bytes;
};

std::string itemText(HWND window, int id) {
    char text[400];
    GetDlgItemText(window, id, text, sizeof text);
    return text;
}

class LongOperationTest : public TrashTest {
  protected:
    void SetUp() override {
        TrashTest::SetUp();
        d = mapDrive('D');
        appSettings.transferMode = CMD_COPY;
        instanceHandle = 1; // the program's resources: the progress window's template
    }

    void TearDown() override {
        instanceHandle = 0;
        setOperationClock({});
        TrashTest::TearDown();
    }

    // The clock moves on by step milliseconds at every reading; at each reading the test
    // looks at the operation (its window once it shows) and may act, as a user would.
    void turnClock(DWORD step, const std::function<void()>& atEachReading = {}) {
        setOperationClock([this, step, atEachReading] {
            now += step;
            if (operationProgress.window != 0) lookAtWindow(operationProgress.window);
            if (atEachReading) atEachReading();
            return now;
        });
    }

    void lookAtWindow(HWND window) {
        char caption[32];
        GetWindowText(window, caption, sizeof caption);
        Shown shown{caption, itemText(window, ID_PROGRESS_ENTRY),
                    itemText(window, ID_PROGRESS_ENTRIES), itemText(window, ID_PROGRESS_BYTES)};
        if (looks.empty() || looks.back().entries != shown.entries ||
            looks.back().bytes != shown.bytes) {
            looks.push_back(shown);
        }
    }

    // Presses the window's Cancel once the condition holds.
    std::function<void()> cancelWhen(const std::function<bool()>& condition) {
        return [this, condition] {
            if (pressed || operationProgress.window == 0 || !condition()) return;
            pressed = true;
            clickWindow(GetDlgItem(operationProgress.window, IDCANCEL));
        };
    }

    static void transfer(HWND window, const std::vector<std::string>& names, LPCSTR target) {
        select(window, names);
        transferToDirectory(listBoxOf(window), target);
    }

    // A tree of `count` files of a few hundred bytes each below C:\DOCS\TREE, in two levels.
    std::uint64_t makeTree(int count) {
        makeHostDirectory(c + "/DOCS/TREE");
        makeHostDirectory(c + "/DOCS/TREE/INNER");
        std::uint64_t bytes = 0;
        for (int i = 0; i < count; ++i) {
            std::string name =
                (i % 2 == 0 ? "/DOCS/TREE/F" : "/DOCS/TREE/INNER/F") + std::to_string(i) + ".TXT";
            std::string contents(100 + static_cast<std::size_t>(i) * 7,
                                 static_cast<char>('a' + i % 26));
            writeHostFile(c + name, contents);
            bytes += contents.size();
        }
        return bytes;
    }

    std::string d;
    DWORD now = 0;
    bool pressed = false;
    std::vector<Shown> looks;
};

// --- The walk before the drop --------------------------------------------------------------------

struct PlanCase {
    const char* name;
    std::function<void(const std::string& work)> arrange; // C:\DOCS\WORK on the host, and D:
    std::string question;
};

class PlanQuestionTest : public LongOperationTest, public testing::WithParamInterface<PlanCase> {};

// Each problem the walk finds is asked about before anything changes, and No leaves everything
// as it was.
TEST_P(PlanQuestionTest, AsksBeforeAnythingChanges) {
    makeHostDirectory(c + "/DOCS/WORK");
    writeHostFile(c + "/DOCS/WORK/SMALL.TXT", "small");
    GetParam().arrange(c + "/DOCS/WORK");
    answer({Answer::No});

    transfer(openListing("C:\\DOCS\\"), {"WORK"}, "D:\\");

    EXPECT_EQ(texts(), std::vector<std::string>{GetParam().question});
    EXPECT_EQ(seen[0].caption, "Tralo");
    EXPECT_EQ(seen[0].buttons, (std::vector<std::string>{"&Yes", "&No"}));
    EXPECT_FALSE(hostExists(d + "/WORK"));
    EXPECT_EQ(readHostFile(c + "/DOCS/WORK/SMALL.TXT"), "small");
}

INSTANTIATE_TEST_SUITE_P(
    Problems, PlanQuestionTest,
    testing::Values(
        PlanCase{"TooLittleRoom",
                 [](const std::string& work) {
                     makeSparseFile(work + "/PHOTOS.BIN", 3401000000 - 5);
                     InjectDiskFreeSpace('D', 1203456000);
                 },
                 "D: has 1,203,456,000 bytes free; the copy needs 3,401,000,000 bytes. Copy "
                 "anyway?"},
        PlanCase{"AFileTooLargeForFat",
                 [](const std::string& work) {
                     makeSparseFile(work + "/VIDEO.BIN", 4 * GIB);
                     InjectFileSystemName('D', "vfat");
                     InjectDiskFreeSpace('D', 64 * GIB);
                 },
                 "C:\\DOCS\\WORK\\VIDEO.BIN holds 4,294,967,296 bytes, and D: has a FAT file "
                 "system, which holds no file of 4 GiB or more. Copy anyway?"},
        PlanCase{"ADirectoryThatCannotBeRead",
                 [](const std::string& work) { makeHostChain(work + "/DEEP", 300); },
                 "The directory " + firstUnlistableLink("C:\\DOCS\\WORK\\DEEP") +
                     " cannot be read, so the copy cannot be complete. Copy anyway?"}),
    [](const testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

// A copy that would put an entry deeper than a DOS path reaches is asked about too.
TEST_F(LongOperationTest, AsksAboutADestinationTooDeepForTheTree) {
    std::string deep = makeHostChain(d + "/TOP", 120); // D:\TOP\D\D...: 246 characters
    writeHostFile(c + "/DOCS/SUB/LONGNAME.TXT", "x");
    answer({Answer::No});

    std::string target = "D:\\TOP";
    for (int level = 0; level < 120; ++level)
        target += "\\D";
    transfer(openListing("C:\\DOCS\\"), {"SUB"}, target.c_str());

    EXPECT_EQ(texts(), std::vector<std::string>{"The copy of C:\\DOCS\\SUB\\LONGNAME.TXT would "
                                                "lie deeper in D: than a DOS path reaches. Copy "
                                                "anyway?"});
    EXPECT_FALSE(hostExists(deep + "/SUB"));
}

// An ordinary drop to a FAT drive with room asks nothing, and Yes to a question goes on.
TEST_F(LongOperationTest, AnOrdinaryDropAsksNothingAndYesGoesOn) {
    InjectFileSystemName('D', "vfat");
    InjectDiskFreeSpace('D', GIB);
    transfer(openListing("C:\\DOCS\\"), {"A.TXT", "SUB"}, "D:\\");
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(readHostFile(d + "/SUB/X.TXT"), "xxxxxxx");

    InjectDiskFreeSpace('D', 4);
    answer({Answer::Yes});
    transfer(openListing("C:\\DOCS\\"), {"B.TXT"}, "D:\\");
    EXPECT_EQ(texts(), std::vector<std::string>{"D: has 4 bytes free; the copy needs 5 bytes. "
                                                "Copy anyway?"});
    EXPECT_EQ(readHostFile(d + "/B.TXT"), "bbbbb");
}

// --- The progress window ---------------------------------------------------------------------

// Within its first half second the operation shows no window; one that runs longer does, with
// the walk's totals, and its figures end at them.
TEST_F(LongOperationTest, TheWindowShowsOnlyForALongOperationWithFiguresOfTheWork) {
    std::uint64_t bytes = makeTree(40);
    HWND docs = openListing("C:\\DOCS\\");
    turnClock(0); // the clock stands: every drop ends within its first half second
    transfer(docs, {"TREE"}, "D:\\");
    EXPECT_TRUE(looks.empty());
    removeHostTree(d + "/TREE");

    turnClock(60);
    transfer(docs, {"TREE"}, "D:\\");

    ASSERT_FALSE(looks.empty()) << "no progress window";
    // TREE, INNER and the 40 files.
    EXPECT_EQ(operationProgress.plan.entries, 42u);
    EXPECT_EQ(operationProgress.plan.bytes, bytes);
    EXPECT_EQ(operationProgress.entriesDone, 42u);
    EXPECT_EQ(operationProgress.bytesDone, bytes);
    for (const Shown& shown : looks) {
        EXPECT_EQ(shown.caption, "Copying");
        EXPECT_TRUE(shown.entry.starts_with("Copying C:\\DOCS\\TREE")) << shown.entry;
        EXPECT_TRUE(shown.entries.ends_with(" of 42 entries")) << shown.entries;
        EXPECT_TRUE(shown.bytes.ends_with(" of " + std::string(formatNumber(bytes)) + " bytes"))
            << shown.bytes;
    }
    EXPECT_FALSE(operationProgress.running);
    EXPECT_EQ(operationProgress.window, 0);
    EXPECT_TRUE(IsWindowEnabled(hwndFrame));
    EXPECT_EQ(filesBelow(d + "/TREE"), filesBelow(c + "/DOCS/TREE"));
}

// --- Cancel ----------------------------------------------------------------------------------

// Cancel in the middle of a move to another drive: each file is whole at its source (all of
// them: the source goes only after a whole copy) and the copies made are whole.
TEST_F(LongOperationTest, CancelInATreeMoveLeavesEveryFileWhole) {
    appSettings.transferMode = CMD_MOVE;
    makeTree(30);
    std::map<std::string, std::string> before = filesBelow(c + "/DOCS/TREE");
    turnClock(60, cancelWhen([] { return operationProgress.entriesDone >= 12; }));

    transfer(openListing("C:\\DOCS\\"), {"TREE"}, "D:\\");

    ASSERT_TRUE(pressed);
    EXPECT_TRUE(operationProgress.cancelled);
    EXPECT_EQ(filesBelow(c + "/DOCS/TREE"), before);
    std::map<std::string, std::string> copied = filesBelow(d + "/TREE");
    EXPECT_LT(copied.size(), before.size());
    EXPECT_FALSE(copied.empty());
    for (const auto& [name, contents] : copied)
        EXPECT_EQ(contents, before.at(name)) << name;
    EXPECT_TRUE(seen.empty()); // a Cancel asks nothing
    EXPECT_TRUE(IsWindowEnabled(hwndFrame));
}

// Escape in the middle of one large file, in its progress window: its partial copy goes,
// leaving no entry at all, and the source stays whole. The file is several of the host's 4 MiB
// pieces long, and each look at the clock a long step, so that the window shows before the file is
// through.
TEST_F(LongOperationTest, EscapeInALargeFileDeletesItsPartialCopy) {
    std::string contents(24 << 20, 'z');
    for (std::size_t i = 0; i < contents.size(); i += 4096)
        contents[i] = static_cast<char>('a' + i / 4096 % 26);
    writeHostFile(c + "/DOCS/LARGE.BIN", contents);
    bool escaped = false;
    turnClock(200, [&] {
        if (escaped || operationProgress.window == 0 || operationProgress.bytesDone < (2 << 20)) {
            return;
        }
        escaped = true;
        pressKey(VK_ESCAPE);
    });

    transfer(openListing("C:\\DOCS\\"), {"LARGE.BIN"}, "D:\\");

    ASSERT_TRUE(escaped);
    EXPECT_LT(operationProgress.bytesDone, contents.size());
    EXPECT_EQ(searchNames("D:\\*.*"), (std::vector<std::string>{}));
    EXPECT_EQ(hostEntries(d), std::vector<std::string>{});
    EXPECT_EQ(readHostFile(c + "/DOCS/LARGE.BIN"), contents);
}

// Cancel in the middle of Empty Trash: the trash keeps exactly what is still on the disk.
TEST_F(LongOperationTest, CancelInEmptyTrashKeepsWhatWasNotDeleted) {
    appSettings.confirmPolicy = CMD_CONFIRM_NONE;
    for (int i = 0; i < 8; ++i)
        writeHostFile(c + "/DOCS/T" + std::to_string(i) + ".TXT", "t");
    HWND docs = openListing("C:\\DOCS\\");
    ASSERT_EQ(drop(docs, {"T0.TXT", "T1.TXT", "T2.TXT", "T3.TXT", "T4.TXT", "T5.TXT", "T6.TXT",
                          "T7.TXT"}),
              0);
    turnClock(120, cancelWhen([] { return operationProgress.entriesDone >= 3; }));

    DWORD left = emptyTrash(hwndTrash);

    ASSERT_TRUE(pressed);
    EXPECT_EQ(operationProgress.kind, OperationKind::Delete);
    EXPECT_EQ(operationProgress.plan.entries, 8u);
    std::vector<std::string> kept;
    for (int i = 0; i < 8; ++i) {
        std::string name = "T" + std::to_string(i) + ".TXT";
        if (hostExists(c + "/DOCS/" + name)) kept.push_back("C:\\DOCS\\" + name);
    }
    EXPECT_GT(kept.size(), 0u);
    EXPECT_LT(kept.size(), 8u);
    EXPECT_EQ(left, kept.size());
    EXPECT_EQ(trashPaths(), kept);
    EXPECT_EQ(looks.back().caption, "Deleting");
}

} // namespace
