#include "fileops/deletion.h"

#include "base/app_windows.h"
#include "base/local_buffer.h"
#include "base/operation_progress.h"
#include "fileops/deletion_failure.h"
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
bool isDeletableDirectory(LPCSTR path, DosFileStatus* status) {
    int length = lstrlen(path);
    if (length == 0 || path[length - 1] == '\\' || path[length - 1] == ':') return false;
    return DosGetFileStatus(path, status) && (status->attrib & DOS_ATTR_DIRECTORY) != 0;
}

// The DOS error of deleting one file; 0 when it went.
int fileDeletionError(LPCSTR path) {
    OFSTRUCT info{};
    if (OpenFile(path, &info, OF_DELETE | OF_SHARE_EXCLUSIVE) == HFILE_ERROR) return info.nErrCode;
    noteGoneFromDisk(path);
    return 0;
}

bool isGone(int dosError) {
    return dosError == DOS_ERROR_FILE_NOT_FOUND || dosError == DOS_ERROR_PATH_NOT_FOUND;
}

// Deletes one file, naming it to the user when it will not go. One gone meanwhile is as
// good as deleted.
OpResult deleteFileOrAsk(LPCSTR path, BYTE attributes) {
    int error = fileDeletionError(path);
    if (isGone(error)) noteGoneFromDisk(path);
    if (error == 0 || isGone(error)) return OP_DONE;
    return reportFailedDeletion(path, error, attributes);
}

// Deletes every entry of the directory that pattern ("DIR\*.*") searches, writing each name
// at namePosition. After an entry that stayed, the user going on, the rest still go. A Cancel
// stops before the next entry (OP_CANCELLED), the rest staying.
OpResult deleteEntries(LPSTR pattern, LPSTR namePosition) {
    OpResult outcome = OP_DONE;
    DosFindData found;
    for (int answer = DosFindFirst(pattern, SEARCH_ATTRIBUTES, &found); answer == 0;
         answer = DosFindNext(&found)) {
        if (isDotEntry(found.name)) continue;
        lstrcpy(namePosition, found.name);
        noteEntryAtHand(ProgressStep::Delete, pattern);
        if (!operationGoesOn()) {
            DosFindClose(&found);
            return OP_CANCELLED;
        }
        OpResult result = (found.attrib & DOS_ATTR_DIRECTORY) != 0
                              ? deleteTree(pattern)
                              : deleteFileOrAsk(pattern, found.attrib);
        if (result == OP_DECLINED) {
            outcome = OP_DECLINED;
        } else if (result != OP_DONE) {
            DosFindClose(&found);
            return result;
        }
    }
    return outcome;
}

bool isDirectory(const DosFileStatus& status) {
    return (status.attrib & DOS_ATTR_DIRECTORY) != 0;
}

// The question about the entry found at path, when the policy wants it asked: OP_DONE for Yes
// (or no question due), OP_DECLINED or OP_DECLINED_DIR for No, OP_CANCELLED, or OP_FAILED
// when it could not be put.
OpResult askUnderPolicy(LPCSTR path, ConfirmKind kind, const DosFileStatus& status,
                        const OperationQuestions& questions) {
    if (!questionDue(questions)) return OP_DONE;
    int answer = askBeforeDeleting(path, kind);
    if (answer == NO_ANSWER) return OP_FAILED;
    if (answer == IDNO) return isDirectory(status) ? OP_DECLINED_DIR : OP_DECLINED;
    return answer == IDYES ? OP_DONE : OP_CANCELLED;
}

// Deletes what the user let go (a file of those attributes, or a tree); what will not go is
// named with the reason. A Cancel of the long operation comes before it (OP_CANCELLED). Once a
// deletion went through, the policy First asks no more.
OpResult deleteAgreed(LPCSTR path, Obstacle obstacle, BYTE attributes,
                      OperationQuestions* questions) {
    noteEntryAtHand(ProgressStep::Delete, path);
    if (!operationGoesOn()) return OP_CANCELLED;
    OpResult deleted =
        obstacle == Obstacle::Directory ? deleteTree(path) : deleteFileOrAsk(path, attributes);
    if (deleted != OP_DONE) return deleted;
    questions->firstConfirmPending = false;
    return OP_DONE;
}

Obstacle obstacleOf(const DosFileStatus& status) {
    return isDirectory(status) ? Obstacle::Directory : Obstacle::File;
}

} // namespace

OpResult confirmAndDelete(LPCSTR path, ConfirmKind kind, OperationQuestions* questions) {
    DosFileStatus status;
    if (!DosGetFileStatus(path, &status)) return OP_DONE;
    OpResult answer = askUnderPolicy(path, kind, status, *questions);
    return answer == OP_DONE ? deleteAgreed(path, obstacleOf(status), status.attrib, questions)
                             : answer;
}

OpResult confirmOverwrite(LPCSTR path, const OperationQuestions& questions) {
    DosFileStatus status;
    if (!DosGetFileStatus(path, &status)) return OP_DONE;
    return askUnderPolicy(path, CONFIRM_OVERWRITE, status, questions);
}

OpResult deleteFile(LPCSTR path) {
    return fileDeletionError(path) == 0 ? OP_DONE : OP_FAILED;
}

OpResult deleteTree(LPCSTR path) {
    DosFileStatus status;
    if (!isDeletableDirectory(path, &status)) return OP_FAILED;
    UINT length = lstrlen(path);
    LocalBuffer pattern;
    if (!allocateLocalBuffer(&pattern, length + NAME_ROOM)) return OP_FAILED;
    lstrcpy(pattern.text, path);
    lstrcat(pattern.text, "\\*.*");
    OpResult result = deleteEntries(pattern.text, pattern.text + length + 1);
    freeLocalBuffer(&pattern);
    // What stayed inside was named already; the directory holding it stays with it.
    if (result != OP_DONE) return result;
    int error = DosRemoveDirectory(path);
    if (error != 0 && !isGone(error)) return reportFailedDeletion(path, error, status.attrib);
    noteGoneFromDisk(path);
    return OP_DONE;
}

OpResult renameEntry(LPCSTR source, LPCSTR destination, OperationQuestions* questions,
                     Consent consent) {
    Obstacle obstacle = Obstacle::None;
    OpResult cleared = confirmWayFor(source, destination, consent, questions, &obstacle);
    return cleared == OP_DONE ? takePlace(source, destination, obstacle, questions) : cleared;
}

OpResult confirmWayFor(LPCSTR source, LPCSTR destination, Consent consent,
                       OperationQuestions* questions, Obstacle* obstacle) {
    *obstacle = Obstacle::None;
    DosFileStatus status;
    if (!DosGetFileStatus(destination, &status)) return OP_DONE;
    if (DosContains(destination, source)) return OP_FAILED;
    *obstacle = obstacleOf(status);
    OpResult answer = consent == Consent::Given
                          ? OP_DONE
                          : askUnderPolicy(destination, CONFIRM_OVERWRITE, status, *questions);
    switch (answer) {
    case OP_DONE:
        // A read-only file will not go, as it will not be deleted: known before any copying.
        return *obstacle == Obstacle::File && (status.attrib & DOS_ATTR_READONLY) != 0 ? OP_FAILED
                                                                                       : OP_DONE;
    case OP_DECLINED:
    case OP_DECLINED_DIR:
        return OP_DECLINED;
    case OP_FAILED:
        return OP_FAILED;
    default:
        return OP_CANCELLED;
    }
}

OpResult takePlace(LPCSTR entry, LPCSTR destination, Obstacle obstacle,
                   OperationQuestions* questions) {
    if (obstacle == Obstacle::None) return DosRename(entry, destination) == 0 ? OP_DONE : OP_FAILED;
    // An entry gone while the question was up leaves the obstacle where it is.
    DosFileStatus status;
    if (!DosGetFileStatus(entry, &status)) return OP_FAILED;
    if (obstacle == Obstacle::File && !isDirectory(status)) {
        if (DosReplaceFile(entry, destination) != 0) return OP_FAILED;
        // The file replaced left the disk, as after its deletion.
        noteGoneFromDisk(destination);
        questions->firstConfirmPending = false;
        return OP_DONE;
    }
    // A file and a directory cannot trade places in one step: the one in the way goes first
    // (never a read-only file: the way to it was refused before), whole, as the user agreed.
    // Its failure was named already, and the user's answer to it stands for the entry.
    CancelHold hold;
    OpResult cleared = deleteAgreed(destination, obstacle, 0, questions);
    if (cleared != OP_DONE) return cleared;
    return DosRename(entry, destination) == 0 ? OP_DONE : OP_FAILED;
}
