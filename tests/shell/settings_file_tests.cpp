/*
 * Checks that the settings in appSettings are written to zqwin.ini byte for byte and read back by
 * the rules of each key, and that a save which fails tells the user. Most tests put a state in
 * place with use(), call saveSettings() and look at the file or at the boxes shown; reading tests
 * write a file and compare loaded() with the expected record. The state is global, so use() and
 * loaded() both reset it first. One fixture works in a Windows directory of its own with a frame
 * window, the other on a mapped drive, for directories whose DOS path is at its limit or absent.
 */
#include "shell/settings_file.h"

#include "base/app_settings.h"
#include "base/app_windows.h"
#include "base/command_ids.h"
#include "common/dos_fixture.h"
#include "common/scoped_environment.h"
#include "common/windows_directory_fixture.h"

#include <platform/file_testing.h>
#include <platform/memory_faults.h>
#include <platform/text.h>
#include <platform/user.h>
#include <platform/user_testing.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing_support::ScopedEnvironment;
using testing_support::ScopedWindowsDirectory;

// The values the file carries, in one comparable record.
struct Saved {
    // A set of VIEW_ bits fed by three keys: View gives the date and size columns, OnlyFileSizes
    // and ReverseSort one bit each.
    WORD viewFlags;
    WORD sortCommand;
    WORD diskFreeShown;
    // CMD_MOVE for Move=Yes and CMD_COPY for Move=No: a command id, not a flag.
    WORD transferMode;
    WORD autoDisposal;
    WORD confirmPolicy;
    WORD confirmExits;
    bool operator==(const Saved&) const = default;
};

// GoogleTest finds this by the argument's namespace and prints a failed comparison with it;
// otherwise it would show raw bytes.
void PrintTo(const Saved& s, std::ostream* out) {
    *out << "view " << s.viewFlags << " sort " << s.sortCommand << " free " << s.diskFreeShown
         << " move " << s.transferMode << " auto " << s.autoDisposal << " confirm "
         << s.confirmPolicy << " exits " << s.confirmExits;
}

Saved current() {
    // The values are matched by position, so they must keep the order of the members of Saved.
    return {appSettings.viewFlags,    appSettings.sortCommand,  appSettings.diskFreeShown,
            appSettings.transferMode, appSettings.autoDisposal, appSettings.confirmPolicy,
            appSettings.confirmExits};
}

void use(const Saved& s) {
    // Starting from a fresh record keeps fields that Saved does not carry from leaking in from an
    // earlier step.
    appSettings = AppSettings{};
    appSettings.viewFlags = s.viewFlags;
    appSettings.sortCommand = s.sortCommand;
    appSettings.diskFreeShown = s.diskFreeShown;
    appSettings.transferMode = s.transferMode;
    appSettings.autoDisposal = s.autoDisposal;
    appSettings.confirmPolicy = s.confirmPolicy;
    appSettings.confirmExits = s.confirmExits;
}

Saved loaded() {
    // Without this reset a load that did nothing would still seem to return the state that was
    // just saved.
    appSettings = AppSettings{};
    char buffer[260] = {};
    loadSettings(buffer, sizeof buffer);
    return current();
}

// The settings of a start without any file, and the file they are saved as.
constexpr Saved defaults{VIEW_ONLY_FILE_SIZES, CMD_SORT_NONE, 0, CMD_MOVE, 0, CMD_CONFIRM_ALL, 1};
// Every key is written even at its default, in this fixed order and after an empty line.
constexpr const char* kDefaultFile = "\r\n[Tralo]\r\nView=Name\r\nOnlyFileSizes=Yes\r\n"
                                     "ReverseSort=No\r\nSort=None\r\nDiskFreeSpace=No\r\n"
                                     "Move=Yes\r\nAutoDisp=No\r\nConfirmation=All\r\n"
                                     "ExitConfirm=Yes\r\n";

class SettingsFileTest : public testing::Test {
  protected:
    void SetUp() override {
        display::useHeadless(640, 480);
        resetWindowManager();
        // Failures that the window layer reports become failures of the running test.
        setFailureReporter([](const std::string& text) { ADD_FAILURE() << text; });
        WNDCLASS frameClass{};
        frameClass.lpfnWndProc = DefWindowProc;
        frameClass.hInstance = 1;
        frameClass.lpszClassName = "TraloTestFrame";
        ASSERT_TRUE(RegisterClass(&frameClass));
        hwndFrame = CreateWindow("TraloTestFrame", "Tralo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                 640, 480, 0, 0, 1, nullptr);
        // A box is recorded before its first button is clicked, so tests can count the boxes and
        // read their text afterwards.
        setModalResponder([this](const ModalBox& box) {
            shownBoxes.push_back(box);
            clickWindow(box.buttons.at(0).window);
        });
    }
    void TearDown() override {
        // Done here and not in the test, so that the fault cannot reach the next test even when an
        // assertion ends this one early.
        ClearInjectedDiskFull();
        resetWindowManager();
        setFailureReporter({});
        hwndFrame = 0;
    }

    // The file as the save left it, found whatever case the host gave its name.
    std::optional<std::string> savedFile() const {
        for (const auto& entry : std::filesystem::directory_iterator(windows.path())) {
            std::string name = entry.path().filename().string();
            if (lstrcmpi(name.c_str(), "zqwin.ini") == 0) {
                return dos_testing::readHostFile(entry.path().string());
            }
        }
        return std::nullopt;
    }

    void writeFile(const std::string& contents) const { windows.write("zqwin.ini", contents); }

    void expectSaveMessage() const {
        // An assertion leaves only this function; it guards the index below, and the calling test
        // goes on.
        ASSERT_EQ(shownBoxes.size(), 1u);
        EXPECT_EQ(shownBoxes[0].name, "Unable to save menu settings");
        EXPECT_EQ(shownBoxes[0].caption, "Error");
    }

    ScopedWindowsDirectory windows;
    std::vector<ModalBox> shownBoxes;
};

TEST_F(SettingsFileTest, SavesTheExactBytes) {
    // Every key differs from its default here. Leaving out VIEW_ONLY_FILE_SIZES gives
    // OnlyFileSizes=No, while VIEW_REVERSE gives ReverseSort=Yes.
    use({VIEW_DATE | VIEW_SIZE | VIEW_REVERSE, CMD_SORT_DATE, 1, CMD_COPY, 1, CMD_CONFIRM_FIRST,
         0});
    saveSettings();
    EXPECT_EQ(savedFile(), "\r\n[Tralo]\r\nView=Name,Date,Size\r\nOnlyFileSizes=No\r\n"
                           "ReverseSort=Yes\r\nSort=Date\r\nDiskFreeSpace=Yes\r\nMove=No\r\n"
                           "AutoDisp=Yes\r\nConfirmation=First\r\nExitConfirm=No\r\n");

    // This text is shorter than the one already in the file, so bytes left over from the first
    // save would show at the end.
    use(defaults);
    saveSettings();
    EXPECT_EQ(savedFile(), kDefaultFile);
    EXPECT_TRUE(shownBoxes.empty());
}

TEST_F(SettingsFileTest, ASaveRewritesWhatTheUserAddedToTheFile) {
    writeFile("; mine\r\n[Other]\r\nKey=1\r\n[Tralo]\r\nSort=Size\r\nExtra=2\r\n");
    use(defaults);
    saveSettings();
    // A missing file becomes "", which passes the two searches for absent text; the last check,
    // for Sort=None, is the one that fails then.
    std::string saved = savedFile().value_or("");
    EXPECT_EQ(saved.find("Other"), std::string::npos);
    EXPECT_EQ(saved.find("Extra"), std::string::npos);
    EXPECT_NE(saved.find("Sort=None\r\n"), std::string::npos);
}

TEST_F(SettingsFileTest, WhatIsSavedIsReadBack) {
    // Together the states use all four sort commands, all three confirmation policies and both
    // transfer modes.
    const Saved states[] = {
        defaults,
        {VIEW_DATE | VIEW_SIZE | VIEW_ONLY_FILE_SIZES | VIEW_REVERSE, CMD_SORT_NAME, 1, CMD_COPY, 1,
         CMD_CONFIRM_NONE, 0},
        {VIEW_SIZE, CMD_SORT_SIZE, 0, CMD_MOVE, 0, CMD_CONFIRM_FIRST, 1},
        {VIEW_DATE, CMD_SORT_DATE, 0, CMD_COPY, 0, CMD_CONFIRM_ALL, 0},
    };
    for (const Saved& state : states) {
        use(state);
        saveSettings();
        EXPECT_EQ(loaded(), state);
    }
}

TEST_F(SettingsFileTest, NoFileGivesTheDefaults) {
    EXPECT_EQ(loaded(), defaults);
}

struct OddFile {
    const char* name;
    const char* keys;
    Saved expected;
};

void PrintTo(const OddFile& file, std::ostream* out) {
    *out << file.name;
}

// Adds a parameter to the existing fixture, so each row of the table gets its own Windows
// directory.
class SettingsReadTable : public SettingsFileTest, public testing::WithParamInterface<OddFile> {};

TEST_P(SettingsReadTable, ReadsEachKeyByItsRule) {
    // The section is in lower case here while a save writes [Tralo], so each row also shows that
    // its case does not matter.
    writeFile(std::string("[tralo]\r\n") + GetParam().keys);
    EXPECT_EQ(loaded(), GetParam().expected);
}

// Each case changes the defaults only where its keys say.
constexpr Saved with(WORD viewFlags, WORD sortCommand = CMD_SORT_NONE,
                     WORD confirmPolicy = CMD_CONFIRM_ALL) {
    // The fixed values are those of defaults, so a row names only view, sort and confirmation;
    // rows that change others spell out the whole record.
    return {viewFlags, sortCommand, 0, CMD_MOVE, 0, confirmPolicy, 1};
}

// View is searched for the words date and size in any case, so "Dates" turns the date on and "dat"
// does not. For the yes-or-no keys an empty value differs from a missing key: "Move=" gives
// CMD_COPY, though without the key it is CMD_MOVE. Unknown words for Sort and Confirmation fall
// back to None and All.
INSTANTIATE_TEST_SUITE_P(
    OddValues, SettingsReadTable,
    testing::Values(
        OddFile{"BothColumnsAnyCase", "View=size,DATE\r\n",
                with(VIEW_SIZE | VIEW_DATE | VIEW_ONLY_FILE_SIZES)},
        OddFile{"DatesHoldsDate", "View=Dates\r\n", with(VIEW_DATE | VIEW_ONLY_FILE_SIZES)},
        OddFile{"NosizeHoldsSize", "View=Nosize\r\n", with(VIEW_SIZE | VIEW_ONLY_FILE_SIZES)},
        OddFile{"NoColumn", "View=abc\r\n", with(VIEW_ONLY_FILE_SIZES)},
        OddFile{"ShortValue", "View=dat\r\n", with(VIEW_ONLY_FILE_SIZES)},
        OddFile{"EmptyOnlyFileSizesIsOff", "OnlyFileSizes=\r\n", with(0)},
        OddFile{"YesInAnyCase", "OnlyFileSizes=yes\r\nReverseSort=YES\r\n",
                with(VIEW_ONLY_FILE_SIZES | VIEW_REVERSE)},
        OddFile{"SortInLowerCase", "Sort=size\r\n", with(VIEW_ONLY_FILE_SIZES, CMD_SORT_SIZE)},
        OddFile{"UnknownSort", "Sort=Random\r\n", with(VIEW_ONLY_FILE_SIZES, CMD_SORT_NONE)},
        OddFile{"FirstInLowerCase", "Confirmation=first\r\n",
                with(VIEW_ONLY_FILE_SIZES, CMD_SORT_NONE, CMD_CONFIRM_FIRST)},
        OddFile{"UnknownConfirmation", "Confirmation=Some\r\n",
                with(VIEW_ONLY_FILE_SIZES, CMD_SORT_NONE, CMD_CONFIRM_ALL)},
        OddFile{"EmptyMoveAndExitConfirm",
                "Move=\r\nExitConfirm=\r\n",
                {VIEW_ONLY_FILE_SIZES, CMD_SORT_NONE, 0, CMD_COPY, 0, CMD_CONFIRM_ALL, 0}},
        OddFile{"AutoDispAndDiskFreeSpace",
                "AutoDisp=Yes\r\nDiskFreeSpace=yes\r\n",
                {VIEW_ONLY_FILE_SIZES, CMD_SORT_NONE, 1, CMD_MOVE, 1, CMD_CONFIRM_ALL, 1}}));

TEST_F(SettingsFileTest, AReadOnlyFileIsReported) {
    writeFile("");
    std::string path = (windows.path() / "zqwin.ini").string();
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    use(defaults);
    saveSettings();
    expectSaveMessage();
    // The file is still there and still empty; a removed one would give nullopt.
    EXPECT_EQ(savedFile(), "");
}

// The last save stays whole, and nothing of the attempt is left beside it.
TEST_F(SettingsFileTest, AFullDiskIsReportedAndKeepsTheLastSave) {
    const std::string lastSave = "\r\n[Tralo]\r\nSort=Name\r\n";
    writeFile(lastSave);
    use(defaults);
    // Set only once the last save is on the disk, so that the fault meets the new save alone.
    InjectDiskFull(20);
    saveSettings();
    expectSaveMessage();
    EXPECT_EQ(savedFile(), lastSave);
    // Counts the directory's entries: the settings file is the one, and a leftover temporary file
    // would make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(windows.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(SettingsFileTest, NoBufferSkipsTheSaveSilently) {
    use(defaults);
    // Armed directly before the save, so that the first local allocation to fail is one made by
    // saveSettings().
    failNthMemoryOperation(HeapKind::Local, MemoryOperation::Allocate, 1);
    saveSettings();
    EXPECT_TRUE(shownBoxes.empty());
    EXPECT_EQ(savedFile(), std::nullopt);
}

TEST_F(SettingsFileTest, AWindowsDirectoryThatCannotBeMadeIsReported) {
    const std::string file = windows.write("file", "x").string();
    // First the directory's name belongs to a plain file, then it lies below that file, where no
    // directory can be made.
    for (const std::string& directory : {file, file + "/win"}) {
        // expectSaveMessage() wants exactly one box, so the one from the previous pass has to go.
        shownBoxes.clear();
        ScopedEnvironment variable("TRALO_WINDIR", directory.c_str());
        use(defaults);
        saveSettings();
        expectSaveMessage();
    }
    EXPECT_EQ(dos_testing::readHostFile(file), "x");
}

TEST_F(SettingsFileTest, AWindowsDirectoryThatMayNotBeWrittenIsReported) {
    writeFile("[Tralo]\r\nSort=Name\r\n");
    ASSERT_EQ(::chmod(windows.path().c_str(), 0555), 0);
    // Permission bits do not hold back root, so the save runs as an ordinary user; an empty result
    // means that this was not possible.
    std::optional<bool> reported = dos_testing::runUnprivileged([this] {
        use(defaults);
        saveSettings();
        return shownBoxes.size() == 1 && shownBoxes[0].name == "Unable to save menu settings";
    });
    ::chmod(windows.path().c_str(), 0755);
    // The directory is made writable again before any assertion can end the test, so that it can
    // still be cleaned up.
    ASSERT_TRUE(reported.has_value()) << "cannot run as an ordinary user";
    EXPECT_TRUE(*reported);
    EXPECT_EQ(savedFile(), "[Tralo]\r\nSort=Name\r\n");
}

// A link in the file's place may lead anywhere: it is neither read nor written through. The
// settings start from their defaults, and the save puts the file in the link's place.
TEST_F(SettingsFileTest, ALinkAsTheFileIsNeitherReadNorFollowed) {
    const std::string elsewhere = windows.write("elsewhere/settings", "[Tralo]\r\nSort=Name\r\n");
    const std::filesystem::path link = windows.path() / "zqwin.ini";
    std::filesystem::create_symlink(elsewhere, link);
    // The link's target says Sort=Name, so getting the default sort shows that it was not read.
    EXPECT_EQ(loaded(), defaults);

    use(defaults);
    saveSettings();
    EXPECT_TRUE(shownBoxes.empty());
    // is_symlink looks at the entry itself, so this holds only once a real file has taken the
    // link's place.
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    EXPECT_EQ(dos_testing::readHostFile(link.string()), kDefaultFile);
    EXPECT_EQ(dos_testing::readHostFile(elsewhere), "[Tralo]\r\nSort=Name\r\n");
}

// The Windows directory at a drive's root, at the longest DOS path whose path to the file
// would fit a 260-byte buffer, one past it, and on no drive.
class SettingsPathTest : public dos_testing::DosFixture {
  protected:
    void SetUp() override {
        DosFixture::SetUp();
        display::useHeadless(640, 480);
        resetWindowManager();
        setModalResponder([this](const ModalBox& box) {
            shownBoxes.push_back(box.name);
            clickWindow(box.buttons.at(0).window);
        });
        root = mapDrive('C');
        // Both tests look at where the file lands and not at its contents, so one state serves for
        // every save.
        use(defaults);
    }
    void TearDown() override {
        resetWindowManager();
        DosFixture::TearDown();
    }

    // A directory below the root whose DOS path has exactly that many characters:
    // C:\DDDDDDDD\...\ and a last name of 1 to 9 characters.
    std::string directoryOfLength(std::size_t length) {
        std::size_t levels = (length - 4) / 9;
        std::size_t last = length - 3 - 9 * levels;
        std::string host = root;
        for (std::size_t i = 0; i < levels; ++i)
            host += "/DDDDDDDD";
        // A DOS name has at most 8 characters before its dot, so 9 are made as 7, a dot and 1.
        host += "/" + (last <= 8 ? std::string(last, 'E') : std::string("EEEEEEE.E"));
        // Levels that exist already are accepted, so a second length can share the directories of
        // the first.
        std::filesystem::create_directories(host);
        return host;
    }

    std::string root;
    std::vector<std::string> shownBoxes;
};

TEST_F(SettingsPathTest, AWindowsDirectoryAtTheRootGetsNoSecondBackslash) {
    ScopedEnvironment variable("TRALO_WINDIR", root.c_str());
    saveSettings();
    EXPECT_TRUE(shownBoxes.empty());
    EXPECT_TRUE(dos_testing::hostExists(root + "/ZQWIN.INI") ||
                dos_testing::hostExists(root + "/zqwin.ini"));
}

// The settings reach the Windows directory on the host, whatever DOS path it has or lacks.
TEST_F(SettingsPathTest, AWindowsDirectoryWithoutADosPathIsSavedAllTheSame) {
    const std::string onNoDrive = scratch() + "/windows";
    dos_testing::makeHostDirectory(onNoDrive);
    for (const std::string& directory :
         {directoryOfLength(249), directoryOfLength(250), onNoDrive}) {
        // With 249 characters, a backslash and the 9 of zqwin.ini the path has 259, which with its
        // final zero just fills 260 bytes; 250 is one too many.
        ScopedEnvironment variable("TRALO_WINDIR", directory.c_str());
        saveSettings();
        EXPECT_TRUE(dos_testing::hostExists(directory + "/zqwin.ini")) << directory;
    }
    // The boxes are not cleared between passes, so this covers all three directories.
    EXPECT_TRUE(shownBoxes.empty());
}

} // namespace
