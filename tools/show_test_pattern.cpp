// show_test_pattern [--png FILE]: opens the host window (or, with TRALO_HEADLESS=1, the
// headless screen) and draws a pattern of every kind of drawing the platform offers. It echoes
// the input it gets, on the screen and on standard output, until the window is closed. With
// --png it writes the screen to FILE after drawing; headless, it then ends.
#include "display/backend.h"
#include "gdi/device_context.h"
#include "gdi/pointers.h"

#include <platform/display_testing.h>
#include <platform/gdi.h>
#include <platform/resource.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// What x and y mean depends on the alignment set in the device context: left edge, right edge, or
// nothing at all under TA_UPDATECP.
void text(HDC dc, int x, int y, const std::string& s) {
    TextOut(dc, x, y, s.data(), static_cast<int>(s.size()));
}

// The brush lives for this one call and is never selected into dc, so it can be deleted straight
// away. The right and bottom edges are not painted, which lets neighbouring rectangles share a
// coordinate.
void fill(HDC dc, RECT r, COLORREF color) {
    const HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void drawColourBars(HDC dc, int x, int y) {
    const COLORREF bars[] = {RGB(255, 255, 255), RGB(255, 255, 0), RGB(0, 255, 255), RGB(0, 255, 0),
                             RGB(255, 0, 255),   RGB(255, 0, 0),   RGB(0, 0, 255),   RGB(0, 0, 0)};
    // Each bar starts where the last one ends: bar 3 covers x + 72 up to, but not including, x +
    // 96.
    for (int i = 0; i < 8; ++i)
        fill(dc, {x + i * 24, y, x + i * 24 + 24, y + 40}, bars[i]);
    // Below the bars comes one swatch, ten pixels wide, for each system colour from 0 to
    // COLOR_BTNTEXT inclusive.
    for (int i = 0; i <= COLOR_BTNTEXT; ++i)
        fill(dc, {x + i * 10, y + 44, x + i * 10 + 10, y + 54}, GetSysColor(i));
}

void drawText(HDC dc, int x, int y) {
    SetBkMode(dc, TRANSPARENT);
    text(dc, x, y, "Tralo test pattern: DejaVu Sans Bold, 16 pixels high");
    // The escapes are single Windows-1252 bytes. The literal is split before the "e" because a
    // hexadecimal escape takes in every hexadecimal digit that follows it, and "e" is one.
    text(dc, x, y + 20,
         "Windows-1252: Gr\xF6\xDF"
         "e \x80 12 \xBD \xC9t\xE9 \xAB\xBB \x93quotes\x94");
    // From here TextOut starts at the current position and moves it past the text, so the runs
    // below join into one line although each is given 0, 0.
    SetTextAlign(dc, TA_UPDATECP);
    MoveTo(dc, x, y + 40);
    for (const char* run : {"12", " Entries - ", "1,234,567", " Bytes   ", "2 Selected"})
        text(dc, 0, 0, run);
    // This replaces the whole alignment, which also ends the use of the current position. Now x is
    // the right edge of the text, and the vertical line drawn there shows whether both strings end
    // at it.
    SetTextAlign(dc, TA_RIGHT);
    const int right = x + 300;
    SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveTo(dc, right, y + 60);
    LineTo(dc, right, y + 100);
    text(dc, right, y + 62, "right-aligned 1,024");
    text(dc, right, y + 80, "ends at the line");
    SetTextAlign(dc, TA_LEFT);
    // The mode stays opaque after this function, and the background goes back to white below.
    // Later text on the same device context therefore stands on white, as the word "invert" and
    // the echoed input do.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 255, 0));
    text(dc, x + 310, y + 70, "opaque");
    SetBkColor(dc, RGB(255, 255, 255));
}

void drawLines(HDC dc, int x, int y) {
    const HPEN red = CreatePen(PS_SOLID, 1, RGB(200, 0, 0));
    const HGDIOBJ previous = SelectObject(dc, red);
    // Nine lines each way, 8 pixels apart, make a grid of 8 by 8 cells.
    for (int i = 0; i <= 8; ++i) {
        MoveTo(dc, x, y + i * 8);
        LineTo(dc, x + 64, y + i * 8);
        MoveTo(dc, x + i * 8, y);
        LineTo(dc, x + i * 8, y + 64);
    }
    SelectObject(dc, GetStockObject(BLACK_PEN));
    // A fan of five lines from one point, from upright (i = 0) to 45 degrees (i = 64, as wide as
    // it is high), to show how slanted lines step.
    for (int i = 0; i <= 64; i += 16) {
        MoveTo(dc, x + 80, y + 64);
        LineTo(dc, x + 80 + i, y);
    }
    // The red pen may be deleted only when no device context has it selected.
    SelectObject(dc, previous);
    DeleteObject(red);
}

// Rectangle draws its outline with the selected pen and its inside with the selected brush, while
// FrameRect draws only a border, with the brush it is given. The white brush is left selected.
void drawRectangles(HDC dc, int x, int y) {
    SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
    Rectangle(dc, x, y, x + 60, y + 40);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    const RECT frame{x + 70, y, x + 130, y + 40};
    FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const RECT focus{x + 75, y + 5, x + 125, y + 35};
    DrawFocusRect(dc, &focus);
    fill(dc, {x + 140, y, x + 200, y + 40}, RGB(0, 128, 128));
    text(dc, x + 144, y + 12, "invert");
    // Only the lower half, from y + 20, is inverted. The word starts at y + 12 and so crosses the
    // edge, showing text both ways.
    const RECT inverted{x + 140, y + 20, x + 200, y + 40};
    InvertRect(dc, &inverted);
}

// A monochrome diamond, 64 by 32, at its own size and stretched as drive pictures are.
void drawBitmaps(HDC dc, int x, int y) {
    // One bit per pixel: 64 pixels take 8 bytes a row. All bits start at 0, black, and the loop
    // sets the white ones.
    BYTE bits[32 * 8] = {};
    for (int row = 0; row < 32; ++row)
        for (int column = 0; column < 64; ++column) {
            // Distances from the middle, which lies between two pixels: columns 31 and 32 both
            // give 0, columns 0 and 63 both give 31.
            const int dx = column < 32 ? 31 - column : column - 32;
            const int dy = row < 16 ? 15 - row : row - 16;
            // Halving dx fits the diamond to a picture twice as wide as high. In row 0 dy is 15,
            // so columns 30 to 33 are black; in row 15 dy is 0, so columns 0, 1, 62 and 63 are.
            // The other tests add a border.
            const bool black =
                dx / 2 + dy == 15 || column == 0 || column == 63 || row == 0 || row == 31;
            // The leftmost pixel is the highest bit: column 10 is bit 0x20 of byte 1.
            if (!black) bits[row * 8 + column / 8] |= static_cast<BYTE>(0x80 >> (column % 8));
        }
    const HBITMAP diamond = CreateBitmap(64, 32, 1, 1, bits);
    const HDC memory = CreateCompatibleDC(dc);
    const HGDIOBJ previous = SelectObject(memory, diamond);
    BitBlt(dc, x, y, 64, 32, memory, 0, 0, SRCCOPY);
    StretchBlt(dc, x + 72, y, 40, 20, memory, 0, 0, 64, 32, SRCCOPY);
    StretchBlt(dc, x + 120, y, 128, 64, memory, 0, 0, 64, 32, SRCCOPY);
    const HBRUSH workspace = CreateSolidBrush(RGB(0, 128, 0));
    const HGDIOBJ brush = SelectObject(dc, workspace);
    // MERGECOPY combines source and brush with AND, so white parts of the picture take the green
    // of the brush and black parts stay black.
    StretchBlt(dc, x, y + 40, 32, 32, memory, 0, 0, 64, 32, MERGECOPY);
    StretchBlt(dc, x + 40, y + 40, 32, 32, memory, 0, 0, 64, 32, 0x00C3006A);
    SelectObject(dc, brush);
    DeleteObject(workspace);
    // The bitmap is taken out of the memory device context before either is deleted, since a
    // selected object must not be deleted.
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(diamond);
}

void drawPointers(HDC dc, int x, int y) {
    const LPCSTR cursors[] = {IDC_ARROW, IDC_WAIT, IDC_IBEAM};
    for (LPCSTR name : cursors) {
        // A pointer that can't be loaded is skipped, but x still moves on, so the others keep
        // their places.
        if (const HCURSOR cursor = LoadCursor(0, name)) DrawIcon(dc, x, y, cursor);
        x += 40;
    }
    const LPCSTR icons[] = {IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK};
    for (LPCSTR name : icons) {
        if (const HICON icon = LoadIcon(0, name)) DrawIcon(dc, x, y, icon);
        x += 40;
    }
}

// What an overlapped window's device context shows: its rectangle less a sibling in front.
void drawClipped(RECT window, RECT sibling) {
    // The region is in screen coordinates, while drawing counts from the window's top left corner.
    // With the rectangles drawPattern passes, the fill covers 200 by 70 pixels except the corner
    // from 140, 0 to 200, 30. Text colour and mode are set on a device context of its own, so the
    // caller's stay unchanged.
    gdi::Region visible(window);
    visible.subtract(sibling);
    const HDC dc = gdi::createScreenDC({window.left, window.top}, visible);
    fill(dc, {0, 0, window.right - window.left, window.bottom - window.top}, RGB(0, 0, 128));
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    text(dc, 4, 4, "clipped: a window behind another");
    DeleteDC(dc);
}

void drawPattern(HDC screen) {
    // The size is asked for on every call because main draws the pattern again after a resize.
    const int width = display::screen().width();
    const int height = display::screen().height();
    fill(screen, {0, 0, width, height}, GetSysColor(COLOR_APPWORKSPACE));
    drawColourBars(screen, 10, 10);
    drawText(screen, 220, 10);
    drawLines(screen, 10, 130);
    drawRectangles(screen, 180, 130);
    drawBitmaps(screen, 10, 210);
    drawPointers(screen, 280, 210);
    drawClipped({400, 130, 600, 200}, {540, 110, 640, 160});
    // This paints the sibling itself, so its rectangle must stay the same as the second one given
    // to drawClipped.
    fill(screen, {540, 110, 640, 160}, RGB(192, 0, 0));
    text(screen, 10, height - 40,
         "screen " + std::to_string(width) + " x " + std::to_string(height) +
             "; press keys, move and click the mouse; close the window to end");
}

std::string describe(const display::HostEvent& e) {
    using display::HostEventType;
    // Each case writes the whole line, and the buffer has no content before that, so a new event
    // type needs a case of its own. snprintf cuts off what would not fit.
    char line[160];
    switch (e.type) {
    case HostEventType::MouseMove:
        std::snprintf(line, sizeof line, "move %d,%d buttons %u", e.x, e.y, e.buttons);
        break;
    case HostEventType::ButtonDown:
    case HostEventType::ButtonUp:
        std::snprintf(line, sizeof line, "button %d %s at %d,%d clicks %d modifiers %u", e.button,
                      e.type == HostEventType::ButtonDown ? "down" : "up", e.x, e.y, e.clicks,
                      e.modifiers);
        break;
    case HostEventType::Wheel:
        std::snprintf(line, sizeof line, "wheel %d at %d,%d", e.wheelSteps, e.x, e.y);
        break;
    case HostEventType::KeyDown:
    case HostEventType::KeyUp:
        std::snprintf(line, sizeof line, "key %s vk %d character %d modifiers %u%s",
                      e.type == HostEventType::KeyDown ? "down" : "up", e.virtualKey, e.character,
                      e.modifiers, e.repeat ? " repeat" : "");
        break;
    case HostEventType::Character:
        std::snprintf(line, sizeof line, "character %d '%c'", e.character, e.character);
        break;
    case HostEventType::Resized:
        std::snprintf(line, sizeof line, "resized %d x %d", e.width, e.height);
        break;
    case HostEventType::CloseRequest:
        std::snprintf(line, sizeof line, "close");
        break;
    case HostEventType::WindowGone:
        std::snprintf(line, sizeof line, "window gone");
        break;
    case HostEventType::Wake:
        std::snprintf(line, sizeof line, "wake");
        break;
    }
    return line;
}

HDC wholeScreenDC() {
    // The region is fixed to the bounds of the moment, so main must make a new device context when
    // the screen changes size.
    return gdi::createScreenDC({0, 0}, gdi::Region(display::screen().bounds()));
}

} // namespace

int main(int argc, char** argv) {
    // Only exactly "--png FILE" counts; with any other arguments the program runs as if it had
    // none.
    const char* png = argc == 3 && std::strcmp(argv[1], "--png") == 0 ? argv[2] : nullptr;
    display::backend().setTitle("Tralo test pattern");
    gdi::showCursorOnHost(LoadCursor(0, IDC_ARROW));
    HDC screen = wholeScreenDC();
    drawPattern(screen);
    display::presentChanges();
    if (png != nullptr && !display::writeScreenPng(png)) {
        std::fprintf(stderr, "cannot write %s\n", png);
        return 1;
    }
    display::HostEvent event;
    // The loop ends when no further event can be had or on one of the two closing events, which
    // are still printed first.
    while (display::waitHostEvent(event, -1)) {
        const std::string line = describe(event);
        std::printf("%s\n", line.c_str());
        // Flushed line by line so that a program reading through a pipe sees each event at once.
        std::fflush(stdout);
        if (event.type == display::HostEventType::CloseRequest ||
            event.type == display::HostEventType::WindowGone)
            break;
        // The old device context still has the old bounds. It is replaced before the echo below,
        // so that the event line lands at the new bottom edge.
        if (event.type == display::HostEventType::Resized) {
            DeleteDC(screen);
            screen = wholeScreenDC();
            drawPattern(screen);
        }
        const int bottom = display::screen().height();
        // The white strip wipes out the previous event's line. It is 20 pixels high and stays
        // clear of the pattern's own last line, which starts 40 above the bottom.
        fill(screen, {0, bottom - 20, display::screen().width(), bottom}, RGB(255, 255, 255));
        text(screen, 10, bottom - 18, line);
    }
    DeleteDC(screen);
    return 0;
}
