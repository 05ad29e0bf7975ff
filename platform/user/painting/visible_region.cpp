/*
 * Works out afresh, at each call, which screen pixels of a window can be seen, by walking from it
 * up through its parents. Nothing is cached, so the answer follows the current styles, rectangles
 * and order of children. Windows are subtracted as whole rectangles, frames included.
 */
#include "user/painting/visible_region.h"

#include "user/windows/coordinates.h"

namespace {

bool clipsSiblings(const Window& window) {
    return window.parent == desktopWindow().handle || (window.style & WS_CLIPSIBLINGS) != 0;
}

void subtractVisibleWindows(gdi::Region& region, const std::vector<HWND>& windows) {
    for (HWND hwnd : windows) {
        const Window* other = findWindow(hwnd);
        if (other != nullptr && (other->style & WS_VISIBLE) != 0) {
            region.subtract(windowRectOnScreen(*other));
        }
    }
}

void subtractSiblingsInFront(gdi::Region& region, const Window& window, const Window& parent) {
    std::vector<HWND> inFront;
    for (HWND sibling : parent.children) {
        // Children are listed front first, so those before the window itself are the ones that can
        // cover it.
        if (sibling == window.handle) break;
        inFront.push_back(sibling);
    }
    subtractVisibleWindows(region, inFront);
}

} // namespace

namespace {

bool everyLevel(const Window& window, bool (*holds)(const Window&)) {
    // The window itself is tested too; the walk ends where no parent is found.
    for (const Window* level = &window; level != nullptr; level = findWindow(level->parent)) {
        if (!holds(*level)) return false;
    }
    return true;
}

} // namespace

bool isShown(const Window& window) {
    return everyLevel(window, [](const Window& level) { return (level.style & WS_VISIBLE) != 0; });
}

bool isDrawable(const Window& window) {
    return everyLevel(window, [](const Window& level) {
        return (level.style & WS_VISIBLE) != 0 && !level.redrawOff;
    });
}

gdi::Region visibleRegion(const Window& window, WindowPart part) {
    if (!isDrawable(window)) return {};
    gdi::Region region(part == WindowPart::Client ? clientRectOnScreen(window)
                                                  : windowRectOnScreen(window));
    const Window* level = &window;
    // level is always the child of parent on the path up, so siblings are subtracted at each
    // height, not just beside the window. A window spanning 0 to 100 in a parent showing 0 to 80,
    // with a clipped sibling over 60 to 100 in front, keeps 0 to 60.
    for (const Window* parent = findWindow(level->parent); parent != nullptr;
         level = parent, parent = findWindow(parent->parent)) {
        region.intersect(clientRectOnScreen(*parent));
        if (clipsSiblings(*level)) subtractSiblingsInFront(region, *level, *parent);
    }
    if ((window.style & WS_CLIPCHILDREN) != 0) subtractVisibleWindows(region, window.children);
    return region;
}
