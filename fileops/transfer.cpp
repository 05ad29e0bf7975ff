#include "fileops/transfer.h"

#include "base/local_buffer.h"
#include "base/operation_progress.h"
#include "fileops/deletion.h"
#include "fileops/dos_paths.h"
#include "fileops/way_clearing.h"

#include <platform/dos.h>
#include <platform/file.h>
#include <platform/memory.h>
#include <platform/text.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// Where the host cannot copy a file's contents itself, they pass through one buffer of at
// most this many bytes.
constexpr UINT COPY_BUFFER_LIMIT = 0x7FFF;
// The host copies in pieces of this many bytes: few calls for a large file, and little time
// between two of them for the copy to be stopped.
constexpr LONG HOST_COPY_PIECE = LONG{4} << 20;

bool isMove(const OperationQuestions* questions) {
    return questions->mode == TransferMode::Move;
}

// The drive letter and colon.
bool onSameDrive(LPCSTR path, LPCSTR otherPath) {
    return path[0] == otherPath[0] && path[1] == otherPath[1];
}

// The length of the text before the last backslash.
int parentLength(LPCSTR path) {
    int length = lstrlen(path);
    while (length > 0 && path[length - 1] != '\\')
        --length;
    return length > 0 ? length - 1 : 0;
}

bool haveSameParent(LPCSTR path, LPCSTR otherPath) {
    int length = parentLength(path);
    if (length != parentLength(otherPath)) return false;
    for (int i = 0; i < length; ++i) {
        if (path[i] != otherPath[i]) return false;
    }
    return true;
}

// The source's length, at most the limit, and no more than the largest free global block.
UINT copyBufferSize(LONG length) {
    UINT size = length > static_cast<LONG>(COPY_BUFFER_LIMIT) ? COPY_BUFFER_LIMIT
                                                              : static_cast<UINT>(length);
    if (size >= GlobalCompact(size)) {
        DWORD largest = GlobalCompact(size);
        if (largest < size) size = static_cast<UINT>(largest);
    }
    return size;
}

// The open source of a copy, with what its open learnt: its size then, and the time the copy
// is to carry (none: the copy keeps its own).
struct OpenSource {
    HFILE handle;
    std::uint64_t size;
    const DosFileTime* time;
};

// The host copies the contents piece by piece while it offers a copy between the two files:
// OP_DONE at the source's end, OP_FAILED or OP_CANCELLED; nullopt where it offers none, the
// positions then after the last piece moved and *moved true once a piece was. The end is the
// size the source had at its open, which its time goes with, or an earlier end the host meets:
// a source is not asked again only to say that it ends where its size said.
std::optional<OpResult> copyByHost(const OpenSource& from, HFILE to, bool* moved) {
    *moved = false;
    for (std::uint64_t copied = 0; copied < from.size;) {
        LONG piece = DosCopyHandleData(from.handle, to, HOST_COPY_PIECE);
        if (piece == HOST_COPY_UNAVAILABLE) return std::nullopt;
        if (piece == 0) break;
        if (piece == HFILE_ERROR) return OP_FAILED;
        *moved = true;
        if (!operationGoesOn(static_cast<std::uint64_t>(piece))) return OP_CANCELLED;
        copied += static_cast<std::uint64_t>(piece);
    }
    return OP_DONE;
}

OpResult pumpThroughBuffer(HFILE from, HFILE to, char* buffer, UINT size) {
    for (;;) {
        UINT got = _lread(from, buffer, size);
        if (got == static_cast<UINT>(HFILE_ERROR)) return OP_FAILED;
        if (got == 0) return OP_DONE;
        if (_lwrite(to, buffer, got) != got) return OP_FAILED;
        if (!operationGoesOn(got)) return OP_CANCELLED;
    }
}

// Copies the rest of the source through a buffer of at most COPY_BUFFER_LIMIT bytes, and of no
// more than the source's length for a copy from its start.
OpResult copyThroughBuffer(HFILE from, HFILE to, bool fromStart) {
    LONG length = static_cast<LONG>(COPY_BUFFER_LIMIT);
    if (fromStart) {
        length = _llseek(from, 0, 2);
        if (length == HFILE_ERROR || _llseek(from, 0, 0) != 0) return OP_FAILED;
        if (length == 0) return OP_DONE;
    }
    UINT size = copyBufferSize(length);
    if (size == 0) return OP_FAILED;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (block == 0) return OP_FAILED;
    char* buffer = static_cast<char*>(GlobalLock(block));
    OpResult result = buffer != nullptr ? pumpThroughBuffer(from, to, buffer, size) : OP_FAILED;
    if (buffer != nullptr) GlobalUnlock(block);
    GlobalFree(block);
    return result;
}

// Copies everything from the start of the source to the other handle: by the host, which an
// empty source does not even ask, or where it cannot, through a copy buffer taken only then.
OpResult copyContents(const OpenSource& from, HFILE to) {
    bool moved = false;
    std::optional<OpResult> byHost = copyByHost(from, to, &moved);
    return byHost ? *byHost : copyThroughBuffer(from.handle, to, !moved);
}

enum class CopyDate { Own, Source };

// A copy whose time cannot be set stays: its contents are whole. No time: the copy keeps its
// own.
void keepTime(HFILE to, const DosFileTime* time) {
    if (time != nullptr) DosSetHandleTime(to, time);
}

// A buffer for the path of a temporary entry beside destination, holding for now the path of
// destination's directory and its backslash, where the layer puts the name it picks.
BOOL beginTemporaryPath(LocalBuffer* temporary, LPCSTR destination) {
    if (!allocateLocalBuffer(temporary, lstrlen(destination) + NAME_ROOM)) return FALSE;
    lstrcpy(temporary->text, destination);
    temporary->text[parentLength(destination) + 1] = '\0';
    return TRUE;
}

// The source's contents and its time, after the last write, into the new file.
OpResult fillCopy(const OpenSource& from, HFILE to) {
    OpResult result = copyContents(from, to);
    if (result == OP_DONE) keepTime(to, from.time);
    return result;
}

// Closes the new file: a failed close means the last data never reached the disk, so the copy
// is partial too.
OpResult closeCopy(HFILE to, OpResult result) {
    return _lclose(to) == 0 ? result : OP_FAILED;
}

// Fills `to`, a new file made for destination's free name, from the open source. One without a
// name takes the name once its contents and time are whole, so that a copy that fails or is
// cancelled before leaves nothing; one that has its name already (an empty file, whole once
// made), or whose close fails once named, goes.
OpResult fillNewFile(const OpenSource& from, HFILE to, LPCSTR destination, bool unnamed) {
    OpResult result = fillCopy(from, to);
    if (unnamed && result == OP_DONE && DosNameUnnamedFile(to, destination) != 0) {
        result = OP_FAILED;
    }
    bool named = !unnamed || result == OP_DONE;
    result = closeCopy(to, result);
    if (named && result != OP_DONE) deleteFile(destination);
    return result;
}

OpResult copyToFreeName(const OpenSource& from, LPCSTR destination) {
    HFILE to = DosCreateUnnamedFile(destination);
    if (to == HFILE_ERROR) return OP_FAILED;
    return fillNewFile(from, to, destination, true);
}

// Copies the open source into a new temporary file beside destination and, once its contents
// and time are whole, puts it in the place of the obstacle. A copy that fails goes; the
// obstacle stays.
OpResult replaceWithCopy(const OpenSource& from, LPCSTR destination, Obstacle obstacle,
                         OperationQuestions* questions) {
    LocalBuffer temporary;
    if (!beginTemporaryPath(&temporary, destination)) return OP_FAILED;
    OpResult result = OP_FAILED;
    HFILE to = DosCreateTempFile(temporary.text, lstrlen(destination) + NAME_ROOM);
    if (to != HFILE_ERROR) {
        result = closeCopy(to, fillCopy(from, to));
        if (result == OP_DONE) result = takePlace(temporary.text, destination, obstacle, questions);
        if (result != OP_DONE) deleteFile(temporary.text);
    }
    freeLocalBuffer(&temporary);
    return result;
}

OpResult copyIntoPlace(const OpenSource& from, LPCSTR destination, Obstacle obstacle,
                       OperationQuestions* questions) {
    if (obstacle == Obstacle::None) return copyToFreeName(from, destination);
    return replaceWithCopy(from, destination, obstacle, questions);
}

// Copies the open source to destination. Most copies go to a free name: only a name taken has
// its way cleared, asking first.
OpResult copyOpenFile(const OpenSource& from, LPCSTR source, LPCSTR destination, Consent consent,
                      OperationQuestions* questions) {
    bool empty = from.size == 0;
    int error = 0;
    HFILE to =
        empty ? DosCreateNewFile(destination, &error) : DosCreateUnnamedFile(destination, &error);
    if (to != HFILE_ERROR) return fillNewFile(from, to, destination, !empty);
    if (error != DOS_ERROR_FILE_EXISTS) return OP_FAILED;
    Obstacle obstacle = Obstacle::None;
    OpResult result = confirmWayFor(source, destination, consent, questions, &obstacle);
    return result == OP_DONE ? copyIntoPlace(from, destination, obstacle, questions) : result;
}

// Copies the file source to destination; `found`, when given, is the search that has just
// found it, whose directory it is opened in.
OpResult copyFileWith(LPCSTR source, LPCSTR destination, CopyDate date, Consent consent,
                      OperationQuestions* questions, const DosFindData* found = nullptr) {
    HFILE from = found != nullptr ? DosOpenFoundFile(found, OF_SHARE_DENY_WRITE)
                                  : OpenFile(source, nullptr, OF_READ | OF_SHARE_DENY_WRITE);
    if (from == HFILE_ERROR) return OP_FAILED;
    DosFileStatus status;
    OpResult result = OP_FAILED;
    if (DosGetHandleStatus(from, &status)) {
        OpenSource open{from, status.size, date == CopyDate::Source ? &status.modified : nullptr};
        result = copyOpenFile(open, source, destination, consent, questions);
    }
    bool closed = _lclose(from) == 0;
    return result == OP_DONE && !closed ? OP_FAILED : result;
}

// The shortfall record the walk writes: the caller's, cleared, or else one of its own.
TreeShortfall* clearedShortfall(TreeShortfall* given, TreeShortfall* own) {
    TreeShortfall* shortfall = given != nullptr ? given : own;
    shortfall->reason = ShortfallReason::None;
    shortfall->path[0] = '\0';
    return shortfall;
}

// The deepest entry that failed tells: the directories above it only pass its failure on.
// A walk that names nothing (putting a failed move back) gives no record.
void noteShortfall(TreeShortfall* shortfall, ShortfallReason reason, LPCSTR path) {
    if (shortfall == nullptr || shortfall->reason != ShortfallReason::None) return;
    shortfall->reason = reason;
    auto length = std::min<std::size_t>(std::strlen(path), SHORTFALL_PATH_SIZE - 1);
    std::memcpy(shortfall->path, path, length);
    shortfall->path[length] = '\0';
}

OpResult copyTreeWith(LPCSTR source, LPCSTR destination, Consent consent,
                      OperationQuestions* questions, TreeShortfall* shortfall);

// One entry below a tree being transferred, its paths in the two buffers, as the search
// found it.
OpResult transferTreeEntry(LPCSTR source, LPCSTR destination, const DosFindData& found,
                           OperationQuestions* questions, TreeShortfall* shortfall) {
    noteEntryAtHand(ProgressStep::Transfer, source);
    if (!operationGoesOn()) return OP_CANCELLED;
    if ((found.attrib & DOS_ATTR_DIRECTORY) != 0) {
        return copyTreeWith(source, destination, Consent::Ask, questions, shortfall);
    }
    if (isMove(questions) && onSameDrive(source, destination)) {
        return renameEntry(source, destination, questions);
    }
    return copyFileWith(source, destination, CopyDate::Source, Consent::Ask, questions, &found);
}

// Only FIFOs, sockets and devices carry the system attribute without being directories.
ShortfallReason failureOf(BYTE attributes) {
    bool special = (attributes & (DOS_ATTR_DIRECTORY | DOS_ATTR_SYSTEM)) == DOS_ATTR_SYSTEM;
    return special ? ShortfallReason::SpecialFile : ShortfallReason::Failed;
}

// What is done with one entry of a directory: its path, its path below the other directory,
// the search that found it, the operation's questions and where a failure inside a tree is
// noted.
using EntryStep = OpResult (*)(LPCSTR source, LPCSTR destination, const DosFindData& found,
                               OperationQuestions* questions, TreeShortfall* shortfall);

// Takes the step for every entry of source, each named the same below destination, in the
// order of the search, until a step answers other than OP_DONE; answers the last. Only "no
// more files" ends the search as complete: a directory that cannot be listed is not empty,
// and is noted in *shortfall when one is given.
OpResult forEachEntry(LPCSTR source, LPCSTR destination, LocalBuffer* from, LocalBuffer* to,
                      EntryStep step, OperationQuestions* questions, TreeShortfall* shortfall) {
    lstrcpy(from->text, source);
    lstrcat(from->text, "\\*.*");
    LPSTR fromName = from->text + lstrlen(source) + 1;
    lstrcpy(to->text, destination);
    lstrcat(to->text, "\\");
    LPSTR toName = to->text + lstrlen(destination) + 1;

    DosFindData found;
    OpResult result = OP_DONE;
    int answer = DosFindFirst(from->text, SEARCH_ATTRIBUTES, &found);
    for (; answer == 0 && result == OP_DONE; answer = DosFindNext(&found)) {
        if (isDotEntry(found.name)) continue;
        lstrcpy(fromName, found.name);
        lstrcpy(toName, found.name);
        result = step(from->text, to->text, found, questions, shortfall);
        if (result == OP_FAILED) noteShortfall(shortfall, failureOf(found.attrib), from->text);
    }
    if (result != OP_DONE) {
        DosFindClose(&found);
        return result;
    }
    if (answer != DOS_ERROR_NO_MORE_FILES) {
        noteShortfall(shortfall, ShortfallReason::Unlisted, source);
        return OP_FAILED;
    }
    return OP_DONE;
}

// Transfers every entry of source into destination, in the order of the search.
OpResult transferEntries(LPCSTR source, LPCSTR destination, LocalBuffer* from, LocalBuffer* to,
                         OperationQuestions* questions, TreeShortfall* shortfall) {
    return forEachEntry(source, destination, from, to, transferTreeEntry, questions, shortfall);
}

void moveBack(LPCSTR built, LPCSTR source);

OpResult moveEntryBack(LPCSTR built, LPCSTR source, const DosFindData& found, OperationQuestions*,
                       TreeShortfall*) {
    if ((found.attrib & DOS_ATTR_DIRECTORY) != 0) {
        moveBack(built, source);
    } else {
        DosRename(built, source);
    }
    return OP_DONE;
}

// Puts the entries that a failed move renamed into the directory `built` back into source,
// where their directories still stand, and removes the emptied directories; what cannot go
// back stays there, whole.
void moveBack(LPCSTR built, LPCSTR source) {
    LocalBuffer from;
    if (!allocateLocalBuffer(&from, lstrlen(built) + NAME_ROOM)) return;
    LocalBuffer to;
    if (allocateLocalBuffer(&to, lstrlen(source) + NAME_ROOM)) {
        forEachEntry(built, source, &from, &to, moveEntryBack, nullptr, nullptr);
        freeLocalBuffer(&to);
    }
    freeLocalBuffer(&from);
    DosRemoveDirectory(built);
}

// Undoes a tree built under a temporary name that could not take its place: a copy goes, a
// move within a drive goes back to its source. A Cancel waits for it.
void discardTree(LPCSTR built, LPCSTR source, const OperationQuestions* questions) {
    CancelHold hold;
    if (isMove(questions) && onSameDrive(source, built)) {
        moveBack(built, source);
    } else {
        deleteTree(built);
    }
}

// The source directory's time of last change, taken before its entries leave it (a move within
// a drive renames them out of it); nullopt when it cannot be had.
std::optional<DosFileTime> directoryTime(LPCSTR source) {
    DosFileStatus status;
    if (!DosGetFileStatus(source, &status)) return std::nullopt;
    return status.modified;
}

// Entries put into a directory change its time: the directory the copy made takes its
// source's once they are all in, as a file's copy does. A time that cannot be set leaves the
// tree whole.
void keepDirectoryTime(LPCSTR directory, const std::optional<DosFileTime>& sourceTime) {
    if (sourceTime) DosSetDirectoryTime(directory, &*sourceTime);
}

// Transfers every entry of source into the directory the copy made for them, which then
// takes the source's time.
OpResult fillDirectory(LPCSTR source, LPCSTR made, LocalBuffer* from, LocalBuffer* to,
                       OperationQuestions* questions, TreeShortfall* shortfall) {
    std::optional<DosFileTime> sourceTime = directoryTime(source);
    OpResult result = transferEntries(source, made, from, to, questions, shortfall);
    if (result == OP_DONE) keepDirectoryTime(made, sourceTime);
    return result;
}

// The new tree is built under a temporary name beside what stands in the way, which goes only
// once the tree is complete; a tree that cannot be completed goes instead.
OpResult replaceWithTree(LPCSTR source, LPCSTR destination, Obstacle obstacle, LocalBuffer* from,
                         LocalBuffer* to, OperationQuestions* questions, TreeShortfall* shortfall) {
    LocalBuffer temporary;
    if (!beginTemporaryPath(&temporary, destination)) return OP_FAILED;
    OpResult result = OP_FAILED;
    if (DosMakeTempDirectory(temporary.text, lstrlen(destination) + NAME_ROOM) == 0) {
        result = fillDirectory(source, temporary.text, from, to, questions, shortfall);
        if (result == OP_DONE) result = takePlace(temporary.text, destination, obstacle, questions);
        if (result != OP_DONE) discardTree(temporary.text, source, questions);
    }
    freeLocalBuffer(&temporary);
    return result;
}

// Transfers the tree into a new directory, into an existing one the user keeps (merging the
// two), or into one built to replace what stands in the way.
OpResult transferTree(LPCSTR source, LPCSTR destination, Consent consent, LocalBuffer* from,
                      LocalBuffer* to, OperationQuestions* questions, TreeShortfall* shortfall) {
    // A destination that is the source, holds it or lies inside it (through another drive
    // letter on the same host files) would delete the source or grow without end.
    if (DosContains(destination, source) || DosContains(source, destination)) return OP_FAILED;
    Obstacle obstacle = Obstacle::None;
    OpResult answer = confirmWayFor(source, destination, consent, questions, &obstacle);
    if (answer == OP_DECLINED && obstacle == Obstacle::Directory) {
        return transferEntries(source, destination, from, to, questions, shortfall);
    }
    if (answer != OP_DONE) return answer;
    if (obstacle != Obstacle::None) {
        return replaceWithTree(source, destination, obstacle, from, to, questions, shortfall);
    }
    if (DosMakeDirectory(destination) != 0) return OP_FAILED;
    return fillDirectory(source, destination, from, to, questions, shortfall);
}

OpResult copyTreeWith(LPCSTR source, LPCSTR destination, Consent consent,
                      OperationQuestions* questions, TreeShortfall* shortfall) {
    LocalBuffer from;
    if (!allocateLocalBuffer(&from, lstrlen(source) + NAME_ROOM)) return OP_FAILED;
    // Room for the temporary name of a tree built to replace what stands in the way.
    LocalBuffer to;
    if (!allocateLocalBuffer(&to, lstrlen(destination) + TEMPORARY_NAME_LENGTH + NAME_ROOM)) {
        freeLocalBuffer(&from);
        return OP_FAILED;
    }
    OpResult result = transferTree(source, destination, consent, &from, &to, questions, shortfall);
    freeLocalBuffer(&to);
    freeLocalBuffer(&from);
    return result;
}

// A move deletes its source only when the tree was copied whole.
OpResult transferDirectory(LPCSTR source, LPCSTR destination, Consent consent,
                           OperationQuestions* questions, TreeShortfall* shortfall) {
    if (isMove(questions) && haveSameParent(source, destination)) {
        return renameEntry(source, destination, questions, consent);
    }
    OpResult result = copyTreeWith(source, destination, consent, questions, shortfall);
    if (isMove(questions) && result == OP_DONE) return deleteTree(source);
    return result;
}

OpResult transferFile(LPCSTR source, LPCSTR destination, Consent consent,
                      OperationQuestions* questions) {
    if (isMove(questions) && onSameDrive(source, destination)) {
        return renameEntry(source, destination, questions, consent);
    }
    OpResult result = copyFileWith(source, destination, CopyDate::Source, consent, questions);
    if (isMove(questions) && result == OP_DONE) return deleteFile(source);
    return result;
}

} // namespace

OpResult transferEntry(LPCSTR source, LPCSTR destination, OperationQuestions* questions,
                       TreeShortfall* shortfall, Consent consent) {
    TreeShortfall own;
    shortfall = clearedShortfall(shortfall, &own);
    noteEntryAtHand(ProgressStep::Transfer, source);
    if (!operationGoesOn()) return OP_CANCELLED;
    DosFileStatus status;
    if (!DosGetFileStatus(source, &status)) return OP_DECLINED_DIR;
    if ((status.attrib & DOS_ATTR_DIRECTORY) != 0) {
        return transferDirectory(source, destination, consent, questions, shortfall);
    }
    return transferFile(source, destination, consent, questions);
}

bool moveRenamesWhole(LPCSTR source, LPCSTR destination, bool directory) {
    return directory ? haveSameParent(source, destination) : onSameDrive(source, destination);
}

bool moveCopiesContents(LPCSTR source, LPCSTR destination) {
    return !onSameDrive(source, destination);
}

OpResult copyFile(LPCSTR source, LPCSTR destination, OperationQuestions* questions) {
    return copyFileWith(source, destination, CopyDate::Own, Consent::Ask, questions);
}

OpResult copyTree(LPCSTR source, LPCSTR destination, OperationQuestions* questions,
                  TreeShortfall* shortfall) {
    TreeShortfall own;
    return copyTreeWith(source, destination, Consent::Ask, questions,
                        clearedShortfall(shortfall, &own));
}
