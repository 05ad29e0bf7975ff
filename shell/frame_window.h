// The frame window (class TraloClass): its procedure. At its creation it makes the sizes,
// drawing objects and pictures of base/frame_objects.h that every window shares, the MDI
// client and the drive bar; at its destruction it deletes them again.
#pragma once

#include <platform/types.h>

LRESULT MAINWINDOWPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
