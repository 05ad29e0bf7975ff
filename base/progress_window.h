// The progress window of a long operation (template "Progress"): a modeless dialog owned by
// the frame that shows what is done ("Copying C:\PHOTOS\IMG0042.JPG"), the entries and bytes
// done of the totals the walk counted, a bar, the rate and the time left, and a Cancel button.
// operation_progress.cpp opens it and hands it its messages.
#pragma once

#include <platform/types.h>

// Control identifiers of the template.
constexpr int ID_PROGRESS_ENTRY = 101;
constexpr int ID_PROGRESS_ENTRIES = 102;
constexpr int ID_PROGRESS_BYTES = 103;
constexpr int ID_PROGRESS_BAR = 104;
constexpr int ID_PROGRESS_RATE = 105;

// The dialog procedure: Cancel (or Escape, or Close) cancels the operation running.
LRESULT PROGRESS(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Opens the window over the frame with the figures of operationProgress as of now (the
// operation clock's reading); 0 when it cannot be made, and the operation runs on unwatched.
HWND openProgressWindow();
// Writes the figures again and repaints the bar.
void showProgress(HWND window, DWORD now);
