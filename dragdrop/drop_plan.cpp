/*
 * Adds up what a copy, move or deletion would involve and asks the user about foreseeable trouble
 * before it starts. beginDropPlan resets the plan and must come first, planEntry then adds one
 * entry at a time, and planAllowsDrop finally puts the questions. In between, the plan gathers
 * entry and byte totals plus one example path for each kind of trouble. Nothing on disk is changed
 * by the planning itself.
 */
#include "dragdrop/drop_plan.h"

#include "base/app_windows.h"
#include "base/locale.h"
#include "fileops/transfer.h"

#include <platform/dialog.h>
#include <platform/dos.h>
#include <platform/text.h>

#include <cctype>
#include <cstring>
#include <string>

namespace {

// The longest DOS path.
constexpr int DOS_PATH_LIMIT = 259;
// FAT keeps a file's size in 32 bits.
constexpr std::uint64_t FAT_FILE_LIMIT = std::uint64_t{1} << 32;
constexpr UINT FILE_SYSTEM_NAME_SIZE = 32;

// The comparison is exact and case-sensitive, so a name outside this list sets no file size limit.
bool isFatFileSystem(const char* name) {
    for (const char* fat : {"vfat", "msdos", "fat", "umsdos"}) {
        if (std::strcmp(name, fat) == 0) return true;
    }
    return false;
}

// Drives count from 1 in either case, so C: and c: both give 3; 0 is left to mean that the plan
// has no destination.
UINT driveOf(LPCSTR path) {
    return static_cast<UINT>(std::toupper(static_cast<unsigned char>(path[0])) - 'A' + 1);
}

// The first path kept wins and later ones are ignored, so each question names one example however
// many entries share the trouble. A path too long for the field is cut to fit with its terminator.
void keepPath(char (&kept)[PROGRESS_PATH_SIZE], LPCSTR path) {
    if (kept[0] != '\0' || path[0] == '\0') return;
    auto length = std::min<std::size_t>(std::strlen(path), PROGRESS_PATH_SIZE - 1);
    std::memcpy(kept, path, length);
    kept[length] = '\0';
}

bool copiesContents(const DropPlan& plan, LPCSTR source, LPCSTR destination) {
    return plan.kind == OperationKind::Copy ||
           (plan.kind == OperationKind::Move && moveCopiesContents(source, destination));
}

// A directory's tree, walked into the plan; its files' bytes count when they are copied.
void planTree(DropPlan* plan, LPCSTR source, LPCSTR destination) {
    TreeCensus census{};
    // countTree adds to the census it is given, and complete has to start out true for that.
    census.complete = true;
    census.hugeFileSize = plan->hugeSize;
    countTree(source, &census, true);
    plan->totals.entries += census.entries;
    keepPath(plan->unlisted, census.unlisted);
    // Without a destination, only the entry count and an unreadable directory matter.
    if (destination == nullptr) return;
    if (copiesContents(*plan, source, destination)) {
        plan->totals.bytes += census.bytes;
        keepPath(plan->hugeFile, census.hugeFile);
    }
    // The part of the deepest path below the source is carried over to the destination. With
    // source C:\A (4), deepest C:\A\B\F.TXT (12) and destination D:\X\A (6), below is 8 and the
    // new path has 14 characters, well within the limit.
    int below = census.deepestLength - lstrlen(source);
    if (census.deepestLength > 0 && lstrlen(destination) + below > DOS_PATH_LIMIT) {
        keepPath(plan->tooDeep, census.deepest);
    }
}

LPCSTR anywayOf(OperationKind kind) {
    switch (kind) {
    case OperationKind::Copy:
        return "Copy anyway?";
    case OperationKind::Move:
        return "Move anyway?";
    default:
        return "Delete anyway?";
    }
}

// The question, its OEM paths shown in ANSI; TRUE for Yes.
BOOL askAnyway(std::string text, const DropPlan& plan) {
    text += anywayOf(plan.kind);
    // Converted in place, which works because OEM and ANSI text have the same length in bytes.
    OemToAnsi(text.c_str(), text.data());
    return MessageBox(hwndFrame, text.c_str(), "Tralo", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

std::string driveName(UINT drive) {
    return {static_cast<char>('A' + drive - 1), ':'};
}

BOOL roomAllowsDrop(const DropPlan& plan) {
    DosDiskSpace space{};
    // Drive 0 means no destination was given, so there is no room to check.
    if (plan.destinationDrive == 0 || !DosGetDiskFreeSpace(plan.destinationDrive, &space)) {
        return TRUE; // a drive that does not answer says so when it is written to
    }
    std::uint64_t free = space.availableClusters * space.sectorsPerCluster * space.bytesPerSector;
    // A total that exactly equals the free space passes without a question.
    if (plan.totals.bytes <= free) return TRUE;
    std::string freeText = formatNumber(free);
    std::string needText = formatNumber(plan.totals.bytes);
    return askAnyway(driveName(plan.destinationDrive) + " has " + freeText + " bytes free; the " +
                         operationWorkName(plan.kind) + " needs " + needText + " bytes. ",
                     plan);
}

} // namespace

void beginDropPlan(DropPlan* plan, OperationKind kind, LPCSTR destination) {
    *plan = {};
    plan->kind = kind;
    if (destination == nullptr) return;
    plan->destinationDrive = driveOf(destination);
    char fileSystem[FILE_SYSTEM_NAME_SIZE];
    if (DosGetFileSystemName(plan->destinationDrive, fileSystem, sizeof fileSystem) &&
        isFatFileSystem(fileSystem)) {
        // On other file systems hugeSize stays 0, which turns the search for huge files off.
        plan->hugeSize = FAT_FILE_LIMIT;
    }
}

void planEntry(DropPlan* plan, LPCSTR source, LPCSTR destination) {
    DosFileStatus status;
    if (!DosGetFileStatus(source, &status)) return;
    // Counts the entry itself, since countTree counts only what lies below a directory. An entry
    // whose status cannot be read has already been left out of the totals.
    ++plan->totals.entries;
    bool directory = (status.attrib & DOS_ATTR_DIRECTORY) != 0;
    // A move done as one rename copies no bytes and needs no walk, so even a large directory
    // counts as a single entry.
    if (destination != nullptr && plan->kind == OperationKind::Move &&
        moveRenamesWhole(source, destination, directory)) {
        return;
    }
    if (directory) {
        planTree(plan, source, destination);
    } else if (destination != nullptr && copiesContents(*plan, source, destination)) {
        plan->totals.bytes += status.size;
        // The bound itself is already too large: a file of 4294967296 bytes is kept, one of
        // 4294967295 is not.
        if (plan->hugeSize > 0 && status.size >= plan->hugeSize) keepPath(plan->hugeFile, source);
        if (lstrlen(destination) > DOS_PATH_LIMIT) keepPath(plan->tooDeep, source);
    }
}

BOOL planAllowsDrop(const DropPlan& plan) {
    // The questions come one after another, and the first answer other than Yes refuses the whole
    // drop. Only troubles actually found are asked about, so an uneventful plan passes without a
    // box.
    if (plan.kind != OperationKind::Delete && !roomAllowsDrop(plan)) return FALSE;
    std::string verb = operationWorkName(plan.kind);
    if (plan.unlisted[0] != '\0' &&
        !askAnyway(std::string("The directory ") + plan.unlisted + " cannot be read, so the " +
                       verb + " cannot be complete. ",
                   plan)) {
        return FALSE;
    }
    if (plan.hugeFile[0] != '\0') {
        DosFileStatus status{};
        // The plan keeps only the file's path, so its size is read again for the message.
        DosGetFileStatus(plan.hugeFile, &status);
        std::string size = formatNumber(status.size);
        if (!askAnyway(std::string(plan.hugeFile) + " holds " + size + " bytes, and " +
                           driveName(plan.destinationDrive) +
                           " has a FAT file system, which holds no file of 4 GiB or more. ",
                       plan)) {
            return FALSE;
        }
    }
    if (plan.tooDeep[0] != '\0' &&
        !askAnyway(std::string("The ") + verb + " of " + plan.tooDeep + " would lie deeper in " +
                       driveName(plan.destinationDrive) + " than a DOS path reaches. ",
                   plan)) {
        return FALSE;
    }
    return TRUE;
}
