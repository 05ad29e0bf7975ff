/*
 * Works out the selection an extended gesture gives by repainting its range over a copy of the
 * stored base each time, so items a shrinking range leaves return to their earlier state.
 */
#include "user/controls/listbox_selection.h"

#include <algorithm>

std::vector<bool> SelectionGesture::selectionAt(int item) const {
    std::vector<bool> selection = base;
    const int count = static_cast<int>(selection.size());
    const int first = std::clamp(std::min(anchor, item), 0, count);
    // Down to -1, so a range before the first item, or an empty list, runs no loop.
    const int last = std::clamp(std::max(anchor, item), -1, count - 1);
    for (int i = first; i <= last; ++i)
        selection[static_cast<std::size_t>(i)] = state;
    return selection;
}

SelectionGesture startGesture(const std::vector<bool>& selection, int anchor, int item, bool shift,
                              bool control) {
    SelectionGesture gesture;
    gesture.base = control ? selection : std::vector<bool>(selection.size(), false);
    gesture.anchor = shift ? anchor : item;
    const auto index = static_cast<std::size_t>(item);
    // Only Control without Shift on a selected item clears; a negative item becomes a huge index
    // and counts as unselected.
    gesture.state = !control || shift || index >= selection.size() || !selection[index];
    return gesture;
}
