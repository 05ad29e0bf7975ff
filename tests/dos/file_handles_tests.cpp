// OpenFile and the _l calls on real temporary files.
#include "common/dos_fixture.h"

#include <platform/file.h>
#include <platform/file_testing.h>

#include "dos/directory_cache.h"
#include "dos/dos_names.h"
#include "dos/dos_time.h"

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <map>
#include <random>
#include <thread>

using namespace dos_testing;

namespace {

constexpr UINT readMode = OF_READ | OF_SHARE_DENY_WRITE;                      // 0x20
constexpr UINT createMode = OF_CREATE | OF_SHARE_EXCLUSIVE;                   // 0x1010
constexpr UINT createForWriting = OF_CREATE | OF_SHARE_DENY_WRITE | OF_WRITE; // 0x1021
constexpr UINT deleteMode = OF_DELETE | OF_SHARE_EXCLUSIVE;                   // 0x210
constexpr UINT failed = static_cast<UINT>(HFILE_ERROR);

class FileHandles : public DosFixture {
  protected:
    void SetUp() override {
        DosFixture::SetUp();
        c = mapDrive('C');
    }
    void TearDown() override {
        ClearInjectedDiskFull();
        DosFixture::TearDown();
    }

    static std::string readAll(HFILE file) {
        std::string contents;
        char piece[32767];
        for (UINT got; (got = _lread(file, piece, sizeof piece)) != 0 && got != failed;)
            contents.append(piece, got);
        return contents;
    }

    static std::string randomBytes(std::size_t size, unsigned seed) {
        std::mt19937 random(seed);
        std::string bytes(size, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random());
        return bytes;
    }

    std::string c;
};

TEST_F(FileHandles, ReadOpensAnExistingFile) {
    writeHostFile(c + "/FILE.TXT", "contents");
    OFSTRUCT info{};
    HFILE file = OpenFile("c:\\file.txt", &info, readMode);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_STREQ(info.szPathName, "C:\\FILE.TXT");
    EXPECT_EQ(info.nErrCode, 0);
    EXPECT_EQ(readAll(file), "contents");
    EXPECT_EQ(_lwrite(file, "x", 1), failed); // a handle for reading only
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(OpenFile("C:\\NONE.TXT", &info, readMode), HFILE_ERROR);
    EXPECT_EQ(info.nErrCode, DOS_ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(OpenFile("C:\\FILE.TXT", &info, OF_WRITE), HFILE_ERROR); // only with OF_CREATE
}

TEST_F(FileHandles, CreateMakesANewFileOrCutsAnExistingOne) {
    for (UINT mode : {createMode, createForWriting}) {
        HFILE file = OpenFile("C:\\NEW.TXT", nullptr, mode);
        ASSERT_NE(file, HFILE_ERROR);
        EXPECT_EQ(_lwrite(file, "fresh", 5), 5u);
        EXPECT_EQ(_lclose(file), 0);
        EXPECT_EQ(readHostFile(c + "/NEW.TXT"), "fresh");
    }
    writeHostFile(c + "/zqwin.ini", "old settings, longer than the new ones");
    HFILE file = OpenFile("C:\\zqwin.ini", nullptr, createForWriting);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lwrite(file, "[Tralo]", 7), 7u);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(readHostFile(c + "/zqwin.ini"), "[Tralo]");
}

TEST_F(FileHandles, CreateRefusesWhatItMustNotTouch) {
    writeHostFile(c + "/LOCKED.TXT", "keep");
    ::chmod((c + "/LOCKED.TXT").c_str(), 0444);
    makeHostDirectory(c + "/DIR");
    OFSTRUCT info{};
    for (const char* path : {"C:\\LOCKED.TXT", "C:\\DIR", "C:\\NODIR\\NEW.TXT", "C:\\BAD NAME",
                             "C:\\PRN", "C:\\*.TXT", "C:\\", "C:", "X:\\NEW.TXT"}) {
        EXPECT_EQ(OpenFile(path, &info, createMode), HFILE_ERROR) << path;
        EXPECT_NE(info.nErrCode, 0) << path;
    }
    EXPECT_EQ(readHostFile(c + "/LOCKED.TXT"), "keep"); // even for root
}

// The layer picks the name, beside the entry a copy is for, and opens the file as a new
// destination is opened: exclusively, for writing.
TEST_F(FileHandles, ATemporaryFileIsMadeUnderAFreshNameInTheDirectoryGiven) {
    makeHostDirectory(c + "/DIR");
    char first[64] = "C:\\DIR\\";
    HFILE file = DosCreateTempFile(first, sizeof first);
    ASSERT_NE(file, HFILE_ERROR);
    std::string name = std::string(first).substr(7);
    EXPECT_TRUE(name.size() == 12 && name.starts_with("~TR") && name.ends_with(".TMP")) << name;
    EXPECT_EQ(searchNames("C:\\DIR\\*.*"), (std::vector<std::string>{".", "..", name}));
    EXPECT_EQ(OpenFile(first, nullptr, readMode), HFILE_ERROR);
    EXPECT_EQ(_lwrite(file, "copy", 4), 4u);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(readHostFile(c + "/DIR/" + name), "copy");

    char second[64] = "C:\\DIR\\";
    file = DosCreateTempFile(second, sizeof second);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_NE(std::string(second), std::string(first));
    EXPECT_EQ(_lclose(file), 0);

    char root[64] = "C:\\";
    file = DosCreateTempFile(root, sizeof root);
    EXPECT_NE(file, HFILE_ERROR);
    EXPECT_EQ(std::string(root).size(), 15u);
    EXPECT_EQ(_lclose(file), 0);
}

// A forked child draws other names than its parent from the fork on, so that two processes
// never pick the same temporaries in step.
TEST_F(FileHandles, AForkedChildDrawsOtherTemporaryNames) {
    std::string d = mapDrive('D');
    auto makeTemporary = [](const char* directory) {
        char path[64];
        std::strcpy(path, directory);
        HFILE file = DosCreateTempFile(path, sizeof path);
        return file != HFILE_ERROR && _lclose(file) == 0 ? std::string(path).substr(3)
                                                         : std::string();
    };
    ASSERT_FALSE(makeTemporary("C:\\").empty()); // the parent's generator is seeded
    std::optional<bool> childMade =
        detail::runInChild([] { return true; }, [&] { return !makeTemporary("C:\\").empty(); });
    ASSERT_TRUE(childMade && *childMade);
    std::string parents = makeTemporary("D:\\");
    std::vector<std::string> made = searchNames("C:\\~TR*.TMP");
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(std::count(made.begin(), made.end(), parents), 0);
}

TEST_F(FileHandles, ATemporaryFileNeedsADirectoryAndRoomForItsName) {
    char noBackslash[64] = "C:\\DIR";
    char missing[64] = "C:\\MISSING\\";
    char tooSmall[16] = "C:\\";
    for (char* path : {noBackslash, missing})
        EXPECT_EQ(DosCreateTempFile(path, 64), HFILE_ERROR) << path;
    EXPECT_EQ(DosCreateTempFile(tooSmall, 15), HFILE_ERROR);
    EXPECT_EQ(searchNames("C:\\*.*"), std::vector<std::string>{});
}

TEST_F(FileHandles, DeleteRemovesAFileUnlessItIsProtected) {
    writeHostFile(c + "/FILE", "x");
    writeHostFile(c + "/LOCKED", "x");
    ::chmod((c + "/LOCKED").c_str(), 0444);
    writeHostFile(c + "/OPEN", "x");
    makeHostDirectory(c + "/DIR");

    EXPECT_NE(OpenFile("C:\\FILE", nullptr, deleteMode), HFILE_ERROR);
    EXPECT_FALSE(hostExists(c + "/FILE"));
    OFSTRUCT info{};
    EXPECT_EQ(OpenFile("C:\\LOCKED", &info, deleteMode), HFILE_ERROR);
    EXPECT_EQ(info.nErrCode, DOS_ERROR_ACCESS_DENIED);
    EXPECT_EQ(OpenFile("C:\\DIR", nullptr, deleteMode), HFILE_ERROR);
    EXPECT_EQ(OpenFile("C:\\FILE", nullptr, deleteMode), HFILE_ERROR);
    EXPECT_EQ(OpenFile("C:\\*.*", nullptr, deleteMode), HFILE_ERROR);

    // A file open here is not deleted under its handle.
    HFILE reading = OpenFile("C:\\OPEN", nullptr, readMode);
    ASSERT_NE(reading, HFILE_ERROR);
    EXPECT_EQ(OpenFile("C:\\OPEN", &info, deleteMode), HFILE_ERROR);
    EXPECT_EQ(info.nErrCode, DOS_ERROR_SHARING_VIOLATION);
    EXPECT_EQ(_lclose(reading), 0);
    EXPECT_NE(OpenFile("C:\\OPEN", nullptr, deleteMode), HFILE_ERROR);
    EXPECT_TRUE(hostExists(c + "/LOCKED") && hostExists(c + "/DIR"));
}

TEST_F(FileHandles, SharingModesKeepAFileBeingReadFromBeingCut) {
    writeHostFile(c + "/SOURCE", "the only copy");
    mapDrive('D', c); // the same file under a second letter
    HFILE source = OpenFile("C:\\SOURCE", nullptr, readMode);
    ASSERT_NE(source, HFILE_ERROR);
    OFSTRUCT info{};
    EXPECT_EQ(OpenFile("D:\\SOURCE", &info, createMode), HFILE_ERROR);
    EXPECT_EQ(info.nErrCode, DOS_ERROR_SHARING_VIOLATION);
    HFILE second = OpenFile("D:\\SOURCE", nullptr, readMode); // readers share
    EXPECT_NE(second, HFILE_ERROR);
    EXPECT_EQ(readAll(source), "the only copy");
    EXPECT_EQ(_lclose(second), 0);
    EXPECT_EQ(_lclose(source), 0);

    HFILE exclusive = OpenFile("C:\\SOURCE", nullptr, createMode);
    ASSERT_NE(exclusive, HFILE_ERROR);
    EXPECT_EQ(OpenFile("D:\\SOURCE", nullptr, readMode), HFILE_ERROR);
    EXPECT_EQ(_lclose(exclusive), 0);
}

TEST_F(FileHandles, SpecialFilesAreRefusedWithoutBlocking) {
    ASSERT_EQ(::mkfifo((c + "/PIPE").c_str(), 0666), 0);
    ASSERT_EQ(::symlink("PIPE", (c + "/LINK").c_str()), 0);
    bool device = ::mknod((c + "/NULLDEV").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
    for (const char* path : {"C:\\PIPE", "C:\\LINK", "C:\\NULLDEV"}) {
        if (std::string(path) == "C:\\NULLDEV" && !device) continue;
        for (UINT mode : {readMode, createMode, createForWriting}) {
            EXPECT_EQ(OpenFile(path, nullptr, mode), HFILE_ERROR) << path << " mode " << mode;
        }
    }
    struct stat status {};
    ASSERT_EQ(::lstat((c + "/PIPE").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// A tree copy opens each file its search has just found, as the search saw it.
TEST_F(FileHandles, AFileFoundBySearchOpensAsFoundAndOnlyAsLongAsItIsThere) {
    makeHostDirectory(c + "/DIR");
    writeHostFile(c + "/DIR/FILE", "found");
    writeHostFile(c + "/DIR/GONE", "gone");
    // Once the directory's time of change has settled, it tells of any change that follows.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    DosFindData found{};
    ASSERT_EQ(DosFindFirst("C:\\DIR\\FILE", 0, &found), 0);
    for (HFILE file : {OpenFile("C:\\DIR\\FILE", nullptr, readMode), DosOpenFoundFile(&found, 0)}) {
        ASSERT_NE(file, HFILE_ERROR);
        EXPECT_EQ(readAll(file), "found");
        EXPECT_EQ(_lclose(file), 0);
    }

    // Replaced by a FIFO since the search: refused, without waiting for a writer.
    ASSERT_EQ(DosFindFirst("C:\\DIR\\FILE", 0, &found), 0);
    ASSERT_EQ(::unlink((c + "/DIR/FILE").c_str()), 0);
    ASSERT_EQ(::mkfifo((c + "/DIR/FILE").c_str(), 0666), 0);
    EXPECT_EQ(DosOpenFoundFile(&found, 0), HFILE_ERROR);
    EXPECT_EQ(OpenFile("C:\\DIR\\FILE", nullptr, readMode), HFILE_ERROR);

    ASSERT_EQ(DosFindFirst("C:\\DIR\\GONE", 0, &found), 0);
    ASSERT_EQ(::unlink((c + "/DIR/GONE").c_str()), 0);
    OFSTRUCT info{};
    EXPECT_EQ(OpenFile("C:\\DIR\\GONE", &info, readMode), HFILE_ERROR);
    EXPECT_EQ(info.nErrCode, DOS_ERROR_FILE_NOT_FOUND);
}

// Only a regular file that an open search found last opens, and as OpenFile would share it.
TEST_F(FileHandles, AFileFoundOpensInTheDirectoryItsSearchHoldsWhileTheSearchIsOpen) {
    makeHostDirectory(c + "/DIR");
    writeHostFile(c + "/DIR/A", "a");
    makeHostDirectory(c + "/DIR/SUB");
    DosFindData found{};
    std::map<std::string, bool> opened;
    for (int answer = DosFindFirst("C:\\DIR\\*.*", DOS_ATTR_DIRECTORY, &found); answer == 0;
         answer = DosFindNext(&found)) {
        HFILE file = DosOpenFoundFile(&found, OF_SHARE_EXCLUSIVE);
        opened[found.name] = file != HFILE_ERROR;
        if (file == HFILE_ERROR) continue;
        EXPECT_EQ(readAll(file), "a");
        EXPECT_EQ(OpenFile("C:\\DIR\\A", nullptr, readMode), HFILE_ERROR);
        EXPECT_EQ(_lclose(file), 0);
    }
    EXPECT_EQ(opened, (std::map<std::string, bool>{
                          {".", false}, {"..", false}, {"A", true}, {"SUB", false}}));
    // The search ran to its end, and is closed.
    EXPECT_EQ(DosOpenFoundFile(&found, 0), HFILE_ERROR);
}

TEST_F(FileHandles, AFileCopiedInOddPiecesArrivesWhole) {
    const std::string contents = randomBytes(100000, 1);
    writeHostFile(c + "/SOURCE", contents);
    HFILE source = OpenFile("C:\\SOURCE", nullptr, readMode);
    HFILE target = OpenFile("C:\\TARGET", nullptr, createMode);
    ASSERT_NE(source, HFILE_ERROR);
    ASSERT_NE(target, HFILE_ERROR);
    EXPECT_EQ(_llseek(source, 0, 2), 100000);
    EXPECT_EQ(_llseek(source, 0, 0), 0);
    std::vector<UINT> pieces;
    char buffer[32767];
    for (UINT got; (got = _lread(source, buffer, sizeof buffer)) != 0;) {
        ASSERT_NE(got, failed);
        pieces.push_back(got);
        ASSERT_EQ(_lwrite(target, buffer, got), got);
    }
    EXPECT_EQ(pieces, (std::vector<UINT>{32767, 32767, 32767, 1699}));
    EXPECT_EQ(_lclose(target), 0);
    EXPECT_EQ(_lclose(source), 0);
    EXPECT_EQ(readHostFile(c + "/TARGET"), contents);
}

// The host's copy moves both handles' positions on, mixes with reads and writes on either
// side, and answers 0 at the source's end.
TEST_F(FileHandles, TheHostCopiesFromHandleToHandleInPieces) {
    const std::string contents = randomBytes(300000, 7);
    writeHostFile(c + "/SOURCE", contents);
    HFILE source = OpenFile("C:\\SOURCE", nullptr, readMode);
    HFILE target = OpenFile("C:\\TARGET", nullptr, createMode);
    ASSERT_NE(source, HFILE_ERROR);
    ASSERT_NE(target, HFILE_ERROR);
    char head[1000];
    ASSERT_EQ(_lread(source, head, sizeof head), sizeof head);
    ASSERT_EQ(_lwrite(target, head, sizeof head), sizeof head); // still in the handle's buffer
    EXPECT_EQ(DosCopyHandleData(source, target, 100000), 100000);
    EXPECT_EQ(_llseek(source, 0, 1), 101000);
    EXPECT_EQ(_llseek(target, 0, 1), 101000);
    ASSERT_EQ(_lread(source, head, sizeof head), sizeof head);
    ASSERT_EQ(_lwrite(target, head, sizeof head), sizeof head);
    EXPECT_EQ(DosCopyHandleData(source, target, 1 << 20), 198000);
    EXPECT_EQ(DosCopyHandleData(source, target, 1 << 20), 0);
    EXPECT_EQ(DosCopyHandleData(target, target, 1), HFILE_ERROR);
    EXPECT_EQ(DosCopyHandleData(target, source, 1), HFILE_ERROR); // the source only reads
    EXPECT_EQ(_lclose(target), 0);
    EXPECT_EQ(_lclose(source), 0);
    EXPECT_EQ(readHostFile(c + "/TARGET"), contents);
}

// Where the host has no copy between the two files (another file system; a test's disk that
// runs full, which must see every byte), nothing moves and the caller reads and writes.
TEST_F(FileHandles, WithoutTheHostsCopyNothingMoves) {
    writeHostFile(c + "/SOURCE", "contents");
    std::string d = c + "/OTHER";
    makeHostDirectory(d);
    mapDrive('D', d);
    auto nothingMoves = [](LPCSTR targetPath) {
        HFILE source = OpenFile("C:\\SOURCE", nullptr, readMode);
        HFILE target = OpenFile(targetPath, nullptr, createMode);
        bool unchanged = source != HFILE_ERROR && target != HFILE_ERROR &&
                         DosCopyHandleData(source, target, 100) == HOST_COPY_UNAVAILABLE &&
                         _llseek(source, 0, 1) == 0 && _llseek(target, 0, 2) == 0;
        char piece[16];
        unchanged = unchanged && _lread(source, piece, sizeof piece) == 8;
        _lclose(target);
        _lclose(source);
        return unchanged;
    };
    InjectDiskFull(1000);
    EXPECT_TRUE(nothingMoves("C:\\TARGET"));
    ClearInjectedDiskFull();
    std::optional<bool> acrossFileSystems =
        runWithTmpfsAt(d, [&] { return nothingMoves("D:\\TARGET"); });
    if (!acrossFileSystems) GTEST_SKIP() << "no private mount possible here";
    EXPECT_TRUE(*acrossFileSystems);
}

// A disk that fills under the host's copy fails the copy, and the handle as after a short
// write: its later writes take nothing and its close fails.
TEST_F(FileHandles, AFullDiskUnderTheHostsCopyIsReported) {
    std::optional<bool> reported = runWithTmpfsAt(
        c,
        [&] {
            writeHostFile(c + "/SOURCE", randomBytes(400000, 8));
            HFILE source = OpenFile("C:\\SOURCE", nullptr, readMode);
            HFILE target = OpenFile("C:\\TARGET", nullptr, createMode);
            LONG first = DosCopyHandleData(source, target, 1 << 20);
            LONG second = first > 0 ? DosCopyHandleData(source, target, 1 << 20) : first;
            bool failed = second == HFILE_ERROR && _lwrite(target, "x", 1) == 0;
            bool closeFails = _lclose(target) == HFILE_ERROR;
            _lclose(source);
            return failed && closeFails;
        },
        "512k");
    if (!reported) GTEST_SKIP() << "no private mount possible here";
    EXPECT_TRUE(*reported);
}

// Random seeks, reads and writes against a model of the file: the buffer under the handle
// must never show or leave anything else.
TEST_F(FileHandles, BufferingIsInvisibleAcrossSeeksReadsAndWrites) {
    std::string model = randomBytes(3 << 20, 2);
    writeHostFile(c + "/FILE", "");
    HFILE file = OpenFile("C:\\FILE", nullptr, createForWriting);
    ASSERT_NE(file, HFILE_ERROR);
    ASSERT_EQ(_lwrite(file, model.data(), static_cast<UINT>(model.size())), model.size());
    std::mt19937 random(3);
    std::size_t position = model.size();
    const std::size_t sizes[] = {1, 511, 4096, 32767, 32768, 700000, 1 << 20, (1 << 20) + 3};
    std::vector<char> buffer((1 << 20) + 3);
    for (int step = 0; step < 400; ++step) {
        std::size_t size = sizes[random() % std::size(sizes)];
        switch (random() % 4) {
        case 0: { // seek, sometimes past the end
            std::size_t target = random() % (model.size() + 100000);
            ASSERT_EQ(_llseek(file, static_cast<LONG>(target), 0), static_cast<LONG>(target));
            position = target;
            break;
        }
        case 1: { // read
            UINT got = _lread(file, buffer.data(), static_cast<UINT>(size));
            std::size_t expected =
                position < model.size() ? std::min(size, model.size() - position) : 0;
            ASSERT_EQ(got, expected) << "step " << step;
            ASSERT_EQ(std::string(buffer.data(), got),
                      model.substr(std::min(position, model.size()), got))
                << "step " << step;
            position += got;
            break;
        }
        default: { // write
            std::string data = randomBytes(size, static_cast<unsigned>(step));
            ASSERT_EQ(_lwrite(file, data.data(), static_cast<UINT>(size)), size);
            if (position > model.size()) model.resize(position, '\0');
            model.replace(position, std::min(size, model.size() - position), data);
            position += size;
            break;
        }
        }
        ASSERT_EQ(_llseek(file, 0, 1), static_cast<LONG>(position));
    }
    EXPECT_EQ(_llseek(file, 0, 2), static_cast<LONG>(model.size()));
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(readHostFile(c + "/FILE"), model);
}

TEST_F(FileHandles, AWriteOfNothingCutsTheFileThere) {
    HFILE file = OpenFile("C:\\FILE", nullptr, createMode);
    ASSERT_EQ(_lwrite(file, "0123456789", 10), 10u);
    ASSERT_EQ(_llseek(file, 4, 0), 4);
    EXPECT_EQ(_lwrite(file, "", 0), 0u);
    EXPECT_EQ(_llseek(file, 0, 2), 4);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(readHostFile(c + "/FILE"), "0123");
}

TEST_F(FileHandles, AFullDiskIsReportedNeverSilent) {
    // Less than the handle keeps back: the failure shows when the file is closed.
    InjectDiskFull(50000);
    HFILE small = OpenFile("C:\\SMALL", nullptr, createMode);
    std::string data = randomBytes(100000, 4);
    EXPECT_EQ(_lwrite(small, data.data(), 100000), 100000u);
    EXPECT_EQ(_lclose(small), HFILE_ERROR);

    // More than it keeps back: a write takes fewer bytes, later ones none.
    InjectDiskFull(3 << 20);
    HFILE large = OpenFile("C:\\LARGE", nullptr, createMode);
    std::string piece = randomBytes(32767, 5);
    std::size_t taken = 0;
    bool shortWrite = false;
    for (int i = 0; i < 200 && !shortWrite; ++i) {
        UINT got = _lwrite(large, piece.data(), 32767);
        shortWrite = got < 32767;
        taken += got;
    }
    EXPECT_TRUE(shortWrite);
    EXPECT_EQ(_lwrite(large, piece.data(), 32767), 0u);
    EXPECT_EQ(_lclose(large), HFILE_ERROR);
    ClearInjectedDiskFull();
    std::size_t onDisk = readHostFile(c + "/LARGE").size();
    EXPECT_EQ(onDisk, std::size_t{3} << 20);
    EXPECT_LT(onDisk, taken); // what was taken but lost is what the failures reported
}

TEST_F(FileHandles, DateAndTimeSetThroughAHandleStay) {
    HFILE file = OpenFile("C:\\FILE", nullptr, createMode);
    ASSERT_EQ(_lwrite(file, "first", 5), 5u);
    WORD date = (20 << 9) | (6 << 5) | 15; // 2000-06-15
    WORD time = (13 << 11) | (30 << 5) | 10;
    EXPECT_TRUE(DosSetFileDateTime(file, date, time));
    ASSERT_EQ(_lwrite(file, "second", 6), 6u); // written after, kept back until the close
    EXPECT_EQ(_lclose(file), 0);
    struct stat status {};
    ASSERT_EQ(::stat((c + "/FILE").c_str(), &status), 0);
    EXPECT_EQ(status.st_mtime, dosname::fromDosDateTime(date, time));
    EXPECT_EQ(status.st_size, 11);

    HFILE reading = OpenFile("C:\\FILE", nullptr, readMode);
    EXPECT_TRUE(DosSetFileDateTime(reading, date, 0));
    EXPECT_EQ(_lclose(reading), 0);
    ASSERT_EQ(::stat((c + "/FILE").c_str(), &status), 0);
    EXPECT_EQ(status.st_mtime, dosname::fromDosDateTime(date, 0));
}

TEST_F(FileHandles, FullTimesGoFromHandleToHandle) {
    writeHostFile(c + "/SOURCE", "contents");
    timespec stamp[2] = {{0, UTIME_OMIT}, {1'234'567'890, 123'456'789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (c + "/SOURCE").c_str(), stamp, 0), 0);
    HFILE source = OpenFile("C:\\SOURCE", nullptr, readMode);
    HFILE copy = OpenFile("C:\\COPY", nullptr, createMode);
    ASSERT_EQ(_lwrite(copy, "contents", 8), 8u);
    // One look gives both the time and the size, the writes held back counted.
    DosFileStatus status{};
    ASSERT_TRUE(DosGetHandleStatus(source, &status));
    EXPECT_EQ(status.modified.seconds, 1'234'567'890);
    EXPECT_EQ(status.modified.nanoseconds, 123'456'789);
    EXPECT_EQ(status.size, 8u);
    const DosFileTime modified = status.modified;
    ASSERT_TRUE(DosGetHandleStatus(copy, &status));
    EXPECT_EQ(status.size, 8u);
    EXPECT_EQ(status.attrib, DOS_ATTR_ARCHIVE);
    EXPECT_TRUE(DosSetHandleTime(copy, &modified));
    ASSERT_EQ(_lwrite(copy, "!", 1), 1u); // a write after it does not undo it
    EXPECT_EQ(_lclose(copy), 0);
    struct stat host {};
    ASSERT_EQ(::stat((c + "/COPY").c_str(), &host), 0);
    EXPECT_EQ(host.st_mtim.tv_sec, 1'234'567'890);
    EXPECT_EQ(host.st_mtim.tv_nsec, 123'456'789);

    DosFileTime outOfRange{0, 1'000'000'000};
    EXPECT_FALSE(DosSetHandleTime(source, &outOfRange));
    EXPECT_EQ(_lclose(source), 0);
    EXPECT_FALSE(DosGetHandleStatus(source, &status));
}

// A new file is made at a free name and nowhere else; a name taken says so.
TEST_F(FileHandles, ANewFileIsMadeAtAFreeNameOnly) {
    writeHostFile(c + "/OLD.TXT", "old");
    int error = 0;
    HFILE file = DosCreateNewFile("C:\\NEW.TXT", &error);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(OpenFile("C:\\NEW.TXT", nullptr, readMode), HFILE_ERROR); // held exclusively
    ASSERT_EQ(_lwrite(file, "new", 3), 3u);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(readHostFile(c + "/NEW.TXT"), "new");

    for (const char* taken : {"C:\\OLD.TXT", "C:\\old.txt", "C:\\NEW.TXT"}) {
        EXPECT_EQ(DosCreateNewFile(taken, &error), HFILE_ERROR) << taken;
        EXPECT_EQ(error, DOS_ERROR_FILE_EXISTS) << taken;
    }
    for (const char* refused : {"C:\\NODIR\\X.TXT", "C:\\PRN", "C:\\*.TXT", "C:\\", "X:\\X.TXT"}) {
        EXPECT_EQ(DosCreateNewFile(refused, &error), HFILE_ERROR) << refused;
        EXPECT_NE(error, 0) << refused;
    }
    EXPECT_EQ(hostEntries(c), (std::vector<std::string>{"NEW.TXT", "OLD.TXT"}));
    EXPECT_EQ(readHostFile(c + "/OLD.TXT"), "old");
}

TEST_F(FileHandles, PositionsPastTwoGigabytesAreClamped) {
    writeHostFile(c + "/SPARSE", "");
    ASSERT_EQ(::truncate((c + "/SPARSE").c_str(), off_t{3} << 30), 0);
    HFILE file = OpenFile("C:\\SPARSE", nullptr, readMode);
    EXPECT_EQ(_llseek(file, 0, 2), 0x7FFFFFFF);
    EXPECT_EQ(_llseek(file, -10, 1), 0x7FFFFFFF);
    char piece[16];
    EXPECT_EQ(_lread(file, piece, sizeof piece), 10u); // the true position, 10 before the end
    EXPECT_EQ(_llseek(file, -1, 0), HFILE_ERROR);
    EXPECT_EQ(_lclose(file), 0);
}

TEST_F(FileHandles, StaleHandlesFail) {
    HFILE file = OpenFile("C:\\FILE", nullptr, createMode);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lclose(file), 0);
    char piece[4];
    EXPECT_EQ(_lread(file, piece, 4), failed);
    EXPECT_EQ(_lwrite(file, piece, 4), failed);
    EXPECT_EQ(_llseek(file, 0, 0), HFILE_ERROR);
    EXPECT_EQ(_lclose(file), HFILE_ERROR);
    EXPECT_EQ(_lclose(0), HFILE_ERROR);
    EXPECT_FALSE(DosSetFileDateTime(12345, 0, 0));
}

// --- Files named once complete ---------------------------------------------------------------

// The ways to a file without a name: the host's unnamed file, named by its descriptor or, where
// the kernel will not, through /proc; and where a file system has none, a temporary file that
// the layer deletes unless the file is named.
enum class Unnamed { ByTheHost, ByTheHostThroughProc, AsATemporary };

const char* nameOf(Unnamed way) {
    switch (way) {
    case Unnamed::ByTheHost:
        return "ByTheHost";
    case Unnamed::ByTheHostThroughProc:
        return "ByTheHostThroughProc";
    case Unnamed::AsATemporary:
        return "AsATemporary";
    }
    return "";
}

void PrintTo(Unnamed way, std::ostream* out) {
    *out << nameOf(way);
}

class UnnamedFiles : public FileHandles, public testing::WithParamInterface<Unnamed> {
  protected:
    void SetUp() override {
        FileHandles::SetUp();
        if (GetParam() == Unnamed::AsATemporary) InjectNoUnnamedFiles();
        if (GetParam() == Unnamed::ByTheHostThroughProc) InjectNoNamingByDescriptor();
        if (byTheHost() && !offersUnnamedFiles(c)) {
            GTEST_SKIP() << "the host file system of the test's drive makes no unnamed files";
        }
    }
    void TearDown() override {
        ClearInjectedNoUnnamedFiles();
        ClearInjectedNoNamingByDescriptor();
        FileHandles::TearDown();
    }

    static bool byTheHost() { return GetParam() != Unnamed::AsATemporary; }

    static bool isTemporaryName(const std::string& name) {
        return name.size() == 12 && name.starts_with("~TR") && name.ends_with(".TMP");
    }

    // The DOS listing of a directory that held `before` while an unnamed file is made there:
    // the same, and a temporary at its end where the file system has no unnamed files.
    void expectListingWhileUnnamed(const std::string& pattern,
                                   const std::vector<std::string>& before) {
        std::vector<std::string> names = searchNames(pattern);
        if (byTheHost()) {
            EXPECT_EQ(names, before);
            return;
        }
        ASSERT_EQ(names.size(), before.size() + 1);
        EXPECT_TRUE(isTemporaryName(names.back())) << names.back();
        names.pop_back();
        EXPECT_EQ(names, before);
    }
};

INSTANTIATE_TEST_SUITE_P(Ways, UnnamedFiles,
                         testing::Values(Unnamed::ByTheHost, Unnamed::ByTheHostThroughProc,
                                         Unnamed::AsATemporary),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

// The name comes with the whole contents, written out first, and the date stays at the close;
// the named handle is an ordinary one, open exclusively, and the directory's cached names took
// the new entry without reading the directory again.
TEST_P(UnnamedFiles, ANamedFileIsListedWithItsContentsAndDate) {
    makeHostDirectory(c + "/DIR");
    HFILE file = DosCreateUnnamedFile("C:\\DIR\\NEW.TXT");
    ASSERT_NE(file, HFILE_ERROR);
    expectListingWhileUnnamed("C:\\DIR\\*.*", {".", ".."});
    const std::string contents = randomBytes(300000, 9); // more than the handle holds back
    ASSERT_EQ(_lwrite(file, contents.data(), 200000), 200000u);
    WORD date = (30 << 9) | (2 << 5) | 14; // 2010-02-14
    WORD time = (9 << 11) | (15 << 5);
    ASSERT_TRUE(DosSetFileDateTime(file, date, time));
    ASSERT_EQ(_lwrite(file, contents.data() + 200000, 100000), 100000u);

    EXPECT_EQ(DosNameUnnamedFile(file, "C:\\DIR\\NEW.TXT"), 0);
    std::uint64_t reads = dos::DirectoryCache::instance().reads();
    DosFileStatus status{};
    EXPECT_TRUE(DosGetFileStatus("C:\\DIR\\NEW.TXT", &status));
    EXPECT_EQ(status.size, contents.size());
    EXPECT_EQ(dos::DirectoryCache::instance().reads(), reads);
    OFSTRUCT info{};
    EXPECT_EQ(OpenFile("C:\\DIR\\NEW.TXT", &info, readMode), HFILE_ERROR);
    EXPECT_EQ(info.nErrCode, DOS_ERROR_SHARING_VIOLATION);
    EXPECT_EQ(DosNameUnnamedFile(file, "C:\\DIR\\OTHER.TXT"), DOS_ERROR_INVALID_HANDLE);
    EXPECT_EQ(_lclose(file), 0);

    std::optional<DosFindData> entry = searchEntry("C:\\DIR\\*.*", "NEW.TXT");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->date, date);
    EXPECT_EQ(entry->time, time);
    EXPECT_EQ(entry->size, contents.size());
    EXPECT_EQ(searchNames("C:\\DIR\\*.*"), (std::vector<std::string>{".", "..", "NEW.TXT"}));
    EXPECT_EQ(hostEntries(c + "/DIR"), std::vector<std::string>{"NEW.TXT"});
    EXPECT_EQ(readHostFile(c + "/DIR/NEW.TXT"), contents);
}

TEST_P(UnnamedFiles, AFileClosedUnnamedLeavesNothing) {
    writeHostFile(c + "/OLD.TXT", "old");
    HFILE file = DosCreateUnnamedFile("C:\\NEW.TXT");
    ASSERT_NE(file, HFILE_ERROR);
    expectListingWhileUnnamed("C:\\*.*", {"OLD.TXT"});
    const std::string contents = randomBytes(300000, 10);
    ASSERT_EQ(_lwrite(file, contents.data(), 300000), 300000u);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(searchNames("C:\\*.*"), std::vector<std::string>{"OLD.TXT"});
    EXPECT_EQ(hostEntries(c), std::vector<std::string>{"OLD.TXT"});
}

// A name is taken when any entry answers to it, as its DOS name in whatever host case, as its
// exact host name or as its alias: the file stays unnamed, to go at its close, and the entry
// there is untouched.
TEST_P(UnnamedFiles, ANameSomeEntryAnswersToIsRefused) {
    struct Taken {
        std::string hostName;
        std::string dosName;
    };
    const Taken cases[] = {{"f500.txt", "F500.TXT"},
                           {"F500.TXT", "F500.TXT"},
                           {"zqwin.ini", "zqwin.ini"},
                           {"Quarterly report.txt", dosname::aliasName("Quarterly report.txt")}};
    int index = 0;
    for (const Taken& taken : cases) {
        const std::string directory = "CASE" + std::to_string(++index);
        makeHostDirectory(c + "/" + directory);
        writeHostFile(c + "/" + directory + "/" + taken.hostName, "there first");
        const std::string dosDirectory = "C:\\" + directory + "\\";
        std::vector<std::string> listed = searchNames(dosDirectory + "*.*");
        HFILE file = DosCreateUnnamedFile((dosDirectory + "NEW.TXT").c_str());
        ASSERT_NE(file, HFILE_ERROR) << taken.hostName;
        ASSERT_EQ(_lwrite(file, "mine", 4), 4u);

        EXPECT_EQ(DosNameUnnamedFile(file, (dosDirectory + taken.dosName).c_str()),
                  DOS_ERROR_FILE_EXISTS)
            << taken.hostName;
        EXPECT_EQ(_lclose(file), 0);
        EXPECT_EQ(searchNames(dosDirectory + "*.*"), listed) << taken.hostName;
        EXPECT_EQ(hostEntries(c + "/" + directory), std::vector<std::string>{taken.hostName});
        EXPECT_EQ(readHostFile(c + "/" + directory + "/" + taken.hostName), "there first");
    }
}

// A name that could not be made is refused as a create refuses it, and leaves the file to be
// named; so does a directory on another host file system.
TEST_P(UnnamedFiles, ANameThatCannotBeMadeLeavesTheFileToBeNamed) {
    makeHostDirectory(c + "/MOUNT");
    std::optional<bool> named = runWithTmpfsAt(c + "/MOUNT", [&] {
        HFILE file = DosCreateUnnamedFile("C:\\NEW.TXT");
        if (file == HFILE_ERROR || _lwrite(file, "whole", 5) != 5) return false;
        bool refused = true;
        for (const char* path : {"C:\\NODIR\\NEW.TXT", "C:\\BAD NAME", "C:\\PRN", "C:\\*.TXT",
                                 "C:\\", "X:\\NEW.TXT"}) {
            refused = DosNameUnnamedFile(file, path) != 0 && refused;
        }
        bool otherFileSystem =
            DosNameUnnamedFile(file, "C:\\MOUNT\\NEW.TXT") == DOS_ERROR_NOT_SAME_DEVICE &&
            hostEntries(c + "/MOUNT").empty();
        bool named = DosNameUnnamedFile(file, "C:\\NEW.TXT") == 0 && _lclose(file) == 0;
        return refused && otherFileSystem && named && readHostFile(c + "/NEW.TXT") == "whole" &&
               hostEntries(c) == std::vector<std::string>{"MOUNT", "NEW.TXT"};
    });
    if (!named) GTEST_SKIP() << "no private mount possible here";
    EXPECT_TRUE(*named);
}

// A file made right after walks to its directory and named at once: what changed there in
// between is seen as by a walk of its own, whether an entry came to answer to its name or (for
// the host's unnamed file) the directory was moved away and another made in its place.
TEST_P(UnnamedFiles, ANameGivenRightAfterTheMakingSeesWhatChangedMeanwhile) {
    makeHostDirectory(c + "/TOP");
    makeHostDirectory(c + "/TOP/DIR");
    // Changes to come get a later time of change than the directory's making.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Twice: from the second walk on, the layer keeps where the walk ended.
    ASSERT_TRUE(searchNames("C:\\TOP\\DIR\\*.*").size() == 2 &&
                searchNames("C:\\TOP\\DIR\\*.*").size() == 2);
    HFILE taken = DosCreateUnnamedFile("C:\\TOP\\DIR\\NEW.TXT");
    ASSERT_NE(taken, HFILE_ERROR);
    writeHostFile(c + "/TOP/DIR/new.txt", "there first");
    EXPECT_EQ(DosNameUnnamedFile(taken, "C:\\TOP\\DIR\\NEW.TXT"), DOS_ERROR_FILE_EXISTS);
    EXPECT_EQ(_lclose(taken), 0);
    EXPECT_EQ(hostEntries(c + "/TOP/DIR"), std::vector<std::string>{"new.txt"});

    // A temporary moves away with its directory.
    if (!byTheHost()) return;
    HFILE moved = DosCreateUnnamedFile("C:\\TOP\\DIR\\OTHER.TXT");
    ASSERT_NE(moved, HFILE_ERROR);
    // The directory above moves: the file's own directory keeps its time of change.
    ASSERT_EQ(::rename((c + "/TOP").c_str(), (c + "/OLD").c_str()), 0);
    makeHostDirectory(c + "/TOP");
    makeHostDirectory(c + "/TOP/DIR");
    ASSERT_EQ(_lwrite(moved, "whole", 5), 5u);
    EXPECT_EQ(DosNameUnnamedFile(moved, "C:\\TOP\\DIR\\OTHER.TXT"), 0);
    EXPECT_EQ(_lclose(moved), 0);
    EXPECT_EQ(readHostFile(c + "/TOP/DIR/OTHER.TXT"), "whole");
    EXPECT_EQ(hostEntries(c + "/OLD/DIR"), std::vector<std::string>{"new.txt"});
}

// A file never named leaves nothing, even where its directory moved before the close: a
// temporary goes from the directory it was made in, wherever that went.
TEST_P(UnnamedFiles, AFileNeverNamedLeavesNothingWhereverItsDirectoryWent) {
    makeHostDirectory(c + "/TOP");
    makeHostDirectory(c + "/TOP/DIR");
    HFILE file = DosCreateUnnamedFile("C:\\TOP\\DIR\\NEW.TXT");
    ASSERT_NE(file, HFILE_ERROR);
    ASSERT_EQ(_lwrite(file, "never named", 11), 11u);
    ASSERT_EQ(::rename((c + "/TOP").c_str(), (c + "/OLD").c_str()), 0);
    EXPECT_EQ(DosNameUnnamedFile(file, "C:\\TOP\\DIR\\NEW.TXT"), DOS_ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(hostEntries(c + "/OLD/DIR"), std::vector<std::string>{});
}

// A child of a fork names its files through descriptors of its own, after its parent named one.
TEST_P(UnnamedFiles, AChildProcessNamesItsOwnFiles) {
    HFILE first = DosCreateUnnamedFile("C:\\FIRST.TXT");
    ASSERT_NE(first, HFILE_ERROR);
    ASSERT_EQ(_lwrite(first, "parent", 6), 6u);
    ASSERT_EQ(DosNameUnnamedFile(first, "C:\\FIRST.TXT"), 0);
    ASSERT_EQ(_lclose(first), 0);
    std::optional<bool> named =
        detail::runInChild([] { return true; },
                           [] {
                               HFILE file = DosCreateUnnamedFile("C:\\CHILD.TXT");
                               return file != HFILE_ERROR && _lwrite(file, "child", 5) == 5 &&
                                      DosNameUnnamedFile(file, "C:\\CHILD.TXT") == 0 &&
                                      _lclose(file) == 0;
                           });
    ASSERT_TRUE(named.has_value()) << "cannot run in a child process here";
    EXPECT_TRUE(*named);
    EXPECT_EQ(readHostFile(c + "/CHILD.TXT"), "child");
    EXPECT_EQ(readHostFile(c + "/FIRST.TXT"), "parent");
}

// From now on the process's linkat answers ENOENT when asked to link a descriptor alone, as a
// kernel before 6.10 answers a process without the privilege.
bool refuseLinkingByDescriptor() {
    sock_filter rules[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_linkat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[4])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, AT_EMPTY_PATH, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOENT),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(rules)), rules};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Where the kernel refuses to name an unnamed file by its descriptor, the first file learns it
// and is named through /proc all the same, as is every file after it.
TEST_F(FileHandles, AKernelThatWillNotNameByDescriptorStillGetsTheFilesNamed) {
    if (!offersUnnamedFiles(c)) GTEST_SKIP() << "the test's drive makes no unnamed files";
    std::optional<bool> named = detail::runInChild(refuseLinkingByDescriptor, [] {
        for (const char* path : {"C:\\FIRST.TXT", "C:\\SECOND.TXT"}) {
            HFILE file = DosCreateUnnamedFile(path);
            if (file == HFILE_ERROR || _lwrite(file, path, 3) != 3 ||
                DosNameUnnamedFile(file, path) != 0 || _lclose(file) != 0) {
                return false;
            }
        }
        return true;
    });
    ASSERT_TRUE(named.has_value()) << "cannot filter a child's calls here";
    EXPECT_TRUE(*named);
    EXPECT_EQ(readHostFile(c + "/FIRST.TXT"), "C:\\");
    EXPECT_EQ(readHostFile(c + "/SECOND.TXT"), "C:\\");
}

// Writes that cannot be completed fail the naming: nothing partial takes the name.
TEST_P(UnnamedFiles, WritesThatCannotBeCompletedAreNeverNamed) {
    HFILE file = DosCreateUnnamedFile("C:\\NEW.TXT");
    ASSERT_NE(file, HFILE_ERROR);
    InjectDiskFull(50000);
    std::string data = randomBytes(100000, 11);
    EXPECT_EQ(_lwrite(file, data.data(), 100000), 100000u); // held back by the handle
    EXPECT_EQ(DosNameUnnamedFile(file, "C:\\NEW.TXT"), DOS_ERROR_WRITE_FAULT);
    ClearInjectedDiskFull();
    _lclose(file);
    EXPECT_EQ(hostEntries(c), std::vector<std::string>{});
}

TEST_P(UnnamedFiles, OnlyAFreeNameGetsAnUnnamedFileAndOnlyOneIsNamed) {
    writeHostFile(c + "/OLD.TXT", "old");
    for (const char* path : {"C:\\OLD.TXT", "C:\\old.txt", "C:\\NODIR\\NEW.TXT", "C:\\BAD NAME",
                             "C:\\PRN", "C:\\*.TXT", "C:\\", "C:", "X:\\NEW.TXT"}) {
        EXPECT_EQ(DosCreateUnnamedFile(path), HFILE_ERROR) << path;
    }
    EXPECT_EQ(DosCreateUnnamedFile(nullptr), HFILE_ERROR);
    HFILE ordinary = OpenFile("C:\\NEW.TXT", nullptr, createMode);
    ASSERT_NE(ordinary, HFILE_ERROR);
    EXPECT_EQ(DosNameUnnamedFile(ordinary, "C:\\OTHER.TXT"), DOS_ERROR_INVALID_HANDLE);
    EXPECT_EQ(_lclose(ordinary), 0);
    EXPECT_EQ(DosNameUnnamedFile(ordinary, "C:\\OTHER.TXT"), DOS_ERROR_INVALID_HANDLE);
    EXPECT_EQ(hostEntries(c), (std::vector<std::string>{"NEW.TXT", "OLD.TXT"}));
    EXPECT_EQ(readHostFile(c + "/OLD.TXT"), "old");
}

} // namespace
