// Icons and cursors: loaded once per resource, drawn through their masks, shown as the
// host's mouse pointer.
#pragma once

#include <platform/types.h>

namespace gdi {

// Makes the cursor the host's mouse pointer; 0 hides the pointer. FALSE for a handle that is
// no cursor or icon. SetCursor of the window manager comes here.
BOOL showCursorOnHost(HCURSOR cursor);

} // namespace gdi
