#include "fileops/transfer.h"

#include "base/local_buffer.h"
#include "fileops/deletion.h"
#include "fileops/dos_paths.h"
#include "fileops/way_clearing.h"

#include <platform/dos.h>
#include <platform/file.h>
#include <platform/memory.h>
#include <platform/text.h>

namespace {

// File contents pass through one buffer of at most this many bytes.
constexpr UINT COPY_BUFFER_LIMIT = 0x7FFF;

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

OpResult pumpContents(HFILE from, HFILE to, char* buffer, UINT size) {
    for (;;) {
        UINT got = _lread(from, buffer, size);
        if (got == 0) return OP_DONE;
        if (got == static_cast<UINT>(HFILE_ERROR)) return OP_FAILED;
        if (_lwrite(to, buffer, got) != got) return OP_FAILED;
    }
}

// Copies everything from the start of one handle to the other through the copy buffer.
OpResult copyContents(HFILE from, HFILE to) {
    LONG length = _llseek(from, 0, 2);
    if (length == HFILE_ERROR || _llseek(from, 0, 0) != 0) return OP_FAILED;
    if (length == 0) return OP_DONE;
    UINT size = copyBufferSize(length);
    if (size == 0) return OP_FAILED;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (block == 0) return OP_FAILED;
    char* buffer = static_cast<char*>(GlobalLock(block));
    OpResult result = buffer != nullptr ? pumpContents(from, to, buffer, size) : OP_FAILED;
    if (buffer != nullptr) GlobalUnlock(block);
    GlobalFree(block);
    return result;
}

enum class CopyDate { Own, Source };

// The source's time of last change goes from handle to handle, after the last write: no
// path is looked up again for it. A copy whose time cannot be set stays: its contents are
// whole.
void carrySourceTime(HFILE from, HFILE to) {
    DosFileTime modified;
    if (DosGetHandleTime(from, &modified)) DosSetHandleTime(to, &modified);
}

OpResult copyFileWith(LPCSTR source, LPCSTR destination, CopyDate date,
                      OperationQuestions* questions) {
    HFILE from = OpenFile(source, nullptr, OF_READ | OF_SHARE_DENY_WRITE);
    if (from == HFILE_ERROR) return OP_FAILED;
    OpResult cleared = clearWayFor(source, destination, questions);
    if (cleared != OP_DONE) {
        _lclose(from);
        return cleared;
    }
    HFILE to = OpenFile(destination, nullptr, OF_CREATE | OF_SHARE_EXCLUSIVE);
    if (to == HFILE_ERROR) {
        _lclose(from);
        return OP_FAILED;
    }
    OpResult result = copyContents(from, to);
    if (result == OP_DONE && date == CopyDate::Source) carrySourceTime(from, to);
    // A failed close means the last data never reached the disk: the copy is partial too.
    bool complete = _lclose(to) == 0;
    if (result != OP_DONE || !complete) {
        deleteFile(destination);
        _lclose(from);
        return OP_FAILED;
    }
    return _lclose(from) == 0 ? OP_DONE : OP_FAILED;
}

// One entry below a tree being transferred, its paths in the two buffers.
OpResult transferTreeEntry(LPCSTR source, LPCSTR destination, BYTE attributes,
                           OperationQuestions* questions) {
    if ((attributes & DOS_ATTR_DIRECTORY) != 0) return copyTree(source, destination, questions);
    if (isMove(questions) && onSameDrive(source, destination)) {
        return renameEntry(source, destination, questions);
    }
    return copyFileWith(source, destination, CopyDate::Source, questions);
}

// Transfers every entry of source into destination, in the order of the search.
OpResult transferEntries(LPCSTR source, LPCSTR destination, LocalBuffer* from, LocalBuffer* to,
                         OperationQuestions* questions) {
    lstrcpy(from->text, source);
    lstrcat(from->text, "\\*.*");
    LPSTR fromName = from->text + lstrlen(source) + 1;
    lstrcpy(to->text, destination);
    lstrcat(to->text, "\\");
    LPSTR toName = to->text + lstrlen(destination) + 1;

    DosFindData found;
    OpResult result = OP_DONE;
    for (int answer = DosFindFirst(from->text, SEARCH_ATTRIBUTES, &found);
         answer == 0 && result == OP_DONE; answer = DosFindNext(&found)) {
        if (isDotEntry(found.name)) continue;
        lstrcpy(fromName, found.name);
        lstrcpy(toName, found.name);
        result = transferTreeEntry(from->text, to->text, found.attrib, questions);
    }
    if (result != OP_DONE) DosFindClose(&found);
    return result;
}

// Makes the destination directory, or keeps an existing one to merge into. OP_DONE when the
// entries may be transferred into it.
OpResult prepareDestinationDirectory(LPCSTR source, LPCSTR destination,
                                     OperationQuestions* questions) {
    // A destination that is the source, holds it or lies inside it (through another drive
    // letter on the same host files) would delete the source or grow without end.
    if (DosContains(destination, source) || DosContains(source, destination)) return OP_FAILED;
    switch (confirmAndDelete(destination, CONFIRM_OVERWRITE, questions)) {
    case OP_DONE:
        return DosMakeDirectory(destination) == 0 ? OP_DONE : OP_FAILED;
    case OP_DECLINED_DIR:
        return OP_DONE;
    case OP_DECLINED:
        return OP_DECLINED;
    case OP_FAILED:
        return OP_FAILED;
    default:
        return OP_CANCELLED;
    }
}

OpResult transferDirectory(LPCSTR source, LPCSTR destination, OperationQuestions* questions) {
    if (isMove(questions) && haveSameParent(source, destination)) {
        return renameEntry(source, destination, questions);
    }
    OpResult result = copyTree(source, destination, questions);
    if (isMove(questions) && result == OP_DONE) return deleteTree(source);
    return result;
}

OpResult transferFile(LPCSTR source, LPCSTR destination, OperationQuestions* questions) {
    if (isMove(questions) && onSameDrive(source, destination)) {
        return renameEntry(source, destination, questions);
    }
    OpResult result = copyFileWith(source, destination, CopyDate::Source, questions);
    if (isMove(questions) && result == OP_DONE) return deleteFile(source);
    return result;
}

} // namespace

OpResult transferEntry(LPCSTR source, LPCSTR destination, OperationQuestions* questions) {
    DosFileStatus status;
    if (!DosGetFileStatus(source, &status)) return OP_DECLINED_DIR;
    if ((status.attrib & DOS_ATTR_DIRECTORY) != 0) {
        return transferDirectory(source, destination, questions);
    }
    return transferFile(source, destination, questions);
}

OpResult copyFile(LPCSTR source, LPCSTR destination, OperationQuestions* questions) {
    return copyFileWith(source, destination, CopyDate::Own, questions);
}

OpResult copyTree(LPCSTR source, LPCSTR destination, OperationQuestions* questions) {
    LocalBuffer from;
    if (!allocateLocalBuffer(&from, lstrlen(source) + NAME_ROOM)) return OP_FAILED;
    LocalBuffer to;
    if (!allocateLocalBuffer(&to, lstrlen(destination) + NAME_ROOM)) {
        freeLocalBuffer(&from);
        return OP_FAILED;
    }
    OpResult result = prepareDestinationDirectory(source, destination, questions);
    if (result == OP_DONE) result = transferEntries(source, destination, &from, &to, questions);
    freeLocalBuffer(&to);
    freeLocalBuffer(&from);
    return result;
}
