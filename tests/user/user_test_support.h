// What the window manager's tests share: a fresh headless screen and window manager for each
// test, and a window class that records the messages its windows get.
#pragma once

#include <platform/gdi.h>
#include <platform/resource.h>
#include <platform/user.h>
#include <platform/user_testing.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

struct LoggedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Windows of the class "Recorder" log every message, then let a handler set for their handle
// answer it; without one, DefWindowProc does.
class Recorder {
  public:
    using Handler = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

    static std::vector<LoggedMessage>& log() {
        static std::vector<LoggedMessage> messages;
        return messages;
    }
    static std::map<HWND, Handler>& handlers() {
        static std::map<HWND, Handler> byWindow;
        return byWindow;
    }
    // Answers for windows without a handler of their own (those not made yet, say).
    static Handler& fallback() {
        static Handler handler;
        return handler;
    }
    static LRESULT procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        log().push_back({hwnd, message, wParam, lParam});
        auto handler = handlers().find(hwnd);
        if (handler != handlers().end()) return handler->second(hwnd, message, wParam, lParam);
        if (fallback()) return fallback()(hwnd, message, wParam, lParam);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    // The messages of that number the window got, in order.
    static std::vector<LoggedMessage> of(HWND hwnd, UINT message) {
        std::vector<LoggedMessage> found;
        for (const LoggedMessage& logged : log()) {
            if (logged.hwnd == hwnd && logged.message == message) found.push_back(logged);
        }
        return found;
    }
    static int count(HWND hwnd, UINT message) { return static_cast<int>(of(hwnd, message).size()); }
};

class WindowTest : public ::testing::Test {
  protected:
    static constexpr int screenWidth = 640;
    static constexpr int screenHeight = 480;

    void SetUp() override {
        display::useHeadless(screenWidth, screenHeight);
        resetWindowManager();
        setFailureReporter([](const std::string& text) { ADD_FAILURE() << text; });
        Recorder::log().clear();
        Recorder::handlers().clear();
        Recorder::fallback() = {};
        registerRecorder("Recorder", 0, 16);
        registerRecorder("DoubleClicker", CS_DBLCLKS, 0);
    }

    void TearDown() override {
        if (HasFailure()) {
            writeFailureScreenshot(::testing::UnitTest::GetInstance()->current_test_info()->name());
        }
        // The handlers may hold the test's locals, which are gone by now.
        Recorder::handlers().clear();
        Recorder::fallback() = {};
        resetWindowManager();
        setFailureReporter({});
    }

    static void registerRecorder(LPCSTR name, UINT style, int extraBytes) {
        WNDCLASS windowClass{};
        windowClass.style = style;
        windowClass.lpfnWndProc = Recorder::procedure;
        windowClass.cbWndExtra = extraBytes;
        windowClass.hInstance = 1;
        windowClass.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
        windowClass.lpszClassName = name;
        ASSERT_TRUE(RegisterClass(&windowClass));
    }

    // A window of the Recorder class; a child when parent is given.
    static HWND makeWindow(DWORD style, RECT rect, HWND parent = 0, LPCSTR title = "",
                           LPCSTR className = "Recorder") {
        if (parent != 0)
            style |= WS_CHILD;
        else if ((style & WS_CHILD) == 0)
            style |= WS_POPUP;
        return CreateWindow(className, title, style | WS_VISIBLE, rect.left, rect.top,
                            rect.right - rect.left, rect.bottom - rect.top, parent,
                            static_cast<HMENU>(parent != 0 ? 7 : 0), 1, nullptr);
    }

    static LPARAM point(int x, int y) {
        return MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y));
    }
};
