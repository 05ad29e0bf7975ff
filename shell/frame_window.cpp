// The frame window: metrics, shared drawing objects and the drive bar's owner.
#include "shell/frame_window.h"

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
