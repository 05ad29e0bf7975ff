#include <platform/memory_faults.h>

#include "kernel/memory_heap.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

constexpr std::size_t noBudget = std::numeric_limits<std::size_t>::max();

std::size_t indexOf(MemoryOperation operation) {
    return static_cast<std::size_t>(operation);
}

MemoryOperation operationOf(kernel::HeapFaults::Call call) {
    switch (call) {
    case kernel::HeapFaults::Call::Allocate:
        return MemoryOperation::Allocate;
    case kernel::HeapFaults::Call::Reallocate:
        return MemoryOperation::Reallocate;
    case kernel::HeapFaults::Call::Lock:
        break;
    }
    return MemoryOperation::Lock;
}

// The faults a test set on one heap.
class InjectedFaults : public kernel::HeapFaults {
  public:
    bool fails(Call call) override {
        int& countdown = countdowns_[indexOf(operationOf(call))];
        if (countdown == 0) return false;
        return --countdown == 0;
    }
    std::size_t budget() const override { return budget_; }
    std::optional<std::size_t> largestFreeBlock() const override { return largestFreeBlock_; }
    bool movesOnLock() const override { return movesOnLock_; }

    void failNth(MemoryOperation operation, int n) {
        countdowns_[indexOf(operation)] = std::max(n, 0);
    }
    void setBudget(std::size_t bytes) { budget_ = bytes; }
    void setLargestFreeBlock(std::size_t bytes) { largestFreeBlock_ = bytes; }
    void setMovesOnLock(bool on) { movesOnLock_ = on; }
    // Move-on-lock stays: it is the suites' checking mode, not a fault.
    void clear() {
        countdowns_ = {};
        budget_ = noBudget;
        largestFreeBlock_.reset();
    }

  private:
    // Calls left until the injected failure of each operation; 0 is none.
    std::array<int, 3> countdowns_{};
    std::size_t budget_ = noBudget;
    std::optional<std::size_t> largestFreeBlock_;
    bool movesOnLock_ = false;
};

// The heaps take their faults at the first call here. The faults are never destroyed: the
// heaps may still be used while the process exits.
InjectedFaults& faultsOf(HeapKind heap) {
    static InjectedFaults& local = *new InjectedFaults;
    static InjectedFaults& global = *new InjectedFaults;
    static const bool installed =
        (kernel::localHeap().setFaults(&local), kernel::globalHeap().setFaults(&global), true);
    (void)installed;
    return heap == HeapKind::Local ? local : global;
}

} // namespace

void failNthMemoryOperation(HeapKind heap, MemoryOperation operation, int n) {
    faultsOf(heap).failNth(operation, n);
}

void setHeapBudget(HeapKind heap, std::size_t bytes) {
    faultsOf(heap).setBudget(bytes);
}

void setGlobalCompactResult(DWORD largestFreeBlock) {
    faultsOf(HeapKind::Global).setLargestFreeBlock(largestFreeBlock);
}

void resetMemoryFaults() {
    faultsOf(HeapKind::Local).clear();
    faultsOf(HeapKind::Global).clear();
}

void setMoveOnLock(bool on) {
    faultsOf(HeapKind::Local).setMovesOnLock(on);
    faultsOf(HeapKind::Global).setMovesOnLock(on);
}

std::size_t memoryBlocksInUse(HeapKind heap) {
    return (heap == HeapKind::Local ? kernel::localHeap() : kernel::globalHeap()).blocksInUse();
}
