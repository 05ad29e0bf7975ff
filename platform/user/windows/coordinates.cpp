/*
 * Turns coordinates into one another by adding or subtracting origins. windowOrigin and
 * clientOrigin call each other up the chain of parents until there is none, so nothing is stored
 * and moving a parent moves everything below it.
 */
#include "user/windows/coordinates.h"

#include "user/windows/nonclient_layout.h"

RECT offsetRect(const RECT& rect, POINT by) {
    return {rect.left + by.x, rect.top + by.y, rect.right + by.x, rect.bottom + by.y};
}

POINT offsetPoint(POINT point, POINT by) {
    return {point.x + by.x, point.y + by.y};
}

POINT backFrom(POINT point, POINT origin) {
    return {point.x - origin.x, point.y - origin.y};
}

POINT windowOrigin(const Window& window) {
    const POINT own{window.rect.left, window.rect.top};
    const Window* parent = findWindow(window.parent);
    // A child at (10,10) in a parent whose client origin is at (104,70) on the screen starts at
    // (114,80).
    return parent != nullptr ? offsetPoint(own, clientOrigin(*parent)) : own;
}

POINT clientOrigin(const Window& window) {
    // clientArea is relative to the window's own corner, so only the window origin has to be
    // added.
    const RECT client = clientArea(window);
    return offsetPoint({client.left, client.top}, windowOrigin(window));
}

RECT windowRectOnScreen(const Window& window) {
    const POINT origin = windowOrigin(window);
    return {origin.x, origin.y, origin.x + window.rect.right - window.rect.left,
            origin.y + window.rect.bottom - window.rect.top};
}

RECT clientRectOnScreen(const Window& window) {
    return offsetRect(clientArea(window), windowOrigin(window));
}

void ClientToScreen(HWND hwnd, POINT* point) {
    const Window* window = findWindow(hwnd);
    // The point is left as it was when the window is not found.
    if (window != nullptr && point != nullptr) *point = offsetPoint(*point, clientOrigin(*window));
}

void ScreenToClient(HWND hwnd, POINT* point) {
    const Window* window = findWindow(hwnd);
    if (window != nullptr && point != nullptr) *point = backFrom(*point, clientOrigin(*window));
}
