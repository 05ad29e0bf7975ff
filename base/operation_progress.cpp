#include "base/operation_progress.h"

#include "base/app_windows.h"
#include "base/progress_window.h"

#include <platform/dialog.h>
#include <platform/keys.h>
#include <platform/text.h>
#include <platform/user.h>

#include <algorithm>
#include <cstring>

OperationProgress operationProgress{};

namespace {

// How long an operation runs before its window shows.
constexpr DWORD SHOW_AFTER = 500;
// How often waiting messages are let through: often enough to follow the mouse.
constexpr DWORD PUMP_INTERVAL = 40;
// How often the window's figures are written: a few times a second.
constexpr DWORD UPDATE_INTERVAL = 250;

// What the watching of the operation keeps besides its figures.
struct Watch {
    DWORD lastPump;
    DWORD lastUpdate;
    HWND window;        // the progress window, once it shows
    HWND focusBefore;   // given back at the end
    bool frameDisabled; // by this operation, to enable again
    bool closeWhenDone; // the user agreed to cancel for a close of the frame
    int nesting;        // operations begun inside the one running
};

Watch watch{};
int cancelHolds = 0;
std::function<DWORD()> testClock;

bool countsStep(ProgressStep step) {
    return (step == ProgressStep::Delete) == (operationProgress.kind == OperationKind::Delete);
}

bool mustStop() {
    return operationProgress.cancelled && cancelHolds == 0;
}

// Escape anywhere, Cancel in the window, or the end of every loop stops the operation; the
// rest goes where it would go under the main loop, but for the accelerators: the frame's
// commands are held off with the frame.
void letMessagesThrough() {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam)); // for the loop outside
            operationProgress.cancelled = true;
            return;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            operationProgress.cancelled = true;
            continue;
        }
        if (operationProgress.window != 0 && IsDialogMessage(operationProgress.window, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

void lookAtTheTime() {
    DWORD now = operationClock();
    if (now - watch.lastPump < PUMP_INTERVAL) return;
    watch.lastPump = now;
    if (operationProgress.window == 0 && now - operationProgress.startedAt >= SHOW_AFTER) {
        operationProgress.window = openProgressWindow();
        watch.lastUpdate = now;
    } else if (operationProgress.window != 0 && now - watch.lastUpdate >= UPDATE_INTERVAL) {
        showProgress(operationProgress.window, now);
        watch.lastUpdate = now;
    }
    letMessagesThrough();
}

// Input to every window of the frame is held off, as under a modal dialog; the drag that
// dropped gives up the mouse, so that it reaches the progress window.
void holdOffTheFrame() {
    watch.focusBefore = GetFocus();
    ReleaseCapture();
    watch.frameDisabled = hwndFrame != 0 && IsWindowEnabled(hwndFrame);
    if (watch.frameDisabled) EnableWindow(hwndFrame, FALSE);
}

void giveTheFrameBack() {
    if (operationProgress.window != 0 && IsWindow(operationProgress.window)) {
        DestroyWindow(operationProgress.window);
    }
    operationProgress.window = 0;
    if (watch.frameDisabled && IsWindow(hwndFrame)) EnableWindow(hwndFrame, TRUE);
    if (watch.focusBefore != 0 && IsWindow(watch.focusBefore)) SetFocus(watch.focusBefore);
}

} // namespace

void beginLongOperation(OperationKind kind, OperationPlan plan) {
    if (operationProgress.running) {
        ++watch.nesting;
        return;
    }
    operationProgress = {};
    operationProgress.running = true;
    operationProgress.kind = kind;
    operationProgress.plan = plan;
    operationProgress.startedAt = operationClock();
    watch = {};
    watch.lastPump = operationProgress.startedAt;
    holdOffTheFrame();
}

void endLongOperation() {
    if (!operationProgress.running) return;
    if (watch.nesting > 0) {
        --watch.nesting;
        return;
    }
    giveTheFrameBack();
    operationProgress.running = false;
    bool close = watch.closeWhenDone;
    watch = {};
    if (close && IsWindow(hwndFrame)) PostMessage(hwndFrame, WM_CLOSE, 0, 0);
}

LPCSTR operationWorkName(OperationKind kind) {
    switch (kind) {
    case OperationKind::Copy:
        return "copy";
    case OperationKind::Move:
        return "move";
    default:
        return "deletion";
    }
}

bool longOperationRunning() {
    return operationProgress.running;
}

BOOL askToCancelLongOperation() {
    char question[96];
    wsprintf(question, "The %s is not finished.  Do you want to cancel it?",
             operationWorkName(operationProgress.kind));
    if (MessageBox(hwndFrame, question, "Tralo", MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return FALSE;
    }
    operationProgress.cancelled = true;
    return TRUE;
}

void closeFrameAfterOperation() {
    watch.closeWhenDone = true;
}

void noteEntryAtHand(ProgressStep step, LPCSTR path) {
    if (!operationProgress.running) return;
    operationProgress.step = step;
    if (countsStep(step)) ++operationProgress.entriesDone;
    auto length = std::min<std::size_t>(std::strlen(path), PROGRESS_PATH_SIZE - 1);
    std::memcpy(operationProgress.entry, path, length);
    operationProgress.entry[length] = '\0';
}

bool operationGoesOn(std::uint64_t bytesWritten) {
    if (!operationProgress.running) return true;
    operationProgress.bytesDone += bytesWritten;
    if (!mustStop()) lookAtTheTime();
    return !mustStop();
}

CancelHold::CancelHold() {
    ++cancelHolds;
}

CancelHold::~CancelHold() {
    --cancelHolds;
}

void setOperationClock(std::function<DWORD()> clock) {
    testClock = std::move(clock);
}

DWORD operationClock() {
    return testClock ? testClock() : GetTickCount();
}
