#include "user/controls/listbox_item_data.h"

#include <algorithm>

DWORD ListItemData::at(std::size_t index) const {
    auto after =
        std::upper_bound(runs_.begin(), runs_.end(), index,
                         [](std::size_t wanted, const Run& run) { return wanted < run.start; });
    return std::prev(after)->value;
}

std::size_t ListItemData::boundaryAt(std::size_t index) {
    if (index == size_) return runs_.size();
    auto after =
        std::upper_bound(runs_.begin(), runs_.end(), index,
                         [](std::size_t wanted, const Run& run) { return wanted < run.start; });
    auto holding = static_cast<std::size_t>(after - runs_.begin()) - 1;
    if (runs_[holding].start == index) return holding;
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(holding) + 1,
                 Run{index, runs_[holding].value});
    return holding + 1;
}

void ListItemData::shiftStarts(std::size_t fromRun, std::ptrdiff_t by) {
    for (std::size_t run = fromRun; run < runs_.size(); ++run)
        runs_[run].start =
            static_cast<std::size_t>(static_cast<std::ptrdiff_t>(runs_[run].start) + by);
}

void ListItemData::joinAround(std::size_t run) {
    if (run + 1 < runs_.size() && runs_[run + 1].value == runs_[run].value) {
        runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(run) + 1);
    }
    if (run > 0 && run < runs_.size() && runs_[run - 1].value == runs_[run].value) {
        runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(run));
    }
}

void ListItemData::insert(std::size_t index, DWORD value) {
    std::size_t run = boundaryAt(index);
    shiftStarts(run, 1);
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(run), Run{index, value});
    ++size_;
    joinAround(run);
}

void ListItemData::erase(std::size_t index) {
    std::size_t run = boundaryAt(index);
    boundaryAt(index + 1);
    runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(run));
    --size_;
    shiftStarts(run, -1);
    if (run < runs_.size()) joinAround(run);
}

void ListItemData::set(std::size_t index, DWORD value) {
    std::size_t run = boundaryAt(index);
    boundaryAt(index + 1);
    runs_[run].value = value;
    joinAround(run);
}

void ListItemData::clear() {
    std::vector<Run>().swap(runs_);
    size_ = 0;
}
