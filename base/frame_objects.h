// The sizes, drawing objects and pictures that the frame makes when it is created and every
// window of the program shares, and the drive bar's buttons. They live from the frame's
// WM_CREATE to its WM_DESTROY; the other windows use them and never delete them.
#pragma once

#include <platform/gdi.h>
#include <platform/types.h>

// --- Metrics, from the system font: written by measureSystemFont alone --------------------
// Text height plus 4: a drive button, a drive-bar row, a header line and a list item.
extern int lineHeight;
// The size at which the 64 by 32 pictures are drawn: lineHeight high, and twice that wide
// times the screen's aspect ratio (LOGPIXELSX / LOGPIXELSY, cut to a whole number).
extern int bitmapHeight;
extern int bitmapWidth;
extern int charWidth;    // average character width
extern int maxCharWidth; // widest character
// A drive button: its picture, the letter and a little room.
extern int driveButtonWidth;
// The system font as measured, for the windows that read its height again.
extern TEXTMETRIC textMetrics;

// Measures the system font in dc and sets the metrics above, as the frame does when it is
// created.
void measureSystemFont(HDC dc);

// --- Drawing objects: written by the functions below alone, which the frame calls --------
extern HPEN blackPen;          // 1 pixel, black
extern HBRUSH menuBrush;       // COLOR_MENU; remade on every system colour change
extern HBRUSH workspaceBrush;  // COLOR_APPWORKSPACE; the trash window's background
extern HCURSOR arrowCursor;    // the system's; never deleted
extern HDC driveMemDC;         // holds the drive picture being drawn
extern HDC itemMemDC;          // holds the entry picture being drawn
extern HBITMAP bitmapFlDisk35; // removable drive, 1 bit per pixel
extern HBITMAP bitmapHdDisk;   // fixed drive
extern HBITMAP bitmapHdDiskR;  // remote drive
extern HBITMAP bitmapFolder;   // directory entry, 16 colours
extern HBITMAP bitmapFile;     // plain file entry
extern HBITMAP bitmapExe;      // program entry
// FlDisk35 as loaded: the source rectangle of every stretched picture, drive or entry.
extern int bitmapSourceWidth;
extern int bitmapSourceHeight;

// The pen, the two brushes and the arrow cursor.
void createDrawingObjects();
// The six pictures and the two memory device contexts compatible with dc that draw them.
void loadFramePictures(HDC dc);
// The two brushes again in the system colours as they are now.
void remakeColourBrushes();
// Everything above but the arrow cursor, which is the system's.
void deleteDrawingObjects();

// --- The drive bar: written by shell/drive_bar.cpp alone, rebuilt whole by every layout --
constexpr int DRIVE_LETTERS = 26;

extern HWND driveButtons[DRIVE_LETTERS]; // by drive number; 0 where the drive has no button
extern int driveRows;                    // at least 1
extern int driveButtonsPerRow;           // buttons in the fullest row
extern int driveCount;                   // drives that have a button
