#include "shell/drive_bar.h"

#include "base/app_windows.h"
#include "base/frame_objects.h"

#include <platform/dos.h>
#include <platform/gdi.h>
#include <platform/user.h>

namespace {

// Removable drives and kinds the bar does not know take the removable picture.
int buttonIdOfDrive(int drive, UINT kind) {
    switch (kind) {
    case DRIVE_FIXED:
        return DRIVE_ID_FIXED + drive;
    case DRIVE_REMOTE:
        return DRIVE_ID_REMOTE + drive;
    default:
        return DRIVE_ID_REMOVABLE + drive;
    }
}

HBITMAP pictureOfButton(UINT id) {
    if (id < DRIVE_ID_FIXED) return bitmapFlDisk35;
    if (id < DRIVE_ID_REMOTE) return bitmapHdDisk;
    return bitmapHdDiskR;
}

HWND createDriveButton(HWND frame, int id, int column) {
    return CreateWindow("Button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                        column * driveButtonWidth, (driveRows - 1) * lineHeight, driveButtonWidth,
                        lineHeight, frame, static_cast<HMENU>(id), instanceHandle, nullptr);
}

} // namespace

void layoutDriveBar(HWND frame) {
    driveRows = 1;
    driveButtonsPerRow = 0;
    driveCount = 0;
    int column = 0;
    RECT client;
    GetClientRect(frame, &client);
    const int clientWidth = client.right;

    for (int drive = 0; drive < DRIVE_LETTERS; ++drive) {
        const UINT kind = GetDriveType(drive);
        if (kind == DRIVE_UNKNOWN || kind == DRIVE_NO_SUCH_DRIVE) {
            driveButtons[drive] = 0;
            continue;
        }
        ++driveCount;
        // Tested before the first button of a row too: a bar narrower than one button
        // leaves its first row empty and puts every button in a row of its own.
        if ((column + 1) * driveButtonWidth > clientWidth) {
            ++driveRows;
            column = 0;
        }
        driveButtons[drive] = createDriveButton(frame, buttonIdOfDrive(drive, kind), column);
        if (column == driveButtonsPerRow) ++driveButtonsPerRow;
        ++column;
    }
}

void destroyDriveBar() {
    for (HWND& button : driveButtons) {
        if (button != 0) DestroyWindow(button);
        button = 0;
    }
}

char driveLetterOfButton(UINT id) {
    if (id < DRIVE_ID_REMOVABLE || id >= DRIVE_ID_END) return 0;
    return static_cast<char>('A' + (id - DRIVE_ID_REMOVABLE) % 100);
}

void drawDriveButton(const DRAWITEMSTRUCT* item) {
    const RECT& rect = item->rcItem;
    if ((item->itemAction & ODA_DRAWENTIRE) != 0) {
        SelectObject(driveMemDC, pictureOfButton(item->CtlID));
        StretchBlt(item->hDC, rect.left, rect.top, bitmapWidth, bitmapHeight, driveMemDC, 0, 0,
                   bitmapSourceWidth, bitmapSourceHeight, SRCCOPY);
        const char letter[1] = {driveLetterOfButton(item->CtlID)};
        TextOut(item->hDC, rect.left + bitmapWidth + 2, rect.top + 2, letter, 1);
        // A button drawn whole while it is held down starts inverted, so that the inversion
        // of its release leaves it plain rather than stuck inverted.
        if ((item->itemState & ODS_SELECTED) != 0) InvertRect(item->hDC, &rect);
    } else if ((item->itemAction & ODA_SELECT) != 0) {
        // Each change of the pressed state inverts once more.
        InvertRect(item->hDC, &rect);
    }
}
