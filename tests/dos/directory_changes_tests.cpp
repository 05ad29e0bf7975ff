// Making and removing directories, deleting and renaming, on real temporary trees.
#include "common/dos_fixture.h"

#include "dos/dos_names.h"

#include <platform/file_testing.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace dos_testing;

namespace {

// Tests change the tree through the DOS calls and check most outcomes with host calls under c, so
// an answer that is wrong only in the layer's own view still shows.
class DirectoryChanges : public DosFixture {
  protected:
    void SetUp() override {
        DosFixture::SetUp();
        c = mapDrive('C');
    }

    // Uses lstat, so a symbolic link would be judged as itself and not as its target. A failure
    // gives 0, which is no file type, so S_ISDIR turns false for a missing entry.
    static mode_t modeOf(const std::string& path) {
        struct stat status {};
        return ::lstat(path.c_str(), &status) == 0 ? status.st_mode : 0;
    }

    // The host directory behind drive C, without a trailing slash, so tests append "/NAME". It is
    // set in SetUp.
    std::string c;
};

TEST_F(DirectoryChanges, MakeAndRemoveDirectories) {
    EXPECT_EQ(DosMakeDirectory("C:\\NEW"), 0);
    EXPECT_TRUE(S_ISDIR(modeOf(c + "/NEW")));
    // An empty directory still lists its two dot entries, while the root lists none.
    EXPECT_EQ(searchNames("C:\\NEW\\*.*"), (std::vector<std::string>{".", ".."}));
    EXPECT_NE(DosMakeDirectory("C:\\NEW"), 0);          // exists
    EXPECT_NE(DosMakeDirectory("C:\\MISSING\\NEW"), 0); // no parent
    EXPECT_NE(DosMakeDirectory("C:\\BAD NAME"), 0);     // not an 8.3 name
    EXPECT_NE(DosMakeDirectory("C:\\AUX"), 0);          // a device name
    EXPECT_NE(DosMakeDirectory("C:\\"), 0);

    // One empty file is enough to block the removal. It is then deleted through the layer, so the
    // second attempt also shows that the layer knows the directory has become empty.
    writeHostFile(c + "/NEW/FILE", "");
    EXPECT_NE(DosRemoveDirectory("C:\\NEW"), 0); // not empty
    EXPECT_EQ(DosDelete("C:\\NEW\\FILE"), 0);
    EXPECT_EQ(DosRemoveDirectory("C:\\NEW"), 0);
    EXPECT_FALSE(hostExists(c + "/NEW"));
    EXPECT_NE(DosRemoveDirectory("C:\\NEW"), 0);
    EXPECT_NE(DosRemoveDirectory("C:\\"), 0);

    // On the host, rmdir depends on the permissions of the parent and not on the mode of the
    // directory itself. With mode 0555 the host would still allow the removal, so the refusal has
    // to come from the layer's own check.
    makeHostDirectory(c + "/FROZEN");
    ::chmod((c + "/FROZEN").c_str(), 0555);
    EXPECT_NE(DosRemoveDirectory("C:\\FROZEN"), 0); // read-only, as on DOS
    EXPECT_TRUE(hostExists(c + "/FROZEN"));
}

TEST_F(DirectoryChanges, ANewEntryKeepsTheCaseItWasGiven) {
    // The two sides differ on purpose: the host entry is spelled "Letters" as typed, while a
    // search reports the name in upper case.
    EXPECT_EQ(DosMakeDirectory("C:\\Letters"), 0);
    EXPECT_TRUE(hostExists(c + "/Letters"));
    EXPECT_EQ(searchNames("C:\\*.*"), (std::vector<std::string>{"LETTERS"}));
}

TEST_F(DirectoryChanges, DeleteRemovesFilesOnly) {
    writeHostFile(c + "/FILE", "");
    // The host's unlink looks at the permissions of the directory and not of the file, so the mode
    // 0444 set next would not stop a deletion by itself. The layer must look at the file's mode
    // first.
    writeHostFile(c + "/LOCKED", "");
    ::chmod((c + "/LOCKED").c_str(), 0444);
    makeHostDirectory(c + "/DIR");
    // A pipe with no other end would block a process that opens it in the ordinary way, so
    // deleting it must work on the name without opening it.
    ASSERT_EQ(::mkfifo((c + "/PIPE").c_str(), 0644), 0);

    EXPECT_EQ(DosDelete("C:\\FILE"), 0);
    EXPECT_FALSE(hostExists(c + "/FILE"));
    EXPECT_EQ(DosDelete("C:\\FILE"), DOS_ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(DosDelete("C:\\LOCKED"), DOS_ERROR_ACCESS_DENIED); // even for root
    EXPECT_TRUE(hostExists(c + "/LOCKED"));
    EXPECT_NE(DosDelete("C:\\DIR"), 0);
    // A pattern is refused, not expanded. PIPE can still be deleted two lines below, which shows
    // that this call removed nothing it matched.
    EXPECT_NE(DosDelete("C:\\*.*"), 0);
    EXPECT_NE(DosDelete("C:"), 0);
    EXPECT_EQ(DosDelete("C:\\PIPE"), 0); // the node alone
    EXPECT_TRUE(hostExists(c + "/DIR"));
}

TEST_F(DirectoryChanges, ADeviceNodeIsNeverRemoved) {
    // Making a character device needs a privilege that an ordinary user lacks, so failure here
    // skips the test and does not fail it.
    if (::mknod((c + "/NULLDEV").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
        GTEST_SKIP() << "cannot make a device node here";
    }
    std::optional<DosFindData> entry = searchEntry("C:\\*.*", "NULLDEV");
    ASSERT_TRUE(entry);
    // The comparison is exact: a device node shows the system bit and no other, not even the
    // archive bit of a plain file.
    EXPECT_EQ(entry->attrib, DOS_ATTR_SYSTEM);
    EXPECT_NE(DosDelete("C:\\NULLDEV"), 0);
    EXPECT_TRUE(hostExists(c + "/NULLDEV"));
}

TEST_F(DirectoryChanges, RenameFilesAnywhereOnTheDrive) {
    makeHostDirectory(c + "/A");
    makeHostDirectory(c + "/B");
    writeHostFile(c + "/A/FILE.TXT", "contents");
    EXPECT_EQ(DosRename("C:\\A\\FILE.TXT", "C:\\B\\MOVED.TXT"), 0);
    EXPECT_EQ(readHostFile(c + "/B/MOVED.TXT"), "contents");
    EXPECT_FALSE(hostExists(c + "/A/FILE.TXT"));

    writeHostFile(c + "/A/OTHER", "other");
    // The host's rename silently replaces an existing target, so the layer has to find MOVED.TXT
    // and refuse by itself. The next line proves that the old contents survived.
    EXPECT_NE(DosRename("C:\\A\\OTHER", "C:\\B\\MOVED.TXT"), 0); // never over an entry
    EXPECT_EQ(readHostFile(c + "/B/MOVED.TXT"), "contents");
    EXPECT_NE(DosRename("C:\\A\\NONE", "C:\\B\\NONE"), 0);
    EXPECT_NE(DosRename("C:\\A\\OTHER", "C:\\MISSING\\OTHER"), 0);
    mapDrive('D');
    // A target under another letter has its own error code and is checked by value. For the
    // refusals above any non-zero answer will do.
    EXPECT_EQ(DosRename("C:\\A\\OTHER", "D:\\OTHER"), DOS_ERROR_NOT_SAME_DEVICE);
}

TEST_F(DirectoryChanges, AMovedFileKeepsItsLongHostName) {
    makeHostDirectory(c + "/A");
    makeHostDirectory(c + "/B");
    writeHostFile(c + "/A/Quarterly report.txt", "q");
    // The alias is worked out from the host name alone, so the same file can be expected under the
    // same alias in both A and B.
    std::string alias = dosname::aliasName("Quarterly report.txt");
    // Source and target end in the same alias, so this is a move without a new name and the long
    // host name must go along. Taking the target literally would leave a file in B named after the
    // alias.
    EXPECT_EQ(DosRename(("C:\\A\\" + alias).c_str(), ("C:\\B\\" + alias).c_str()), 0);
    EXPECT_EQ(readHostFile(c + "/B/Quarterly report.txt"), "q");
    EXPECT_EQ(searchNames("C:\\B\\*.*"), (std::vector<std::string>{".", "..", alias}));
    // Under a new name it takes that name.
    EXPECT_EQ(DosRename(("C:\\B\\" + alias).c_str(), "C:\\B\\REPORT.TXT"), 0);
    EXPECT_TRUE(hostExists(c + "/B/REPORT.TXT"));
}

TEST_F(DirectoryChanges, DirectoriesAreRenamedOnlyWithinTheirParent) {
    makeHostDirectory(c + "/DIR");
    makeHostDirectory(c + "/OTHER");
    writeHostFile(c + "/DIR/INSIDE", "x");
    EXPECT_EQ(DosRename("C:\\DIR", "C:\\RENAMED"), 0);
    EXPECT_EQ(readHostFile(c + "/RENAMED/INSIDE"), "x");
    // The same directory was renamed a moment ago, so what is refused here is the change of
    // parent, although OTHER exists and has no entry of that name.
    EXPECT_NE(DosRename("C:\\RENAMED", "C:\\OTHER\\RENAMED"), 0);
    EXPECT_TRUE(hostExists(c + "/RENAMED"));
    // What the cache knew follows the rename.
    EXPECT_EQ(searchNames("C:\\*.*").size(), 2u);
    // Both questions go through the layer: the old name must be gone, and a path through the new
    // name must reach the child.
    DosFileStatus status{};
    EXPECT_FALSE(DosGetFileStatus("C:\\DIR", &status));
    EXPECT_TRUE(DosGetFileStatus("C:\\RENAMED\\INSIDE", &status));
}

// The file in the way is replaced in one step and keeps its host name; what must not be
// replaced is refused, and a free name is taken as a rename takes it.
TEST_F(DirectoryChanges, AFileReplacesAnotherInOneStep) {
    makeHostDirectory(c + "/DIR");
    writeHostFile(c + "/NEW.TXT", "new");
    writeHostFile(c + "/DIR/a long name.txt", "old");
    // Entries 0 and 1 are "." and "..", so entry 2 is the only file, under the alias of its long
    // name.
    std::string alias = searchNames("C:\\DIR\\*.*")[2];
    struct stat before {};
    ::lstat((c + "/NEW.TXT").c_str(), &before);

    EXPECT_EQ(DosReplaceFile("C:\\NEW.TXT", ("C:\\DIR\\" + alias).c_str()), 0);

    struct stat after {};
    ASSERT_EQ(::lstat((c + "/DIR/a long name.txt").c_str(), &after), 0);
    // The same inode number as NEW.TXT had shows that the new file itself was put in place.
    // Writing its contents into the old file would have kept the old file's number.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(readHostFile(c + "/DIR/a long name.txt"), "new");
    EXPECT_FALSE(hostExists(c + "/NEW.TXT"));
    EXPECT_EQ(searchNames("C:\\DIR\\*.*"), (std::vector<std::string>{".", "..", alias}));
    EXPECT_EQ(searchNames("C:\\*.*"), std::vector<std::string>{"DIR"});

    writeHostFile(c + "/FREE.TXT", "free");
    // Nothing is called TAKEN.TXT yet, so the replacement acts as a plain rename and the given
    // name becomes the host name.
    EXPECT_EQ(DosReplaceFile("C:\\FREE.TXT", "C:\\DIR\\TAKEN.TXT"), 0);
    EXPECT_EQ(readHostFile(c + "/DIR/TAKEN.TXT"), "free");
}

TEST_F(DirectoryChanges, AReplacementRefusesWhatMustNotGo) {
    writeHostFile(c + "/NEW.TXT", "new");
    makeHostDirectory(c + "/DIR");
    writeHostFile(c + "/LOCKED.TXT", "locked");
    ::chmod((c + "/LOCKED.TXT").c_str(), 0444);
    writeHostFile(c + "/OLD.TXT", "old");
    // D is mapped on the same host directory as C, so D:\OLD.TXT is a real file next to the source
    // and only the drive letter can be the reason to refuse it.
    mapDrive('D', c);
    // Each target has its own ground for refusal: a directory, a read-only file, the source
    // itself, another drive, an invalid name and the root.
    for (const char* target :
         {"C:\\DIR", "C:\\LOCKED.TXT", "C:\\NEW.TXT", "D:\\OLD.TXT", "C:\\BAD NAME", "C:\\"}) {
        EXPECT_NE(DosReplaceFile("C:\\NEW.TXT", target), 0) << target;
    }
    EXPECT_NE(DosReplaceFile("C:\\DIR", "C:\\OLD.TXT"), 0); // a directory never replaces
    EXPECT_NE(DosReplaceFile("C:\\GONE.TXT", "C:\\OLD.TXT"), 0);
    // A refusal must leave both sides alone. NEW.TXT was the source of six failed attempts and
    // once also the target, so it is checked along with the targets.
    EXPECT_EQ(readHostFile(c + "/NEW.TXT"), "new");
    EXPECT_EQ(readHostFile(c + "/LOCKED.TXT"), "locked");
    EXPECT_EQ(readHostFile(c + "/OLD.TXT"), "old");
    EXPECT_TRUE(S_ISDIR(modeOf(c + "/DIR")));
}

TEST_F(DirectoryChanges, ATemporaryDirectoryIsMadeUnderAFreshName) {
    // The buffer goes in holding the parent directory with its trailing backslash and comes back
    // holding the full path of the new directory.
    char path[64] = "C:\\";
    ASSERT_EQ(DosMakeTempDirectory(path, sizeof path), 0);
    std::string name = std::string(path).substr(3);
    // Twelve characters fill an 8.3 name: "~TR", five varying characters and ".TMP".
    EXPECT_TRUE(name.size() == 12 && name.starts_with("~TR") && name.ends_with(".TMP")) << name;
    EXPECT_TRUE(S_ISDIR(modeOf(c + "/" + name)));
    EXPECT_EQ(searchNames("C:\\*.*"), std::vector<std::string>{name});
    // One byte more than path, for the backslash that makes the first directory the parent of the
    // second.
    char inside[sizeof path + 1];
    std::snprintf(inside, sizeof inside, "%s\\", path);
    EXPECT_EQ(DosMakeTempDirectory(inside, sizeof inside), 0);
    EXPECT_EQ(searchNames(std::string(path) + "\\*.*").size(), 3u);

    char noBackslash[64] = "C:\\X";
    // The result needs 3 characters for the root, 12 for the name and 1 for the terminator, 16 in
    // all. The call is told 15, one too few.
    char tooSmall[16] = "C:\\";
    EXPECT_NE(DosMakeTempDirectory(noBackslash, sizeof noBackslash), 0);
    EXPECT_NE(DosMakeTempDirectory(tooSmall, 15), 0);
}

// Two host file systems under one letter: a file is copied with its time and bits under a
// temporary name, takes its own once complete, and its source goes only then; a directory
// the host cannot move stays.
TEST_F(DirectoryChanges, RenameAcrossHostFileSystemsMovesCompleteFilesOnly) {
    makeHostDirectory(c + "/MOUNT");
    writeHostFile(c + "/FILE.TXT", std::string(3 << 20, 'x'));
    ::chmod((c + "/FILE.TXT").c_str(), 0640);
    // The first time is that of access, the second that of modification. The 500 nanoseconds
    // reveal a copy that keeps only whole seconds.
    timespec times[2] = {{1600000000, 5}, {1600000000, 500}};
    ::utimensat(AT_FDCWD, (c + "/FILE.TXT").c_str(), times, 0);
    writeHostFile(c + "/FULL.TXT", std::string(100000, 'y'));

    // The checks are gathered into one bool, which is all that comes back. An empty result means
    // the mount could not be made and the test is skipped.
    std::optional<bool> moved = runWithTmpfsAt(c + "/MOUNT", [&] {
        bool file = DosRename("C:\\FILE.TXT", "C:\\MOUNT\\FILE.TXT") == 0 &&
                    !hostExists(c + "/FILE.TXT") &&
                    readHostFile(c + "/MOUNT/FILE.TXT") == std::string(3 << 20, 'x');
        // Zeroed first, so if stat fails the mode and times below do not match and the step counts
        // as failed.
        struct stat copy {};
        ::stat((c + "/MOUNT/FILE.TXT").c_str(), &copy);
        bool kept = (copy.st_mode & 0777) == 0640 && copy.st_mtim.tv_sec == 1600000000 &&
                    copy.st_mtim.tv_nsec == 500;
        // The host does not rename a mount point, so the directory and the file moved into it must
        // both still be there after the refusal.
        bool directory = DosRename("C:\\MOUNT", "C:\\MOVED") != 0 && hostExists(c + "/MOUNT") &&
                         hostExists(c + "/MOUNT/FILE.TXT");
        // The limit lies below the 100000 bytes of FULL.TXT, so neither the rename nor the
        // replacement below can finish its copy.
        InjectDiskFull(50000);
        bool full = DosRename("C:\\FULL.TXT", "C:\\MOUNT\\FULL.TXT") != 0 &&
                    readHostFile(c + "/FULL.TXT") == std::string(100000, 'y') &&
                    !hostExists(c + "/MOUNT/FULL.TXT");
        // A replacement that cannot be completed leaves the file it was to replace.
        writeHostFile(c + "/MOUNT/OLD.TXT", "old");
        bool replacementFailed = DosReplaceFile("C:\\FULL.TXT", "C:\\MOUNT\\OLD.TXT") != 0 &&
                                 readHostFile(c + "/MOUNT/OLD.TXT") == "old";
        // FULL.TXT outlived both failures, so the same replacement can be tried again. It succeeds
        // only once the injected shortage is lifted.
        ClearInjectedDiskFull();
        bool replaced = DosReplaceFile("C:\\FULL.TXT", "C:\\MOUNT\\OLD.TXT") == 0 &&
                        !hostExists(c + "/FULL.TXT") &&
                        readHostFile(c + "/MOUNT/OLD.TXT") == std::string(100000, 'y');
        // Only the two finished files may remain, so any temporary name left by the failed or the
        // completed copies would show here.
        bool noTemporary = sorted(searchNames("C:\\MOUNT\\*.*")) ==
                           std::vector<std::string>{".", "..", "FILE.TXT", "OLD.TXT"};
        return file && kept && directory && full && replacementFailed && replaced && noTemporary;
    });
    if (!moved) GTEST_SKIP() << "no private mount possible here";
    EXPECT_TRUE(*moved);
}

} // namespace
