// Sizes derived from the system font when the frame is created, shared by every window that
// lays out or draws list items.
#pragma once

// Text height of the system font plus 4: a drive button, a header line, a list item.
extern int lineHeight;
// The width at which the entry and drive pictures are drawn.
extern int bitmapWidth;
// The system font's average character width.
extern int charWidth;
