// The drag of a selection in progress: where it started, what it would drop on now (a list
// item, a drive button, a directory window, its icon and title, or the trash), shown by a
// focus rectangle on that target and by the cursor, Files where the drop would be accepted
// and Halt where it would not.
#pragma once

#include <platform/types.h>

#include <cstdint>

// The one drag: there is one mouse, and the list it started in holds the capture.
struct DragState {
    WORD dragging;     // 1 from the move that starts a drag until its release
    HWND targetWindow; // highlighted as the drop target; 0 for none
    // When targetWindow is a list box: the highlighted item's visible position + 1 (counted
    // from the list's top index); 0 when the whole window is the target.
    std::int16_t targetItem;
    HWND targetTitle; // the icon title highlighted with an iconic targetWindow; 0 for none
    // A press on a selected item that is no drag yet: 1 until the mouse leaves the
    // double-click square around it (the drag begins) or the button is released (a click).
    WORD pressed;
    POINT pressPoint;  // where, in the list's client coordinates
    int pressPosition; // the visible position of the item pressed
    WPARAM pressKeys;  // the press's key state, for the list box when it is a click
};

// Written by the functions of this file alone.
extern DragState dragState;

// The class of the titles that the MDI client gives its icons.
constexpr LPCSTR ICON_TITLE_CLASS = "#32772";

// A press on a selected item at that visible position is held, the list taking the
// capture: a move out of the double-click square makes it a drag, a release a click.
void holdPress(HWND listBox, POINT point, int position, WPARAM keys);

// Whether the mouse, at that client point of the list holding the press, has left the
// double-click square around it.
bool leftPressSquare(POINT point);

// The held press becomes a drag: the item pressed is the first target, the list keeps the
// capture and the cursor becomes Files.
void beginDrag(HWND listBox);

// The mouse moved to a client point of the list the drag started in: the target under it is
// highlighted in place of the last one, with the cursor that tells whether it would take the
// drop. Moving within the same target changes nothing. When the titles to compare cannot be
// had, "Out of Local Heap!" is shown and the drag ends without a drop: the box has taken the
// mouse away from the list.
void followDrag(HWND sourceList, POINT point);

// Undoes the focus rectangles of the current target and forgets it.
void removeTargetHighlight();

// Forgets the target without undoing a highlight: a release that ends no drag.
void forgetTarget();

// A press that starts no drag, or a held press released as a click: no drag and no target,
// DragState all 0.
void forgetDrag();

// The arrow again, the capture released, DragState all 0.
void endDrag();

// The drive (0 for A:) whose button of the drive bar the window is; -1 for any other window.
int driveNumberOfButton(HWND window);

// A window's directory, as it is compared and dropped into: its title (the directory, a
// backslash and the include pattern) cut at the last backslash. A title without one, such as
// the trash's "Trash", stays whole.
void cutToDirectory(LPSTR title);
