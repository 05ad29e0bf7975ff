/*
 * Measures the system font and makes, remakes and deletes the drawing objects that windows share
 * through plain globals. measureSystemFont derives the sizes from the text height and the screen's
 * resolution, while loadFramePictures takes its bitmaps from the program's resources and so needs
 * instanceHandle set beforehand. What the two making functions create stays until
 * deleteDrawingObjects, except the two system-colour brushes, which remakeColourBrushes replaces
 * in between.
 */
#include "base/frame_objects.h"

#include "base/app_windows.h"

#include <platform/resource.h>
#include <platform/user.h>

int lineHeight;
int bitmapHeight;
int bitmapWidth;
int charWidth;
int maxCharWidth;
int driveButtonWidth;
TEXTMETRIC textMetrics;

HPEN blackPen;
HBRUSH menuBrush;
HBRUSH workspaceBrush;
HCURSOR arrowCursor;
HDC driveMemDC;
HDC itemMemDC;
HBITMAP bitmapFlDisk35;
HBITMAP bitmapHdDisk;
HBITMAP bitmapHdDiskR;
HBITMAP bitmapFolder;
HBITMAP bitmapFile;
HBITMAP bitmapExe;
int bitmapSourceWidth;
int bitmapSourceHeight;

HWND driveButtons[DRIVE_LETTERS];
int driveRows;
int driveButtonsPerRow;
int driveCount;

void measureSystemFont(HDC dc) {
    const int pixelsAcross = GetDeviceCaps(dc, LOGPIXELSX);
    const int pixelsDown = GetDeviceCaps(dc, LOGPIXELSY);
    GetTextMetrics(dc, &textMetrics);
    // With a text height of 16 on a 96 by 96 screen, lineHeight is 20 and bitmapWidth is 96 / 96 *
    // 20 * 2 = 40. At 120 by 96 it is still 40, as 120 / 96 is cut to 1.
    lineHeight = textMetrics.tmHeight + 4;
    bitmapHeight = lineHeight;
    // The aspect ratio is cut to a whole number before it scales anything.
    bitmapWidth = pixelsAcross / pixelsDown * lineHeight * 2;
    charWidth = textMetrics.tmAveCharWidth;
    maxCharWidth = textMetrics.tmMaxCharWidth;
    driveButtonWidth = bitmapWidth + charWidth + maxCharWidth;
}

void createDrawingObjects() {
    blackPen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    menuBrush = CreateSolidBrush(GetSysColor(COLOR_MENU));
    workspaceBrush = CreateSolidBrush(GetSysColor(COLOR_APPWORKSPACE));
    arrowCursor = LoadCursor(0, IDC_ARROW);
}

void loadFramePictures(HDC dc) {
    bitmapFlDisk35 = LoadBitmap(instanceHandle, "FlDisk35");
    bitmapHdDisk = LoadBitmap(instanceHandle, "HdDisk");
    bitmapHdDiskR = LoadBitmap(instanceHandle, "HdDiskR");
    driveMemDC = CreateCompatibleDC(dc);
    bitmapFolder = LoadBitmap(instanceHandle, "Folder");
    bitmapFile = LoadBitmap(instanceHandle, "File");
    bitmapExe = LoadBitmap(instanceHandle, "Exe");
    itemMemDC = CreateCompatibleDC(dc);
    // Zeroed first, so that both source sizes are 0 if FlDisk35 did not load and GetObject fills
    // in nothing.
    BITMAP picture{};
    GetObject(bitmapFlDisk35, sizeof picture, &picture);
    bitmapSourceWidth = picture.bmWidth;
    bitmapSourceHeight = picture.bmHeight;
}

// Each brush is deleted before its handle is overwritten, as a lost handle could no longer be
// freed. A copy of an old handle is invalid after this call.
void remakeColourBrushes() {
    DeleteObject(menuBrush);
    menuBrush = CreateSolidBrush(GetSysColor(COLOR_MENU));
    DeleteObject(workspaceBrush);
    workspaceBrush = CreateSolidBrush(GetSysColor(COLOR_APPWORKSPACE));
}

void deleteDrawingObjects() {
    // The device contexts go first, so that no bitmap is still selected when it is deleted.
    DeleteDC(driveMemDC);
    DeleteDC(itemMemDC);
    // The globals keep their old values after this, so nothing may draw with them until they are
    // made again.
    const HGDIOBJ objects[] = {blackPen,       menuBrush,    workspaceBrush,
                               bitmapFlDisk35, bitmapHdDisk, bitmapHdDiskR,
                               bitmapFolder,   bitmapFile,   bitmapExe};
    for (HGDIOBJ object : objects)
        DeleteObject(object);
}
