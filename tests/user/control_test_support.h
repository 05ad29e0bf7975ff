// What the controls' tests share: a parent window that hears its controls' notifications
// and owner-draw requests, and ways to reach a control as a user does.
#pragma once

#include "user/user_test_support.h"

#include <platform/controls.h>

#include <vector>

struct Notification {
    WORD id;
    HWND control;
    WORD code;
};

// A WM_DRAWITEM as the parent got it, with the colour at the item's top-left corner before
// the parent drew anything.
struct DrawRequest {
    DRAWITEMSTRUCT record;
    COLORREF cornerBefore;
};

class ControlTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        parent = makeWindow(0, {0, 0, 600, 440});
        Recorder::handlers()[parent] = [this](HWND hwnd, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
            return parentProcedure(hwnd, message, wParam, lParam);
        };
    }

    // The parent's answers; a test may replace them for one message.
    virtual LRESULT parentProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_COMMAND) {
            const auto packed = static_cast<DWORD>(lParam);
            notifications.push_back({LOWORD(wParam), LOWORD(packed), HIWORD(packed)});
            return 0;
        }
        if (message == WM_DRAWITEM) {
            const auto* record = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            draws.push_back(
                {*record, GetPixel(record->hDC, record->rcItem.left, record->rcItem.top)});
            drawItem(*record);
            return TRUE;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    }

    // As the program draws its drive buttons and list items: white with a black mark, shown
    // inverted while selected, and inverted again by every change of selection.
    static void drawItem(const DRAWITEMSTRUCT& record) {
        if ((record.itemAction & ODA_DRAWENTIRE) != 0) {
            FillRect(record.hDC, &record.rcItem, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            const RECT mark{record.rcItem.left + 4, record.rcItem.top + 4, record.rcItem.left + 8,
                            record.rcItem.top + 8};
            FillRect(record.hDC, &mark, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            if ((record.itemState & ODS_SELECTED) != 0) InvertRect(record.hDC, &record.rcItem);
        }
        if (record.itemAction == ODA_SELECT) InvertRect(record.hDC, &record.rcItem);
    }

    std::vector<WORD> codesFrom(HWND control) const {
        std::vector<WORD> codes;
        for (const Notification& note : notifications) {
            if (note.control == control) codes.push_back(note.code);
        }
        return codes;
    }

    std::vector<DrawRequest> drawsWith(UINT action) const {
        std::vector<DrawRequest> found;
        for (const DrawRequest& draw : draws) {
            if (draw.record.itemAction == action) found.push_back(draw);
        }
        return found;
    }

    // A point of a control's client area, on the screen.
    static POINT onScreen(HWND hwnd, POINT point) {
        ClientToScreen(hwnd, &point);
        return point;
    }

    // A click, with the keys held that are named (VK_SHIFT, VK_CONTROL).
    static void clickAt(POINT point, std::initializer_list<int> held = {}) {
        for (int key : held)
            keyDown(key);
        clickMouse(point.x, point.y);
        for (int key : held)
            keyUp(key);
        runUntilIdle();
    }

    static void pressKeys(std::initializer_list<int> held, int key) {
        for (int modifier : held)
            keyDown(modifier);
        pressKey(key);
        for (int modifier : held)
            keyUp(modifier);
        runUntilIdle();
    }

    static COLORREF pixel(HWND hwnd, int x, int y) {
        const HDC dc = GetDC(hwnd);
        const COLORREF colour = GetPixel(dc, x, y);
        ReleaseDC(hwnd, dc);
        return colour;
    }

    static constexpr COLORREF white = RGB(255, 255, 255);
    static constexpr COLORREF black = RGB(0, 0, 0);

    HWND parent = 0;
    std::vector<Notification> notifications;
    std::vector<DrawRequest> draws;
};
