/*
 * Orders entry records in place by the command and direction found in appSettings. sortEntries
 * copies both into a SortOrder once, and compareEntries takes them from there for every pair. The
 * names stay where they are, since each record finds its own through nameOffset.
 */
#include "dirwin/entry_sort.h"

#include "base/app_settings.h"
#include "base/command_ids.h"

#include <platform/text.h>

#include <algorithm>

namespace {

// What one sort compares by, handed to every comparison.
struct SortOrder {
    WORD sortCommand;
    bool reverse;
    const char* names;
};

int compareEntries(const DirEntry& first, const DirEntry& second, const SortOrder& sort) {
    int order = 0;
    switch (sort.sortCommand) {
    case CMD_SORT_DATE:
        // Later first; DOS date and time words order chronologically as unsigned numbers.
        order = second.date != first.date   ? (second.date < first.date ? -1 : 1)
                : second.time != first.time ? (second.time < first.time ? -1 : 1)
                                            : 0;
        break;
    case CMD_SORT_SIZE:
        order = second.size < first.size ? -1 : (second.size > first.size ? 1 : 0);
        break;
    default:
        order = lstrcmp(sort.names + first.nameOffset, sort.names + second.nameOffset);
        // Reduced to -1, 0 or 1, so that the negation for a reversed sort cannot overflow.
        order = order < 0 ? -1 : (order > 0 ? 1 : 0);
        break;
    }
    return sort.reverse ? -order : order;
}

} // namespace

void sortEntries(DirEntry* table, DWORD count, const char* names) {
    if (appSettings.sortCommand == CMD_SORT_NONE || count == 0) return;
    SortOrder sort{appSettings.sortCommand, (appSettings.viewFlags & VIEW_REVERSE) != 0, names};
    // Equal entries answer false both ways, as std::sort requires; their order among themselves is
    // not fixed.
    std::sort(table, table + count, [&sort](const DirEntry& a, const DirEntry& b) {
        return compareEntries(a, b, sort) < 0;
    });
}
