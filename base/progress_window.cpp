#include "base/progress_window.h"

#include "base/app_windows.h"
#include "base/locale.h"
#include "base/operation_progress.h"

#include <platform/controls.h>
#include <platform/dialog.h>
#include <platform/gdi.h>
#include <platform/text.h>
#include <platform/user.h>

#include <algorithm>
#include <string>

namespace {

// The entry line: a verb, a blank and a path.
constexpr int ENTRY_TEXT_SIZE = 16 + PROGRESS_PATH_SIZE;
// Before this much of the operation has run, a rate says nothing yet.
constexpr DWORD RATE_AFTER = 200;

FARPROC progressProcInstance = 0;

LPCSTR captionOf(OperationKind kind) {
    switch (kind) {
    case OperationKind::Copy:
        return "Copying";
    case OperationKind::Move:
        return "Moving";
    default:
        return "Deleting";
    }
}

// A move deletes its sources after their copies; a deletion reads "Deleting" throughout.
LPCSTR verbOfStep() {
    return operationProgress.step == ProgressStep::Delete ? "Deleting"
                                                          : captionOf(operationProgress.kind);
}

// Deletions count entries; copies and moves bytes, when the walk counted them.
bool measuresBytes() {
    return operationProgress.kind != OperationKind::Delete && operationProgress.plan.bytes > 0;
}

std::uint64_t doneMeasure() {
    return measuresBytes() ? operationProgress.bytesDone : operationProgress.entriesDone;
}

std::uint64_t totalMeasure() {
    return measuresBytes() ? operationProgress.plan.bytes : operationProgress.plan.entries;
}

void showEntry(HWND dialog) {
    char text[ENTRY_TEXT_SIZE];
    wsprintf(text, "%s %s", verbOfStep(), operationProgress.entry);
    OemToAnsi(text, text); // the path is OEM; the verb is the same in both
    SetDlgItemText(dialog, ID_PROGRESS_ENTRY, text);
}

// "1,204 of 50,000 entries"; without a walk, "1,204 entries".
void showCount(HWND dialog, int id, std::uint64_t done, std::uint64_t total, LPCSTR unit) {
    std::string text = formatNumber(done);
    if (total > 0) text += std::string(" of ") + formatNumber(total);
    text += unit;
    SetDlgItemText(dialog, id, text.c_str());
}

// "m:ss", or "h:mm:ss" from an hour on.
std::string durationText(std::uint64_t seconds) {
    char text[32];
    auto hours = static_cast<unsigned>(std::min<std::uint64_t>(seconds / 3600, 99999));
    auto minutes = static_cast<unsigned>(seconds / 60 % 60);
    auto rest = static_cast<unsigned>(seconds % 60);
    if (hours > 0) {
        wsprintf(text, "%u:%02u:%02u", hours, minutes, rest);
    } else {
        wsprintf(text, "%u:%02u", minutes, rest);
    }
    return text;
}

// "41,943,040 bytes a second, 0:24 left"; empty until the rate means something.
void showRate(HWND dialog, DWORD now) {
    DWORD elapsed = now - operationProgress.startedAt;
    std::uint64_t done = doneMeasure();
    std::string text;
    if (elapsed >= RATE_AFTER && done > 0) {
        std::uint64_t perSecond = done * 1000 / elapsed;
        text = std::string(formatNumber(perSecond)) +
               (measuresBytes() ? " bytes a second" : " entries a second");
        std::uint64_t total = totalMeasure();
        if (total > done && perSecond > 0) {
            text += ", " + durationText((total - done + perSecond - 1) / perSecond) + " left";
        }
    }
    SetDlgItemText(dialog, ID_PROGRESS_RATE, text.c_str());
}

void drawBar(const DRAWITEMSTRUCT& item) {
    RECT whole = item.rcItem;
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    FrameRect(item.hDC, &whole, frame);
    DeleteObject(frame);
    InflateRect(&whole, -1, -1);
    std::uint64_t total = totalMeasure();
    std::uint64_t done = std::min(doneMeasure(), total);
    int width = whole.right - whole.left;
    int filled = total > 0 ? static_cast<int>(done * static_cast<std::uint64_t>(width) / total) : 0;
    RECT donePart{whole.left, whole.top, whole.left + filled, whole.bottom};
    RECT rest{whole.left + filled, whole.top, whole.right, whole.bottom};
    HBRUSH highlight = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
    HBRUSH window = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    FillRect(item.hDC, &donePart, highlight);
    FillRect(item.hDC, &rest, window);
    DeleteObject(highlight);
    DeleteObject(window);
}

} // namespace

LRESULT PROGRESS(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        SetWindowText(dialog, captionOf(operationProgress.kind));
        return TRUE; // the focus goes to Cancel, so that Enter and Escape reach the window
    case WM_COMMAND:
        if (wParam != IDCANCEL) return FALSE;
        operationProgress.cancelled = true;
        // Nothing more to cancel: the operation stops at its next safe point.
        EnableWindow(GetDlgItem(dialog, IDCANCEL), FALSE);
        return TRUE;
    case WM_DRAWITEM:
        if (wParam != ID_PROGRESS_BAR) return FALSE;
        drawBar(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    default:
        break;
    }
    return FALSE; // the dialog manager does the rest
}

HWND openProgressWindow() {
    if (progressProcInstance == 0) {
        progressProcInstance = MakeProcInstance(PROGRESS, instanceHandle);
    }
    HWND window = CreateDialog(instanceHandle, "Progress", hwndFrame, progressProcInstance);
    if (window != 0) showProgress(window, operationClock());
    return window;
}

void showProgress(HWND window, DWORD now) {
    showEntry(window);
    showCount(window, ID_PROGRESS_ENTRIES, operationProgress.entriesDone,
              operationProgress.plan.entries, " entries");
    if (operationProgress.kind != OperationKind::Delete) {
        showCount(window, ID_PROGRESS_BYTES, operationProgress.bytesDone,
                  operationProgress.plan.bytes, " bytes");
    }
    showRate(window, now);
    InvalidateRect(GetDlgItem(window, ID_PROGRESS_BAR), nullptr, FALSE);
}
