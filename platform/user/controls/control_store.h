// The per-window records of a control class, made when a control is created and dropped with
// it (WM_NCDESTROY). A record keeps its address for its whole life, but a control must look
// it up again after anything that can run the parent's code: the parent may destroy it.
#pragma once

#include <platform/types.h>

#include <memory>
#include <unordered_map>

template <class Record> class ControlStore {
  public:
    Record& create(HWND hwnd) {
        auto& record = records_[hwnd];
        record = std::make_unique<Record>();
        return *record;
    }
    // nullptr once the control is gone.
    Record* find(HWND hwnd) {
        const auto found = records_.find(hwnd);
        return found != records_.end() ? found->second.get() : nullptr;
    }
    void destroy(HWND hwnd) { records_.erase(hwnd); }

  private:
    std::unordered_map<HWND, std::unique_ptr<Record>> records_;
};
