/*
 * Runs nested message loops. The constructor disables windows, run takes messages until end sets a
 * flag, and the destructor enables the windows again, so they stay disabled between run's return
 * and the object's end. A shared depth counts the running loops; when it falls to 0, a postponed
 * close of the host window is delivered.
 */
#include "user/input/modal_loop.h"

#include "user/windows/host_window.h"
#include "user/windows/message_queue.h"
#include "user/windows/window_table.h"
#include "user/windows/window_tree.h"

namespace {

int& depth() {
    static int running = 0;
    return running;
}

// Counts a running loop for as long as it lives, however the loop is left.
class DepthGuard {
  public:
    explicit DepthGuard(bool& running) : running_(running) {
        running_ = true;
        ++depth();
    }
    ~DepthGuard() {
        running_ = false;
        if (--depth() == 0) deliverDeferredClose();
    }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

  private:
    bool& running_;
};

} // namespace

ModalLoop::ModalLoop(std::optional<ModalBoxInfo> box, HWND owner, bool systemModal,
                     int cancelResult)
    : box_(std::move(box)), result_(cancelResult) {
    disableWindows(owner, systemModal);
}

ModalLoop::~ModalLoop() {
    for (auto it = disabled_.rbegin(); it != disabled_.rend(); ++it)
        EnableWindow(*it, TRUE);
}

void ModalLoop::disableWindows(HWND owner, bool systemModal) {
    std::vector<HWND> keptFromUser;
    if (systemModal) {
        const HWND boxWindow = box_ ? box_->window : 0;
        for (HWND hwnd : desktopWindow().children) {
            if (hwnd != boxWindow) keptFromUser.push_back(hwnd);
        }
    } else if (owner != 0 && owner != desktopWindow().handle) {
        keptFromUser.push_back(topLevelOf(owner));
    }
    for (HWND hwnd : keptFromUser) {
        // Windows already disabled are not recorded, so a nested loop does not enable what an
        // outer one still keeps disabled.
        if (IsWindowEnabled(hwnd)) {
            EnableWindow(hwnd, FALSE);
            disabled_.push_back(hwnd);
        }
    }
}

int ModalLoop::run(const std::function<bool(MSG&)>& filter) {
    if (running_) return result_;
    DepthGuard guard(running_);
    // Reset before the driver is asked, as its answer may already call end; the loop below then
    // takes no message.
    ended_ = false;
    if (box_ && onHeadlessScreen() && !driverAnswersModalBox(*box_)) return result_;
    while (!ended_ && takeOneMessage(filter)) {
    }
    return result_;
}

void ModalLoop::end(int result) {
    // The message in hand is still finished; run looks at the flag before taking the next one.
    result_ = result;
    ended_ = true;
}

// false when the loop must stop: WM_QUIT (left for the outer loop) or no input can come.
bool ModalLoop::takeOneMessage(const std::function<bool(MSG&)>& filter) {
    MSG msg;
    if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (waitForInput()) return true;
        if (box_) reportStuck("A modal box was not answered: " + box_->name);
        return false;
    }
    if (msg.message == WM_QUIT) {
        // Posted again with its exit code, so each enclosing loop sees it in turn and stops too.
        PostQuitMessage(static_cast<int>(msg.wParam));
        return false;
    }
    if (filter && filter(msg)) return true;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    return true;
}

int modalLoopDepth() {
    return depth();
}
