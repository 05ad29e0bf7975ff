// One long operation on the disk (a drop, the emptying of the trash, a disposal) while it runs:
// how far it is, the user's Cancel, and the program kept alive meanwhile. The file engine
// reports each entry it takes up and asks operationGoesOn between pieces of work; the caller
// that started the operation watches it through the progress window (progress_window.h).
//
// The work stays on the thread of the message loop. While an operation runs, the frame and
// everything in it are disabled, as under a modal dialog, so nothing the user does can change
// what the operation works on; between pieces of work the operation lets paint and input
// messages through, and after about half a second the progress window shows.
#pragma once

#include <platform/types.h>

#include <cstdint>
#include <functional>

enum class OperationKind : std::int16_t { Copy, Move, Delete };

// What the walk before the operation counted: its entries (every file and directory, the
// dropped ones included) and their bytes. All zero when no walk was made: a move within one
// drive only renames.
struct OperationPlan {
    std::uint64_t entries;
    std::uint64_t bytes;
};

// What the engine does with the entry it takes up.
enum class ProgressStep : std::int16_t { Transfer, Delete };

// Room for a tree walk's deepest path: a listed directory's path, a backslash and a name.
constexpr UINT PROGRESS_PATH_SIZE = 260 + 14;

struct OperationProgress {
    bool running;
    OperationKind kind;
    OperationPlan plan;
    // Entries taken up so far, the one at hand included, of the kind the operation counts (a
    // move's deletion of its source counts none), and the bytes of file contents written.
    std::uint64_t entriesDone;
    std::uint64_t bytesDone;
    ProgressStep step;
    char entry[PROGRESS_PATH_SIZE]; // the entry at hand: its full OEM path
    DWORD startedAt;                // on the operation clock
    bool cancelled;                 // the user pressed Cancel (or Escape), or the session ends
    HWND window;                    // the progress window once it shows, else 0
};

// The operation running now, or else the last one with its final figures. Written by the
// functions below alone.
extern OperationProgress operationProgress;

// --- For the operations' callers -----------------------------------------------------------------

// Starts watching an operation of that kind with the totals of its walk. Operations do not nest:
// one begun while another runs is watched as part of that one.
void beginLongOperation(OperationKind kind, OperationPlan plan);
// Ends it: the progress window goes, the frame is enabled again and the focus given back.
// A close of the frame agreed to meanwhile follows now.
void endLongOperation();
bool longOperationRunning();
// The work of that kind as the questions name it: "copy", "move" or "deletion".
LPCSTR operationWorkName(OperationKind kind);

// The frame's close (or the session's end) while an operation runs asks whether to cancel it.
// TRUE: the user agreed, and the operation stops at its next safe point.
BOOL askToCancelLongOperation();
// The frame closes once the cancelled operation has ended.
void closeFrameAfterOperation();

// --- For the file engine -----------------------------------------------------------------------

// The engine takes up an entry (path: full OEM path).
void noteEntryAtHand(ProgressStep step, LPCSTR path);

// Between pieces of work (each file, and each piece of a large one): adds the bytes written
// since the last call, lets waiting messages through when it is time, and shows or updates the
// progress window. false once the operation is to stop: the caller stops at once, leaving
// nothing half-written. Always true while no operation runs, or while a CancelHold stands.
bool operationGoesOn(std::uint64_t bytesWritten = 0);

// Work that must run to its end once begun, such as putting back what a failed move renamed
// away or removing a copy that will not be used: while one stands, operationGoesOn answers
// true, and a Cancel waits for the next check after it.
class CancelHold {
  public:
    CancelHold();
    ~CancelHold();
    CancelHold(const CancelHold&) = delete;
    CancelHold& operator=(const CancelHold&) = delete;
};

// The clock the operation measures its half second, its updates and its rate on: GetTickCount,
// unless a test sets its own (an empty function gives GetTickCount back).
void setOperationClock(std::function<DWORD()> clock);
DWORD operationClock();
