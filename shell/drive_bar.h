// The drive bar along the top of the frame's client area: one owner-drawn button per drive,
// in rows, with the state kept in base/frame_objects.h (driveButtons, driveRows, ...), which
// this file alone writes.
#pragma once

#include <platform/controls.h>
#include <platform/types.h>

// Button identifiers: the hundred tells the drive's kind, the rest its number (0 is A:).
constexpr int DRIVE_ID_REMOVABLE = 1000;
constexpr int DRIVE_ID_FIXED = 1100;
constexpr int DRIVE_ID_REMOTE = 1200;
constexpr int DRIVE_ID_END = 1300;

// Asks every drive letter's kind again and makes one button per drive that exists, with the
// identifier DRIVE_ID_REMOVABLE, DRIVE_ID_FIXED or DRIVE_ID_REMOTE plus its number, wrapping
// to a new row when a button would pass the frame's client width. The old buttons must be
// gone already.
void layoutDriveBar(HWND frame);

// Destroys every button of the bar; driveButtons is all 0 afterwards.
void destroyDriveBar();

// The drive letter of a button identifier (1000 to 1299), or 0 for any other identifier.
char driveLetterOfButton(UINT id);

// WM_DRAWITEM of a drive button: its picture stretched to bitmapWidth by bitmapHeight and its
// letter beside it, in the device context's colours, inverted while the button is pressed.
void drawDriveButton(const DRAWITEMSTRUCT* item);
