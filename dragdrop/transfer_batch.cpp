#include "dragdrop/transfer_batch.h"

#include "base/app_windows.h"
#include "base/entry_table.h"
#include "base/local_buffer.h"
#include "dirwin/list_refresh.h"
#include "dragdrop/drag_source.h"
#include "dragdrop/drop_plan.h"
#include "fileops/deletion.h"
#include "fileops/dos_paths.h"
#include "fileops/transfer.h"
#include "fileops/trashed_paths.h"

#include <platform/dialog.h>
#include <platform/dos.h>
#include <platform/text.h>
#include <platform/user.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int DOS_NAME_LENGTH = 12;
constexpr UINT REFUSAL_SIZE = 260;
// The continue question's words around the paths, with the terminator.
constexpr UINT QUESTION_ROOM = 64;
// The words of the refusal of entries meeting at one destination, with the terminator.
constexpr UINT MEETING_ROOM = 80;

enum class TargetKind {
    ExistingDirectory, // every entry goes to target\name
    ExistingFile,      // the one entry goes onto the target itself, replacing it
    NewPath,           // target\name, or for one entry that exists the target: a new name
};

// One drop in progress.
struct Batch {
    bool fromTrash;        // the trash's records hold full paths
    SourcePath sourcePath; // a directory window's entries' paths
    ListTables source;     // the source window's records and names
    DragSelection selection;
    LocalBuffer destination;
    LPSTR destinationName;        // where each entry's name goes; nullptr: onto the target itself
    Consent consent;              // Given: the user agreed to replace the file target
    LPCSTR lastSource;            // names the source drive for the free space
    OperationQuestions questions; // the drop's own, from the settings as it began
    TreeShortfall shortfall;      // where the last entry's tree failed inside, if it did
};

bool isMove(const Batch& batch) {
    return batch.questions.mode == TransferMode::Move;
}

OperationKind operationKindOf(const Batch& batch) {
    return isMove(batch) ? OperationKind::Move : OperationKind::Copy;
}

DirEntry& entryAt(const Batch& batch, UINT i) {
    return batch.source.table[batch.selection.indexes[i]];
}

LPCSTR sourceOf(Batch* batch, const DirEntry& entry) {
    LPCSTR name = batch->source.pool + entry.nameOffset;
    return batch->fromTrash ? name : sourcePathOf(&batch->sourcePath, name);
}

// The name an entry keeps at its destination: its path behind the last backslash, so the
// parent-directory entry brings its directory's own name, and a root brings none.
LPCSTR nameOf(LPCSTR path) {
    LPCSTR backslash = std::strrchr(path, '\\');
    return backslash != nullptr ? backslash + 1 : path + lstrlen(path);
}

// The entry's destination; nullptr when its name is longer than any DOS name and so cannot
// be placed.
LPCSTR destinationOf(Batch* batch, LPCSTR source) {
    if (batch->destinationName == nullptr) return batch->destination.text;
    LPCSTR name = nameOf(source);
    if (lstrlen(name) > DOS_NAME_LENGTH) return nullptr;
    lstrcpy(batch->destinationName, name);
    return batch->destination.text;
}

// The destination is the source or lies inside it: by the text, or by host identity, since
// two drive letters may reach the same files.
bool isIntoItself(LPCSTR source, LPCSTR destination) {
    auto length = static_cast<std::size_t>(lstrlen(source));
    bool byText = std::strncmp(destination, source, length) == 0 &&
                  (destination[length] == '\0' || destination[length] == '\\');
    return byText || DosContains(source, destination) != FALSE;
}

// --- Setting up --------------------------------------------------------------------------------

BOOL beginDestination(Batch* batch, LPCSTR target) {
    auto size = static_cast<UINT>(lstrlen(target)) + NAME_ROOM;
    if (!allocateLocalBuffer(&batch->destination, size)) return FALSE;
    LPSTR text = batch->destination.text;
    std::memset(text, 0, size);
    AnsiToOem(target, text);
    // A root's C:\ becomes the bare drive, which counts as its root directory.
    int length = lstrlen(text);
    if (length > 0 && text[length - 1] == '\\') text[length - 1] = '\0';
    return TRUE;
}

void appendDestinationBackslash(Batch* batch) {
    lstrcat(batch->destination.text, "\\");
    batch->destinationName = batch->destination.text + lstrlen(batch->destination.text);
}

TargetKind classifyTarget(Batch* batch) {
    LPCSTR target = batch->destination.text;
    DosFileStatus status;
    bool exists = DosGetFileStatus(target, &status) != FALSE;
    if (isBareDrive(target) || (exists && (status.attrib & DOS_ATTR_DIRECTORY) != 0)) {
        appendDestinationBackslash(batch);
        return TargetKind::ExistingDirectory;
    }
    if (exists) return TargetKind::ExistingFile;
    // One entry that exists goes under the new name; anything else into a new directory.
    if (batch->selection.count != 1 ||
        !DosGetFileStatus(sourceOf(batch, entryAt(*batch, 0)), &status)) {
        appendDestinationBackslash(batch);
    }
    return TargetKind::NewPath;
}

// --- Refusing and clearing ---------------------------------------------------------------------

void showRefusal(const Batch& batch) {
    LocalBuffer text;
    if (!allocateLocalBuffer(&text, REFUSAL_SIZE)) return;
    wsprintf(text.text, "Files or directories may not be %s to themselves.",
             isMove(batch) ? "moved" : "copied");
    MessageBox(hwndFrame, text.text, "Tralo", MB_OK | MB_ICONHAND);
    freeLocalBuffer(&text);
}

// A drop of a directory window's entries is refused whole when one of them would go into
// itself.
bool refusedAsIntoItself(Batch* batch) {
    for (UINT i = 0; i < batch->selection.count; ++i) {
        LPCSTR source = sourceOf(batch, entryAt(*batch, i));
        LPCSTR destination = destinationOf(batch, source);
        if (destination != nullptr && isIntoItself(source, destination)) {
            showRefusal(*batch);
            return true;
        }
    }
    return false;
}

void showMeetingRefusal(const Batch& batch, LPCSTR destination) {
    LocalBuffer text;
    if (!allocateLocalBuffer(&text, static_cast<UINT>(lstrlen(destination)) + MEETING_ROOM)) {
        return;
    }
    LPCSTR verb = isMove(batch) ? "moved" : "copied";
    wsprintf(text.text, "Only one file or directory can be %s to %s.  Nothing was %s.", verb,
             destination, verb);
    // The path is OEM; the box draws ANSI (the sentence is the same in both).
    OemToAnsi(text.text, text.text);
    MessageBox(hwndFrame, text.text, "Tralo", MB_OK | MB_ICONHAND);
    freeLocalBuffer(&text);
}

// The destination where two entries of the drop would meet, written in the destination
// buffer, or nullptr. A drop onto a file names that file for every entry; into a directory,
// entries meet by name (two trash entries of one name, the parent entry and a namesake).
LPCSTR meetingDestination(Batch* batch) {
    if (batch->destinationName == nullptr) {
        return batch->selection.count > 1 ? batch->destination.text : nullptr;
    }
    std::vector<std::string> names;
    for (UINT i = 0; i < batch->selection.count; ++i) {
        LPCSTR name = nameOf(sourceOf(batch, entryAt(*batch, i)));
        if (name[0] != '\0' && lstrlen(name) <= DOS_NAME_LENGTH) names.emplace_back(name);
    }
    std::sort(names.begin(), names.end());
    auto met = std::adjacent_find(names.begin(), names.end());
    if (met == names.end()) return nullptr;
    lstrcpy(batch->destinationName, met->c_str());
    return batch->destination.text;
}

// Two entries of one drop never go to one destination, where the second would replace the
// first (under a move, its only copy): such a drop is refused whole before anything changes.
bool refusedAsMeeting(Batch* batch) {
    LPCSTR met = meetingDestination(batch);
    if (met != nullptr) showMeetingRefusal(*batch, met);
    return met != nullptr;
}

bool selectionHoldsTarget(Batch* batch) {
    for (UINT i = 0; i < batch->selection.count; ++i) {
        if (isIntoItself(sourceOf(batch, entryAt(*batch, i)), batch->destination.text)) {
            return true;
        }
    }
    return false;
}

// An existing file target is asked about before anything goes onto it; the drop ends when it
// is to stay. It goes only once the entry's copy is complete, so a source that cannot be read
// leaves it as it was. A file target that is itself the trash entry dropped (reached through
// another drive letter) is not asked about, as replacing it would delete that entry's only
// copy: the walk takes the entry out of the trash instead.
bool agreeToReplaceFileTarget(Batch* batch) {
    if (batch->fromTrash && selectionHoldsTarget(batch)) return true;
    if (confirmOverwrite(batch->destination.text, batch->questions) != OP_DONE) return false;
    batch->consent = Consent::Given;
    return true;
}

// --- Transferring ------------------------------------------------------------------------------

// The sentence, with the two blanks behind it, that names the entry inside the tree at which
// the tree failed, and why; empty when the entry failed on its own.
LPCSTR shortfallSentence(const Batch& batch) {
    switch (batch.shortfall.reason) {
    case ShortfallReason::Unlisted:
        return "The directory %s could not be read.  ";
    case ShortfallReason::SpecialFile:
        return "%s is a special file, which is never opened.  ";
    case ShortfallReason::Failed:
        return isMove(batch) ? "%s could not be moved.  " : "%s could not be copied.  ";
    default:
        return "";
    }
}

bool askToContinue(const Batch& batch, const DirEntry& entry, LPCSTR source) {
    bool directory = (LOBYTE(entry.attributes) & DOS_ATTR_DIRECTORY) != 0;
    LPCSTR shortfall = shortfallSentence(batch);
    auto size =
        static_cast<UINT>(lstrlen(source) + lstrlen(shortfall) + lstrlen(batch.shortfall.path)) +
        QUESTION_ROOM;
    LocalBuffer text;
    if (!allocateLocalBuffer(&text, size)) return false;
    int length =
        wsprintf(text.text, "Unable to %s%s %s %s.  ", directory ? "completely " : " ",
                 isMove(batch) ? "move" : "copy", directory ? "directory" : "file", source);
    length += wsprintf(text.text + length, shortfall, batch.shortfall.path);
    lstrcpy(text.text + length, "Continue operation?");
    // The path is OEM; the box draws ANSI (the sentence is the same in both).
    OemToAnsi(text.text, text.text);
    int answer = MessageBox(hwndFrame, text.text, "Tralo", MB_YESNO | MB_ICONHAND);
    freeLocalBuffer(&text);
    return answer == IDYES;
}

OpResult transferOne(Batch* batch, LPCSTR source, LPCSTR destination) {
    batch->shortfall.reason = ShortfallReason::None;
    if (destination == nullptr) return OP_FAILED;
    // A trash entry dropped where it already is only leaves the trash.
    if (batch->fromTrash && isIntoItself(source, destination)) return OP_DONE;
    return transferEntry(source, destination, &batch->questions, &batch->shortfall, batch->consent);
}

void transferEntries(Batch* batch) {
    for (UINT i = 0; i < batch->selection.count; ++i) {
        DirEntry& entry = entryAt(*batch, i);
        LPCSTR source = sourceOf(batch, entry);
        batch->lastSource = source;
        OpResult result = transferOne(batch, source, destinationOf(batch, source));
        if (result == OP_DONE) {
            // Moved or copied out of the trash: compacted when the drop ends.
            if (batch->fromTrash) markTrashRecordGone(&entry);
        } else if (result == OP_FAILED) {
            if (!askToContinue(*batch, entry, source)) return;
        } else if (result != OP_DECLINED && result != OP_DECLINED_DIR) {
            return;
        }
    }
}

// The walk before the drop counts its entries and bytes, and asks about what the drop is sure
// to meet; false when the user would rather it were not made.
bool planAllowsTransfer(Batch* batch, OperationPlan* totals) {
    DropPlan plan;
    beginDropPlan(&plan, operationKindOf(*batch), batch->destination.text);
    for (UINT i = 0; i < batch->selection.count; ++i) {
        LPCSTR source = sourceOf(batch, entryAt(*batch, i));
        LPCSTR destination = destinationOf(batch, source);
        if (destination != nullptr) planEntry(&plan, source, destination);
    }
    *totals = plan.totals;
    return planAllowsDrop(plan) != FALSE;
}

void runBatch(Batch* batch) {
    if (batch->selection.count == 0) return;
    TargetKind kind = classifyTarget(batch);
    if (kind != TargetKind::NewPath && !batch->fromTrash && refusedAsIntoItself(batch)) return;
    if (refusedAsMeeting(batch)) return;
    OperationPlan totals{};
    if (!planAllowsTransfer(batch, &totals)) return;
    if (kind == TargetKind::ExistingFile && !agreeToReplaceFileTarget(batch)) return;
    beginLongOperation(operationKindOf(*batch), totals);
    transferEntries(batch);
    endLongOperation();
    if (hwndFree != 0) {
        refreshList(hwndFree, batch->lastSource);
        refreshList(hwndFree, batch->destination.text);
    }
}

void transferSelection(Batch* batch, HWND sourceList) {
    if (!fetchDragSelection(sourceList, &batch->selection)) return;
    if (lockListTables(GetParent(sourceList), &batch->source)) {
        keepListedIndexes(&batch->selection, batch->source.count);
        runBatch(batch);
        unlockListTables(&batch->source);
    }
    releaseDragSelection(&batch->selection);
}

} // namespace

void transferToDirectory(HWND sourceList, LPCSTR target) {
    Batch batch{};
    batch.questions = questionsOfSettings();
    HWND sourceWindow = GetParent(sourceList);
    batch.fromTrash = sourceWindow == hwndTrash;
    if (!batch.fromTrash && !beginSourcePath(&batch.sourcePath, sourceWindow)) return;
    if (beginDestination(&batch, target)) {
        transferSelection(&batch, sourceList);
        freeLocalBuffer(&batch.destination);
    }
    if (!batch.fromTrash) endSourcePath(&batch.sourcePath);
}
