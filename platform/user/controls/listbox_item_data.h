// The data of a list box's items, kept as runs of equal values: every item of a directory
// window's list holds the window's handle, so a list of a million items keeps one run.
// Reading an item is a binary search over the runs; a change costs the runs after it, as a
// vector's insertion costs the items after it.
#pragma once

#include <platform/types.h>

#include <cstddef>
#include <vector>

class ListItemData {
  public:
    std::size_t size() const { return size_; }
    DWORD at(std::size_t index) const;
    void insert(std::size_t index, DWORD value);
    void erase(std::size_t index);
    void set(std::size_t index, DWORD value);
    void clear();

  private:
    struct Run {
        std::size_t start;
        DWORD value;
    };

    // The run that begins at index, made by splitting the run that holds it; runs_.size()
    // for the end.
    std::size_t boundaryAt(std::size_t index);
    void shiftStarts(std::size_t fromRun, std::ptrdiff_t by);
    // Joins the run with its neighbours where they hold its value.
    void joinAround(std::size_t run);

    std::vector<Run> runs_; // starts ascending from 0, neighbours of unequal values
    std::size_t size_ = 0;
};
