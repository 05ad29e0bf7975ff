/*
 * Remembers the cursor last set, so that the host is told of a change and not of repeats.
 */
#include "gdi/pointers.h"

#include <platform/user.h>

namespace {

HCURSOR& shownCursor() {
    static HCURSOR cursor = 0;
    return cursor;
}

} // namespace

HCURSOR SetCursor(HCURSOR cursor) {
    const HCURSOR previous = shownCursor();
    if (cursor == previous) return previous;
    shownCursor() = cursor;
    gdi::showCursorOnHost(cursor);
    return previous;
}
