// Whether the MDI children may close, before the frame closes or Windows ends.
#pragma once

#include <platform/types.h>

// The MDI children the close questions and Close All are about: not the icon titles of
// minimized children (they have an owner) and not the trash, which stays to the end.
bool isDocument(HWND child);

// Asks every MDI child but the trash window and the icon titles WM_QUERYENDSESSION, front to
// back; FALSE at the first that answers 0 (the children behind it are not asked), else TRUE.
BOOL queryCloseChildren();
