// The host window: its close request becomes WM_CLOSE to the program's frame, and the frame
// follows its size.
#pragma once

// Posts WM_CLOSE to the frame, or, while a modal loop runs, when the last one ends: a drop's
// question must be answered before the program may close.
void requestHostClose();
// Called when the last modal loop has ended.
void deliverDeferredClose();
// The screen has a new size: frames fill it again and everything is painted again.
void followHostSize();
// Forgets a deferred close (tests start again from nothing).
void resetHostWindow();
