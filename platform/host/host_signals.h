// The queue's side of WatchHostSignal: whether a caught signal still owes a WM_NULL.
#pragma once

// True once after each caught signal.
bool takeSignalWake();
