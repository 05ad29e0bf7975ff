#include "dragdrop/trash_drop.h"

#include "base/app_settings.h"
#include "base/app_windows.h"
#include "base/operation_questions.h"
#include "dirwin/list_refresh.h"
#include "dragdrop/drag_source.h"
#include "dragdrop/drop_plan.h"
#include "trash/trash_list.h"

#include <platform/user.h>

#include <vector>

namespace {

// The selected entries' records and full paths, in the order of the selection.
std::vector<DroppedEntry> droppedEntries(const DragSelection& selection, const ListTables& source,
                                         SourcePath* path) {
    std::vector<DroppedEntry> entries;
    entries.reserve(selection.count);
    for (UINT i = 0; i < selection.count; ++i) {
        const DirEntry& record = source.table[selection.indexes[i]];
        entries.push_back({record, sourcePathOf(path, source.pool + record.nameOffset)});
    }
    return entries;
}

// Under automatic disposal the drop deletes at once: the walk before it counts what goes and
// asks about what cannot be read. -1 when the user would rather it were not made.
std::int16_t disposeOfListed(HWND trash, const std::vector<DroppedEntry>& entries,
                             OperationQuestions* questions) {
    DropPlan plan;
    beginDropPlan(&plan, OperationKind::Delete, nullptr);
    for (const DroppedEntry& entry : entries)
        planEntry(&plan, entry.path.c_str(), nullptr);
    if (!planAllowsDrop(plan)) return -1;
    beginLongOperation(OperationKind::Delete, plan.totals);
    std::int16_t result = dropOnTrash(trash, entries, questions);
    endLongOperation();
    return result;
}

std::int16_t dropListed(HWND trash, const DragSelection& selection, const ListTables& source,
                        SourcePath* path) {
    OperationQuestions questions = questionsOfSettings();
    std::vector<DroppedEntry> entries = droppedEntries(selection, source, path);
    std::int16_t result = appSettings.autoDisposal != 0
                              ? disposeOfListed(trash, entries, &questions)
                              : dropOnTrash(trash, entries, &questions);
    // Deletions free space on the source drive; its letter begins the path buffer.
    if (appSettings.autoDisposal != 0 && hwndFree != 0) refreshList(hwndFree, path->buffer.text);
    return result;
}

} // namespace

std::int16_t dropSelectionOnTrash(HWND sourceList, HWND trash) {
    HWND sourceWindow = GetParent(sourceList);
    if (sourceWindow == trash) return -1;
    SourcePath path;
    if (!beginSourcePath(&path, sourceWindow)) return -1;
    std::int16_t result = -1;
    DragSelection selection;
    if (fetchDragSelection(sourceList, &selection)) {
        ListTables source;
        if (lockListTables(sourceWindow, &source)) {
            keepListedIndexes(&selection, source.count);
            result = dropListed(trash, selection, source, &path);
            unlockListTables(&source);
        }
        releaseDragSelection(&selection);
    }
    endSourcePath(&path);
    return result;
}
