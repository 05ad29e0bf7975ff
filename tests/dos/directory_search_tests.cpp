// Find first and find next on real temporary trees.
#include "common/dos_fixture.h"

#include "dos/dos_names.h"
#include "dos/dos_time.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

using namespace dos_testing;

namespace {

class DirectorySearch : public DosFixture {
  protected:
    void SetUp() override {
        DosFixture::SetUp();
        c = mapDrive('C');
    }

    // Takes Unix seconds and stamps the entry itself, not the target of a link. A failed ASSERT
    // leaves only this helper, so the calling test goes on with the old time.
    static void setModified(const std::string& path, time_t seconds) {
        timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
    }

    std::string c;
};

TEST_F(DirectorySearch, DotEntriesLeadEveryDirectoryButTheRoot) {
    makeHostDirectory(c + "/SUB");
    writeHostFile(c + "/SUB/A.TXT", "a");
    EXPECT_EQ(searchNames("C:\\*.*"), (std::vector<std::string>{"SUB"}));
    EXPECT_EQ(searchNames("C:\\SUB\\*.*"), (std::vector<std::string>{".", "..", "A.TXT"}));
    // Path parts match without regard to case, and the names reported stay in their DOS form.
    EXPECT_EQ(searchNames("c:\\sub\\*.*"), (std::vector<std::string>{".", "..", "A.TXT"}));
}

TEST_F(DirectorySearch, AttributesFollowTheHostEntry) {
    writeHostFile(c + "/PLAIN.TXT", "12345");
    writeHostFile(c + "/LOCKED.TXT", "x");
    ::chmod((c + "/LOCKED.TXT").c_str(), 0444);
    writeHostFile(c + "/.profile", "x");
    makeHostDirectory(c + "/DIR");
    makeHostDirectory(c + "/FROZEN");
    ::chmod((c + "/FROZEN").c_str(), 0555);
    ASSERT_EQ(::mkfifo((c + "/PIPE").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("PLAIN.TXT", (c + "/LINK").c_str()), 0);
    ASSERT_EQ(::symlink("DIR", (c + "/DIRLINK").c_str()), 0);

    // One expected search result: the DOS name, the exact attribute byte and the size. Directories
    // and pipes report size 0.
    struct Case {
        std::string name;
        BYTE attrib;
        std::uint64_t size;
    };
    // A link's size is the length of the path it holds: "PLAIN.TXT" has 9 characters and "DIR" has
    // 3. Had the search followed the links, LINK would show the 5 bytes of its target and DIRLINK
    // would be a directory.
    const Case cases[] = {
        {"PLAIN.TXT", DOS_ATTR_ARCHIVE, 5},
        {"LOCKED.TXT", DOS_ATTR_ARCHIVE | DOS_ATTR_READONLY, 1},
        {dosname::aliasName(".profile"), DOS_ATTR_ARCHIVE | DOS_ATTR_HIDDEN, 1},
        {"DIR", DOS_ATTR_DIRECTORY, 0},
        {"FROZEN", DOS_ATTR_DIRECTORY | DOS_ATTR_READONLY, 0},
        {"PIPE", DOS_ATTR_SYSTEM, 0},
        {"LINK", DOS_ATTR_ARCHIVE, 9},    // a file of the link's own size
        {"DIRLINK", DOS_ATTR_ARCHIVE, 3}, // never a directory
    };
    for (const Case& expected : cases) {
        std::optional<DosFindData> found = searchEntry("C:\\*.*", expected.name);
        ASSERT_TRUE(found) << expected.name;
        EXPECT_EQ(found->attrib, expected.attrib) << expected.name;
        EXPECT_EQ(found->size, expected.size) << expected.name;
    }
}

TEST_F(DirectorySearch, TheMaskSelectsHiddenSystemAndDirectoryEntries) {
    makeHostDirectory(c + "/SUB");
    writeHostFile(c + "/SUB/FILE", "");
    writeHostFile(c + "/SUB/.hidden", "");
    ASSERT_EQ(::mkfifo((c + "/SUB/PIPE").c_str(), 0644), 0);
    makeHostDirectory(c + "/SUB/DIR");
    std::string hidden = dosname::aliasName(".hidden");

    // With no bits set only plain files come back. Each bit then adds a kind to them: 0x02 hidden,
    // 0x04 system, 0x10 directories. Plain files appear under every mask.
    EXPECT_EQ(sorted(searchNames("C:\\SUB\\*.*", 0x00)), (std::vector<std::string>{"FILE"}));
    EXPECT_EQ(sorted(searchNames("C:\\SUB\\*.*", 0x02)), sorted({"FILE", hidden}));
    EXPECT_EQ(sorted(searchNames("C:\\SUB\\*.*", 0x04)),
              (std::vector<std::string>{"FILE", "PIPE"}));
    // The dot entries count as directories, so they appear only when the mask asks for
    // directories.
    EXPECT_EQ(sorted(searchNames("C:\\SUB\\*.*", 0x10)),
              (std::vector<std::string>{".", "..", "DIR", "FILE"}));
    // 0x17 holds all three bits and 0x01, which gives six entries: the two dot entries, DIR, FILE,
    // the pipe and the hidden file.
    EXPECT_EQ(searchNames("C:\\SUB\\*.*", 0x17).size(), 6u);
}

TEST_F(DirectorySearch, APatternSelectsByName) {
    makeHostDirectory(c + "/SUB");
    for (const char* name : {"A.TXT", "B.TXT", "C.DOC", "README"})
        writeHostFile(c + "/SUB/" + name, "");
    EXPECT_EQ(sorted(searchNames("C:\\SUB\\*.TXT")), (std::vector<std::string>{"A.TXT", "B.TXT"}));
    // The single question mark admits names of one character before the extension. "." passes as
    // such a name, while ".." and README are too long.
    EXPECT_EQ(sorted(searchNames("C:\\SUB\\?.*")),
              (std::vector<std::string>{".", "A.TXT", "B.TXT", "C.DOC"}));
    // A pattern without wildcards is a lookup of one name, and the answer carries the entry's own
    // spelling.
    EXPECT_EQ(searchNames("C:\\SUB\\readme"), (std::vector<std::string>{"README"}));
    EXPECT_TRUE(searchNames("C:\\SUB\\NOTHERE.*").empty());
}

TEST_F(DirectorySearch, DatesAreLocalDosWordsClampedToTheirRange) {
    writeHostFile(c + "/OLD", "");
    writeHostFile(c + "/NOW", "");
    writeHostFile(c + "/FAR", "");
    setModified(c + "/OLD", 0); // 1970
    // The clock is read once, and the same value is both stamped on the file and converted below,
    // so time passing during the test cannot upset the comparison.
    time_t now = ::time(nullptr);
    setModified(c + "/NOW", now);
    setModified(c + "/FAR", 7258118400); // 2200

    // The date word is years since 1980 shifted by 9, month by 5, then the day: 0, 1 and 1 give
    // 0x0021. An earlier date is raised to this first one.
    EXPECT_EQ(searchEntry("C:\\*.*", "OLD")->date, 0x0021); // 1980-01-01
    EXPECT_EQ(searchEntry("C:\\*.*", "OLD")->time, 0);
    // The largest year field is 127, which is 2107, so the file from 2200 is lowered to the last
    // day of that year.
    EXPECT_EQ(searchEntry("C:\\*.*", "FAR")->date, (127 << 9) | (12 << 5) | 31);
    // Seconds are stored in units of two, so 29 stands for 58 and the time is 23:59:58, the last a
    // DOS word can hold.
    EXPECT_EQ(searchEntry("C:\\*.*", "FAR")->time, (23 << 11) | (59 << 5) | 29);
    DosFindData current = *searchEntry("C:\\*.*", "NOW");
    EXPECT_EQ(current.date, dosname::dosDateTime(now).date);
    EXPECT_EQ(current.time, dosname::dosDateTime(now).time);
}

TEST_F(DirectorySearch, SizesAreSixtyFourBit) {
    std::string path = c + "/SPARSE.BIN";
    writeHostFile(path, "");
    // The cast comes before the shift because 5 << 30 does not fit in an int. Cut to 32 bits, the
    // size would read as 1 GiB, so a lost upper half cannot go unnoticed. Truncate extends the
    // file without writing its data.
    constexpr off_t fiveGiB = off_t{5} << 30;
    ASSERT_EQ(::truncate(path.c_str(), fiveGiB), 0);
    EXPECT_EQ(searchEntry("C:\\*.*", "SPARSE.BIN")->size, static_cast<std::uint64_t>(fiveGiB));
    DosFileStatus status{};
    ASSERT_TRUE(DosGetFileStatus("C:\\SPARSE.BIN", &status));
    EXPECT_EQ(status.size, static_cast<std::uint64_t>(fiveGiB));
}

TEST_F(DirectorySearch, ASearchIsASnapshotThatChangesDoNotDisturb) {
    makeHostDirectory(c + "/SUB");
    for (int i = 0; i < 20; ++i)
        writeHostFile(c + "/SUB/F" + std::to_string(i), "");
    std::vector<std::string> seen;
    DosFindData data{};
    // DosFindNext receives only the same data block, so that block is what ties the call to its
    // search.
    for (int answer = DosFindFirst("C:\\SUB\\*.*", 0x17, &data); answer == 0;
         answer = DosFindNext(&data)) {
        seen.emplace_back(data.name);
        // The first two results are the dot entries, which must not be deleted. From the third on,
        // each result is a file that is removed at once.
        if (seen.size() > 2) {
            // Deleting what was found, as a tree deletion does, and adding more.
            EXPECT_EQ(DosDelete(("C:\\SUB\\" + seen.back()).c_str()), 0);
            // The count grows with each result, so the added names run from NEW3 to NEW22 without
            // repeating.
            writeHostFile(c + "/SUB/NEW" + std::to_string(seen.size()), "");
        }
    }
    // 20 files and 2 dot entries: no original is lost through the deletions and no added file
    // slips in.
    EXPECT_EQ(seen.size(), 22u);
}

// A search takes each entry's status as it comes to it: one removed before that is left out,
// one changed before that shows as it is then.
TEST_F(DirectorySearch, EntriesAreLookedAtWhenTheSearchComesToThem) {
    makeHostDirectory(c + "/SUB");
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT"})
        writeHostFile(c + "/SUB/" + name, "");
    DosFindData data{};
    ASSERT_EQ(DosFindFirst("C:\\SUB\\*.TXT", 0x17, &data), 0);
    EXPECT_STREQ(data.name, "A.TXT");
    EXPECT_EQ(DosDelete("C:\\SUB\\B.TXT"), 0);
    // The file was empty when the search began, so the size of 5 checked below can only come from
    // a look taken after this write.
    writeHostFile(c + "/SUB/C.TXT", "grown");
    ASSERT_EQ(DosFindNext(&data), 0);
    EXPECT_STREQ(data.name, "C.TXT");
    EXPECT_EQ(data.size, 5u);
    EXPECT_EQ(DosFindNext(&data), DOS_ERROR_NO_MORE_FILES);
}

// A search left waiting keeps no descriptor of its directory once the layer has closed its
// own, as it does when Tralo is idle; it goes on where it was all the same, in that
// directory, and ends when another directory has taken its place.
TEST_F(DirectorySearch, AWaitingSearchHoldsNoDescriptorAndGoesOnAfterwards) {
    for (const char* directory : {"/KEPT", "/SWAPPED"}) {
        makeHostDirectory(c + directory);
        for (int i = 0; i < 4; ++i)
            writeHostFile(c + directory + "/F" + std::to_string(i), "");
    }
    // Two searches wait side by side. KEPT stays where it is and its search must resume, while
    // SWAPPED is moved away and its search must end.
    DosFindData kept{}, swapped{};
    ASSERT_EQ(DosFindFirst("C:\\KEPT\\F*", 0x17, &kept), 0);
    ASSERT_EQ(DosFindFirst("C:\\SWAPPED\\F*", 0x17, &swapped), 0);
    ASSERT_EQ(::rename((c + "/SWAPPED").c_str(), (c + "/OLD").c_str()), 0);
    makeHostDirectory(c + "/SWAPPED");
    // F1 is also a name in the directory that was moved away. A search that went back by path
    // alone would find it here and wrongly report it.
    writeHostFile(c + "/SWAPPED/F1", "");

    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls every 50 milliseconds for at most 10 seconds. Running out of time is caught by the
    // assertion that follows.
    while (descriptorsBelow(c) > 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(descriptorsBelow(c), 0);

    // Starts at one for the result DosFindFirst already gave. The pattern F* leaves out the dot
    // entries, so the four files are the whole count.
    int found = 1;
    while (DosFindNext(&kept) == 0)
        ++found;
    EXPECT_EQ(found, 4);
    EXPECT_EQ(DosFindNext(&swapped), DOS_ERROR_NO_MORE_FILES);
}

TEST_F(DirectorySearch, FailuresEndTheSearch) {
    makeHostDirectory(c + "/SUB");
    DosFindData data{};
    EXPECT_EQ(DosFindFirst("C:\\MISSING\\*.*", 0x17, &data), DOS_ERROR_PATH_NOT_FOUND);
    EXPECT_NE(DosFindFirst("D:\\*.*", 0x17, &data), 0);
    EXPECT_NE(DosFindFirst("C:", 0x17, &data), 0);
    // Wildcards are allowed only in the last part of the path.
    EXPECT_NE(DosFindFirst("C:\\SUB\\*.*\\*.*", 0x17, &data), 0);
    // The failed calls left no search in the data block, so asking for the next entry is answered
    // as an ended search.
    EXPECT_EQ(DosFindNext(&data), DOS_ERROR_NO_MORE_FILES);
}

TEST_F(DirectorySearch, AnUnreadableDirectoryYieldsNothing) {
    makeHostDirectory(c + "/LOCKED");
    writeHostFile(c + "/LOCKED/SECRET", "");
    ::chmod((c + "/LOCKED").c_str(), 0311); // enterable, not listable
    // Permission bits do not hold back root, so the check runs as an ordinary user. It must fail
    // both to list the directory and to find the file by name, though the directory itself is
    // still found through its parent.
    std::optional<bool> ended = runUnprivileged([] {
        DosFindData data{};
        DosFileStatus status{};
        return DosFindFirst("C:\\LOCKED\\*.*", 0x17, &data) != 0 &&
               !DosGetFileStatus("C:\\LOCKED\\SECRET", &status) &&
               DosGetFileStatus("C:\\LOCKED", &status);
    });
    if (!ended) GTEST_SKIP() << "cannot run as an ordinary user here";
    EXPECT_TRUE(*ended);
}

// What a search of the pattern gives with only `spare` descriptors left to the process: the
// names, and the answer that ended it.
struct SearchOutcome {
    std::vector<std::string> names;
    // The first non-zero answer, from either call. It tells a listing that ran to its end from one
    // that broke off.
    int lastAnswer;
};
// Opens files until the process can open no more, then gives back the wanted number. The
// descriptor limit must be low beforehand, or the filling runs up to whatever the limit is.
SearchOutcome searchWithSpareDescriptors(const char* pattern, int spare) {
    // Without this, an earlier search's listing could answer and the directory would not have to
    // be read again.
    DosDropCaches();
    std::vector<int> fillers;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        fillers.push_back(fd);
    for (int i = 0; i < spare && !fillers.empty(); ++i) {
        ::close(fillers.back());
        fillers.pop_back();
    }
    SearchOutcome outcome{};
    DosFindData data{};
    for (outcome.lastAnswer = DosFindFirst(pattern, 0x17, &data); outcome.lastAnswer == 0;
         outcome.lastAnswer = DosFindNext(&data)) {
        outcome.names.emplace_back(data.name);
    }
    // The fillers stay open until the search has ended, since closing them sooner would lift the
    // shortage. Closing them then lets the next call start afresh.
    for (int fd : fillers)
        ::close(fd);
    return outcome;
}

// Short of descriptors, a directory may open and yet not be read: whatever the number left,
// the search lists the entries or answers an error, never a listing without them.
TEST_F(DirectorySearch, ADirectoryThatCannotBeReadIsAnErrorNotAnEmptyListing) {
    makeHostDirectory(c + "/SUB");
    writeHostFile(c + "/SUB/A.TXT", "a");
    auto truthful = [] {
        // This lowers both the soft and the hard limit, and an ordinary process cannot raise the
        // hard one again, so it is done in a child process.
        rlimit limit{64, 64};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
        // Under the sanitizers a type check reads memory through a pipe, which a starved
        // process cannot make: a search with descriptors to spare lets it meet the types first.
        searchWithSpareDescriptors("C:\\SUB\\*.*", 32);
        for (int spare = 0; spare < 8; ++spare) {
            SearchOutcome outcome = searchWithSpareDescriptors("C:\\SUB\\*.*", spare);
            // A partial listing satisfies neither condition. The outcome must be all three names,
            // or no name together with an error other than the plain end of a search.
            bool listed = outcome.names == std::vector<std::string>{".", "..", "A.TXT"};
            bool reported = outcome.names.empty() && outcome.lastAnswer != DOS_ERROR_NO_MORE_FILES;
            if (!listed && !reported) return false;
        }
        return true;
    };
    std::optional<bool> answered = detail::runInChild([] { return true; }, truthful);
    ASSERT_TRUE(answered.has_value()) << "cannot run in a child process here";
    EXPECT_TRUE(*answered);
}

TEST_F(DirectorySearch, AbandonedSearchesDoNotEndALiveOne) {
    makeHostDirectory(c + "/MANY");
    for (int i = 0; i < 40; ++i)
        writeHostFile(c + "/MANY/F" + std::to_string(i), "");
    DosFindData live{};
    ASSERT_EQ(DosFindFirst("C:\\MANY\\*.*", 0x17, &live), 0);
    int results = 1;
    // Far more searches than there are slots, each dropped after its first result.
    for (int i = 0; i < 1000; ++i) {
        DosFindData abandoned{};
        ASSERT_EQ(DosFindFirst("C:\\MANY\\*.*", 0x17, &abandoned), 0);
        // The live search moves on every twentieth round, at most 50 times. After its first result
        // 41 remain, so it runs out at round 800, and later calls fail and are not counted.
        if (i % 20 == 0 && DosFindNext(&live) == 0) ++results;
    }
    while (DosFindNext(&live) == 0)
        ++results;
    // 40 files and 2 dot entries, each given once although 1000 other searches were started
    // meanwhile.
    EXPECT_EQ(results, 42);
}

// Mapped on the host's root, a drive shows /proc and /sys as system directories with
// nothing inside.
TEST_F(DirectorySearch, PseudoFileSystemsAreEmptySystemDirectories) {
    struct stat proc {};
    // Asks for /proc/self and not /proc, because an empty directory of that name can exist without
    // the file system being mounted on it.
    if (::stat("/proc/self", &proc) != 0) GTEST_SKIP() << "no /proc";
    mapDrive('R', "/");
    for (const char* name : {"PROC", "SYS"}) {
        std::optional<DosFindData> entry = searchEntry("R:\\*.*", name);
        ASSERT_TRUE(entry) << name;
        // Only these two bits are compared, so other attributes, such as read-only from the host
        // mode, do not matter.
        EXPECT_EQ(entry->attrib & (DOS_ATTR_DIRECTORY | DOS_ATTR_SYSTEM),
                  DOS_ATTR_DIRECTORY | DOS_ATTR_SYSTEM);
        std::string inside = std::string("R:\\") + name;
        EXPECT_EQ(searchNames(inside + "\\*.*"), (std::vector<std::string>{".", ".."}));
    }
    DosFileStatus status{};
    EXPECT_TRUE(DosGetFileStatus("R:\\PROC", &status));
    // Both paths exist on the host, so what is tested is that the layer does not pass through to
    // them.
    EXPECT_FALSE(DosGetFileStatus("R:\\PROC\\SELF", &status));
    EXPECT_FALSE(DosGetFileStatus("R:\\PROC\\SELF\\STATUS", &status));
    EXPECT_NE(DosDelete("R:\\PROC\\SELF\\STATUS"), 0);
}

} // namespace
