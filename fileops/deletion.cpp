#include "fileops/deletion.h"

#include "base/app_windows.h"
#include "base/local_buffer.h"
#include "fileops/dos_paths.h"
#include "fileops/trash_notice.h"
#include "fileops/way_clearing.h"

#include <platform/dialog.h>
#include <platform/dos.h>
#include <platform/file.h>
#include <platform/text.h>

namespace {

// The question could not be put: its text had no buffer.
constexpr int NO_ANSWER = -1;

bool questionDue(const OperationQuestions& questions) {
    return questions.policy == ConfirmPolicy::All ||
           (questions.policy == ConfirmPolicy::First && questions.firstConfirmPending);
}

// The answer of the message box, or NO_ANSWER.
int askBeforeDeleting(LPCSTR path, ConfirmKind kind) {
    LPCSTR format = kind == CONFIRM_DELETE
                        ? "Do you really want to delete %s?"
                        : "Trying to create %s, but it already exists.  Should it be deleted?";
    // Sized to the text: a long path does not fit a fixed 260 bytes beside the sentence.
    LocalBuffer question;
    if (!allocateLocalBuffer(&question, lstrlen(format) + lstrlen(path) + 1)) return NO_ANSWER;
    wsprintf(question.text, format, path);
    // The path is OEM; the box draws ANSI (the sentence itself is the same in both).
    OemToAnsi(question.text, question.text);
    int answer = MessageBox(hwndFrame, question.text, "Tralo", MB_YESNOCANCEL | MB_ICONQUESTION);
    freeLocalBuffer(&question);
    return answer;
}

// Only a real directory below a root is emptied: never a bare drive, a root or a link.
bool isDeletableDirectory(LPCSTR path) {
    int length = lstrlen(path);
    if (length == 0 || path[length - 1] == '\\' || path[length - 1] == ':') return false;
    DosFileStatus status;
    return DosGetFileStatus(path, &status) && (status.attrib & DOS_ATTR_DIRECTORY) != 0;
}

// Deletes every entry of the directory that pattern ("DIR\*.*") searches, writing each name
// at namePosition; stops at the first that will not go.
OpResult deleteEntries(LPSTR pattern, LPSTR namePosition) {
    DosFindData found;
    for (int answer = DosFindFirst(pattern, SEARCH_ATTRIBUTES, &found); answer == 0;
         answer = DosFindNext(&found)) {
        if (isDotEntry(found.name)) continue;
        lstrcpy(namePosition, found.name);
        OpResult result =
            (found.attrib & DOS_ATTR_DIRECTORY) != 0 ? deleteTree(pattern) : deleteFile(pattern);
        if (result != OP_DONE) {
            DosFindClose(&found);
            return OP_FAILED;
        }
    }
    return OP_DONE;
}

// confirmAndDelete for an entry found there.
OpResult confirmAndDeleteExisting(LPCSTR path, ConfirmKind kind, const DosFileStatus& status,
                                  OperationQuestions* questions) {
    bool isDirectory = (status.attrib & DOS_ATTR_DIRECTORY) != 0;
    if (questionDue(*questions)) {
        int answer = askBeforeDeleting(path, kind);
        if (answer == NO_ANSWER) return OP_FAILED;
        if (answer == IDNO) return isDirectory ? OP_DECLINED_DIR : OP_DECLINED;
        if (answer != IDYES) return OP_CANCELLED;
    }
    if ((isDirectory ? deleteTree(path) : deleteFile(path)) != OP_DONE) return OP_FAILED;
    questions->firstConfirmPending = false;
    return OP_DONE;
}

} // namespace

OpResult confirmAndDelete(LPCSTR path, ConfirmKind kind, OperationQuestions* questions) {
    DosFileStatus status;
    if (!DosGetFileStatus(path, &status)) return OP_DONE;
    return confirmAndDeleteExisting(path, kind, status, questions);
}

OpResult deleteFile(LPCSTR path) {
    if (OpenFile(path, nullptr, OF_DELETE | OF_SHARE_EXCLUSIVE) == HFILE_ERROR) return OP_FAILED;
    noteGoneFromDisk(path);
    return OP_DONE;
}

OpResult deleteTree(LPCSTR path) {
    if (!isDeletableDirectory(path)) return OP_FAILED;
    UINT length = lstrlen(path);
    LocalBuffer pattern;
    if (!allocateLocalBuffer(&pattern, length + NAME_ROOM)) return OP_FAILED;
    lstrcpy(pattern.text, path);
    lstrcat(pattern.text, "\\*.*");
    OpResult result = deleteEntries(pattern.text, pattern.text + length + 1);
    freeLocalBuffer(&pattern);
    if (result != OP_DONE || DosRemoveDirectory(path) != 0) return OP_FAILED;
    noteGoneFromDisk(path);
    return OP_DONE;
}

OpResult renameEntry(LPCSTR source, LPCSTR destination, OperationQuestions* questions) {
    OpResult cleared = clearWayFor(source, destination, questions);
    if (cleared != OP_DONE) return cleared;
    return DosRename(source, destination) == 0 ? OP_DONE : OP_FAILED;
}

OpResult clearWayFor(LPCSTR source, LPCSTR destination, OperationQuestions* questions) {
    DosFileStatus status;
    if (!DosGetFileStatus(destination, &status)) return OP_DONE;
    if (DosContains(destination, source)) return OP_FAILED;
    switch (confirmAndDeleteExisting(destination, CONFIRM_OVERWRITE, status, questions)) {
    case OP_DONE:
        return OP_DONE;
    case OP_DECLINED:
    case OP_DECLINED_DIR:
        return OP_DECLINED;
    case OP_FAILED:
        return OP_FAILED;
    default:
        return OP_CANCELLED;
    }
}
