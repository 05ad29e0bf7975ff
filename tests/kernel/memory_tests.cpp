/*
 * Exercises memory that is reached through handles, for the local and the global heap: the handle
 * stays the same while the block behind it may get a new address at a fresh lock. Blocks are
 * filled with bytes computed from their index alone, so contents can be checked after a move or
 * growth without a saved copy. Refused calls show as 0 or null, or as the handle itself when a
 * free fails. Later tests set budgets and planned failures, which outlive single calls until
 * resetMemoryFaults clears them.
 */
#include <platform/memory.h>
#include <platform/memory_faults.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The bytes run 1, 8, 15 and so on, modulo 256. As 7 is odd, they repeat only after 256 bytes, so
// a copy shifted by less than that does not match, nor does a cleared block.
std::vector<unsigned char> pattern(std::size_t length) {
    std::vector<unsigned char> bytes(length);
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 1);
    return bytes;
}

// A local block filled with a known pattern over its whole actual size.
HLOCAL patternedBlock(UINT flags, UINT bytes) {
    HLOCAL block = LocalAlloc(flags, bytes);
    auto* data = static_cast<unsigned char*>(LocalLock(block));
    // The actual size can exceed the size asked for, as 100 becomes 112, and the tests compare the
    // whole of it.
    std::vector<unsigned char> expected = pattern(LocalSize(block));
    std::memcpy(data, expected.data(), expected.size());
    LocalUnlock(block);
    return block;
}

bool holdsPattern(const void* data, std::size_t length) {
    std::vector<unsigned char> expected = pattern(length);
    return std::memcmp(data, expected.data(), length) == 0;
}

TEST(LocalMemory, ReallocatedBlockMovesAndKeepsItsContents) {
    HLOCAL block = patternedBlock(LMEM_MOVEABLE, 100);
    UINT oldSize = LocalSize(block);
    // This address is kept only for comparing; after the unlock it must not be read or written
    // through.
    void* before = LocalLock(block);
    LocalUnlock(block);

    ASSERT_EQ(LocalReAlloc(block, 5000, LMEM_MOVEABLE), block);
    void* after = LocalLock(block);
    EXPECT_NE(after, before);
    EXPECT_TRUE(holdsPattern(after, oldSize));
    EXPECT_GE(LocalSize(block), 5000u);
    LocalUnlock(block);
    EXPECT_EQ(LocalFree(block), 0);
}

TEST(LocalMemory, MoveableBlockMovesOnEveryNewLockButNotWhileLocked) {
    HLOCAL block = patternedBlock(LMEM_MOVEABLE, 64);
    void* first = LocalLock(block);
    EXPECT_EQ(LocalLock(block), first); // a nested lock keeps the address
    // Two locks need two unlocks. Until the second one the block is still locked, and the next
    // LocalLock would return the same address.
    LocalUnlock(block);
    LocalUnlock(block);
    void* second = LocalLock(block);
    EXPECT_NE(second, first);
    EXPECT_TRUE(holdsPattern(second, 64));
    LocalUnlock(block);
    LocalFree(block);
}

TEST(LocalMemory, FixedBlockNeverMoves) {
    HLOCAL block = patternedBlock(LMEM_FIXED, 64);
    void* first = LocalLock(block);
    LocalUnlock(block);
    EXPECT_EQ(LocalLock(block), first);
    LocalUnlock(block);
    // Growing it needs leave to move; shrinking happens in place.
    EXPECT_EQ(LocalReAlloc(block, 4096, 0), 0);
    EXPECT_EQ(LocalReAlloc(block, 16, 0), block);
    EXPECT_EQ(LocalLock(block), first);
    LocalUnlock(block);
    ASSERT_EQ(LocalReAlloc(block, 4096, LMEM_MOVEABLE), block);
    void* moved = LocalLock(block);
    EXPECT_NE(moved, first);
    // Only the 16 bytes left by the shrinking are known; the rest of the grown block was not asked
    // to be cleared.
    EXPECT_TRUE(holdsPattern(moved, 16));
    LocalUnlock(block);
    LocalFree(block);
}

// A block past 64 KB has pages of its own: grown in many small steps, from the C++ heap into
// pages and on, it keeps every byte, moves on every new lock and takes the bytes gained
// cleared when asked.
TEST(LocalMemory, ALargeBlockGrowsInSmallStepsAndKeepsItsContents) {
    // A multiple of 16, so rounding adds nothing and each pass gains exactly 1792 bytes. The loop
    // fills 224 such steps, 401408 bytes, before it stops.
    constexpr UINT step = 1792;
    HLOCAL block = LocalAlloc(LMEM_MOVEABLE, step);
    UINT filled = 0;
    void* previous = nullptr;
    while (filled < 400000) {
        auto* bytes = static_cast<unsigned char*>(LocalLock(block));
        ASSERT_NE(bytes, nullptr);
        EXPECT_NE(bytes, previous);
        previous = bytes;
        const UINT size = LocalSize(block);
        // Only the newly gained bytes are written. The older ones keep what earlier passes stored,
        // so the check after the loop covers every move made on the way.
        for (UINT i = filled; i < size; ++i)
            bytes[i] = static_cast<unsigned char>(i * 7 + 1);
        filled = size;
        LocalUnlock(block);
        ASSERT_EQ(LocalReAlloc(block, size + step, LMEM_MOVEABLE), block);
    }
    EXPECT_TRUE(holdsPattern(LocalLock(block), filled));
    LocalUnlock(block);
    // The last pass grew the block once more after filling it, so this is 403200, one step past
    // filled. Those 1792 bytes were never written, which is why the pattern is checked up to
    // filled but the zeros from here on.
    const UINT before = LocalSize(block);
    ASSERT_EQ(LocalReAlloc(block, before + 100000, LMEM_MOVEABLE | LMEM_ZEROINIT), block);
    const auto* grown = static_cast<const unsigned char*>(LocalLock(block));
    EXPECT_TRUE(holdsPattern(grown, filled));
    EXPECT_EQ(std::count(grown + before, grown + before + 100000, 0), 100000);
    LocalUnlock(block);
    // And back below 64 KB, into the C++ heap again.
    ASSERT_EQ(LocalReAlloc(block, 1000, LMEM_MOVEABLE), block);
    EXPECT_TRUE(holdsPattern(LocalLock(block), 1000));
    LocalUnlock(block);
    EXPECT_EQ(LocalFree(block), 0);
}

// Even a request for 0 bytes gives a real block of 16. Exact multiples stay as they are, while
// 1793 goes up to 113 * 16 = 1808.
TEST(LocalMemory, SizeIsRoundedUpToSixteen) {
    const std::pair<UINT, UINT> cases[] = {{0, 16},      {1, 16},      {16, 16},    {17, 32},
                                           {1664, 1664}, {1792, 1792}, {1793, 1808}};
    for (auto [asked, actual] : cases) {
        HLOCAL block = LocalAlloc(LMEM_MOVEABLE, asked);
        EXPECT_EQ(LocalSize(block), actual) << "asked " << asked;
        LocalFree(block);
    }
}

TEST(LocalMemory, ZeroInitClearsTheWholeBlockAndTheGrownPart) {
    // LHND combines moveable with zero-initialised. The 40 bytes become 48, and the rounding bytes
    // must be cleared too.
    HLOCAL block = LocalAlloc(LHND, 40);
    auto* data = static_cast<unsigned char*>(LocalLock(block));
    EXPECT_EQ(std::vector<unsigned char>(data, data + LocalSize(block)),
              std::vector<unsigned char>(LocalSize(block), 0));
    // Nonzero bytes up to the very end show both that byte 47 survives the growth and that
    // clearing starts at byte 48, not earlier.
    std::memset(data, 0xAB, LocalSize(block));
    UINT oldSize = LocalSize(block);
    LocalUnlock(block);

    LocalReAlloc(block, 200, LMEM_MOVEABLE | LMEM_ZEROINIT);
    data = static_cast<unsigned char*>(LocalLock(block));
    EXPECT_EQ(data[oldSize - 1], 0xAB);
    EXPECT_EQ(std::vector<unsigned char>(data + oldSize, data + LocalSize(block)),
              std::vector<unsigned char>(LocalSize(block) - oldSize, 0));
    LocalUnlock(block);
    LocalFree(block);
}

TEST(LocalMemory, LocksNestAndALockedBlockNeitherGrowsNorFrees) {
    HLOCAL block = patternedBlock(LMEM_MOVEABLE, 32);
    LocalLock(block);
    LocalLock(block);
    // Both refused calls must leave the lock count at two, or the unlock results below would come
    // out differently.
    EXPECT_EQ(LocalReAlloc(block, 4096, LMEM_MOVEABLE), 0);
    EXPECT_EQ(LocalFree(block), block);
    EXPECT_TRUE(LocalUnlock(block));  // still locked once
    EXPECT_FALSE(LocalUnlock(block)); // now unlocked
    EXPECT_FALSE(LocalUnlock(block)); // nothing left to unlock
    EXPECT_EQ(LocalReAlloc(block, 4096, LMEM_MOVEABLE), block);
    EXPECT_EQ(LocalFree(block), 0);
}

TEST(MemoryHandles, StaleAndForeignHandlesFailWithoutHarm) {
    HLOCAL freed = LocalAlloc(LMEM_MOVEABLE, 10);
    LocalFree(freed);
    HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE, 10);
    // Null, a freed handle, a live handle of the other heap and two arbitrary numbers.
    const HLOCAL stale[] = {0, freed, global, 0x7FFF, 0xFFFF};
    for (HLOCAL handle : stale) {
        EXPECT_EQ(LocalLock(handle), nullptr) << handle;
        EXPECT_FALSE(LocalUnlock(handle));
        EXPECT_EQ(LocalSize(handle), 0u);
        EXPECT_EQ(LocalReAlloc(handle, 100, LMEM_MOVEABLE), 0);
        // A failed free returns its argument. For the null handle that is 0, the same value as
        // success.
        EXPECT_EQ(LocalFree(handle), handle);
    }
    EXPECT_EQ(GlobalLock(freed), nullptr);
    // The local calls above did not touch the global block, so its own free still succeeds once.
    EXPECT_EQ(GlobalFree(global), 0);
    EXPECT_EQ(GlobalLock(global), nullptr);
    EXPECT_EQ(GlobalFree(global), global);
}

// If the number were reused at once, a stale handle would silently reach the new block instead of
// failing.
TEST(MemoryHandles, AFreedHandleIsNotGivenOutAgainAtOnce) {
    HLOCAL first = LocalAlloc(LMEM_MOVEABLE, 10);
    LocalFree(first);
    HLOCAL second = LocalAlloc(LMEM_MOVEABLE, 10);
    EXPECT_NE(second, first);
    EXPECT_EQ(LocalLock(first), nullptr);
    LocalFree(second);
}

TEST(MemoryHandles, BlocksInUseCountsWhatIsNotFreed) {
    // Counts are compared with a starting value, so blocks that are already in use do not matter.
    std::size_t local = memoryBlocksInUse(HeapKind::Local);
    std::size_t global = memoryBlocksInUse(HeapKind::Global);
    HLOCAL a = LocalAlloc(LMEM_MOVEABLE, 10);
    HGLOBAL b = GlobalAlloc(GMEM_MOVEABLE, 10);
    EXPECT_EQ(memoryBlocksInUse(HeapKind::Local), local + 1);
    EXPECT_EQ(memoryBlocksInUse(HeapKind::Global), global + 1);
    LocalFree(a);
    GlobalFree(b);
    EXPECT_EQ(memoryBlocksInUse(HeapKind::Local), local);
    EXPECT_EQ(memoryBlocksInUse(HeapKind::Global), global);
}

TEST(MemoryLimits, NoSixtyFourKilobyteLimitButAbsurdSizesFail) {
    HLOCAL big = LocalAlloc(LMEM_MOVEABLE, 300000);
    ASSERT_NE(big, 0);
    EXPECT_EQ(LocalSize(big), 300000u);
    EXPECT_EQ(LocalReAlloc(big, 0xFFFFFFFFu, LMEM_MOVEABLE), 0);
    EXPECT_EQ(LocalSize(big), 300000u);
    LocalFree(big);
    // Rounding up in 32 bits would wrap here: 0xFFFFFFF8 + 15 is 7, which rounds down to 0. Such a
    // request must fail rather than yield a tiny block.
    EXPECT_EQ(LocalAlloc(LMEM_MOVEABLE, 0xFFFFFFF8u), 0);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 0xFFFFFFFFu), 0);
    EXPECT_GE(GlobalCompact(0), 32767u);
}

TEST(MemoryLimits, BudgetStopsAllocationAndGrowthAndShowsInGlobalCompact) {
    setHeapBudget(HeapKind::Local, 4096);
    HLOCAL block = patternedBlock(LMEM_MOVEABLE, 4000);
    ASSERT_NE(block, 0);
    // 4000 of the 4096 bytes are taken, so 96 remain and the rounded 208 do not fit. Growing to
    // 5000 would pass the budget as well, and the refusal must leave size and contents alone.
    EXPECT_EQ(LocalAlloc(LMEM_MOVEABLE, 200), 0);
    EXPECT_EQ(LocalReAlloc(block, 5000, LMEM_MOVEABLE), 0);
    EXPECT_EQ(LocalSize(block), 4000u);
    EXPECT_TRUE(holdsPattern(LocalLock(block), 4000));
    LocalUnlock(block);
    LocalFree(block);

    setHeapBudget(HeapKind::Global, 10000);
    HGLOBAL used = GlobalAlloc(GMEM_MOVEABLE, 3000);
    EXPECT_EQ(GlobalCompact(0), 6992u); // 10000 less the 3008 bytes in use
    // Rounded to 7104, this is more than the 6992 bytes left.
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 7100), 0);
    GlobalFree(used);
}

TEST(MemoryFaults, GlobalCompactReportsTheFigureSet) {
    setGlobalCompactResult(1234);
    EXPECT_EQ(GlobalCompact(32767), 1234u);
    resetMemoryFaults();
    EXPECT_NE(GlobalCompact(32767), 1234u);
}

// One row of the parameterised test: the heap and operation to make fail, and a function that
// performs that operation exactly once per call, so that calls and counted operations stay in
// step.
struct InjectedFailure {
    const char* name;
    HeapKind heap;
    MemoryOperation operation;
    // Runs the operation once on a block of the heap; true when it succeeded.
    bool (*attempt)(HANDLE block);
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const InjectedFailure& failure, std::ostream* out) {
    *out << failure.name;
}

// The block passed in is not needed. Freeing 0 after a failed allocation does nothing, and the
// later comparison uses only the handle's number.
bool tryLocalAlloc(HANDLE) {
    HLOCAL block = LocalAlloc(LMEM_MOVEABLE, 16);
    LocalFree(block);
    return block != 0;
}
bool tryLocalReAlloc(HANDLE block) {
    // Adding a full 16 bytes makes the rounded size really change on each success.
    UINT size = LocalSize(block);
    bool grown = LocalReAlloc(block, size + 16, LMEM_MOVEABLE) == block;
    // A failed reallocation leaves the block as it was.
    if (!grown) {
        EXPECT_EQ(LocalSize(block), size);
    }
    return grown;
}
bool tryLocalLock(HANDLE block) {
    void* data = LocalLock(block);
    // The lock is released at once, so each attempt starts from an unlocked block; a failed lock
    // leaves nothing to release.
    if (data != nullptr) LocalUnlock(block);
    return data != nullptr;
}
bool tryGlobalAlloc(HANDLE) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
    GlobalFree(block);
    return block != 0;
}
bool tryGlobalLock(HANDLE block) {
    void* data = GlobalLock(block);
    if (data != nullptr) GlobalUnlock(block);
    return data != nullptr;
}

class MemoryFaultInjection : public testing::TestWithParam<InjectedFailure> {};

TEST_P(MemoryFaultInjection, OnlyTheNthCallFails) {
    const InjectedFailure& failure = GetParam();
    // Allocated before the failure is armed, otherwise this call would count as the first of the
    // three in the allocation cases.
    HANDLE block = failure.heap == HeapKind::Local ? LocalAlloc(LMEM_MOVEABLE, 32)
                                                   : GlobalAlloc(GMEM_MOVEABLE, 32);
    failNthMemoryOperation(failure.heap, failure.operation, 3);
    std::vector<bool> results;
    for (int call = 1; call <= 5; ++call)
        results.push_back(failure.attempt(block));
    // The third call fails and the fourth works again: a planned failure strikes once and is then
    // used up.
    EXPECT_EQ(results, (std::vector<bool>{true, true, false, true, true}));
    if (failure.heap == HeapKind::Local) {
        LocalFree(block);
    } else {
        GlobalFree(block);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachOperation, MemoryFaultInjection,
    testing::Values(
        InjectedFailure{"LocalAlloc", HeapKind::Local, MemoryOperation::Allocate, tryLocalAlloc},
        InjectedFailure{"LocalReAlloc", HeapKind::Local, MemoryOperation::Reallocate,
                        tryLocalReAlloc},
        InjectedFailure{"LocalLock", HeapKind::Local, MemoryOperation::Lock, tryLocalLock},
        InjectedFailure{"GlobalAlloc", HeapKind::Global, MemoryOperation::Allocate, tryGlobalAlloc},
        InjectedFailure{"GlobalLock", HeapKind::Global, MemoryOperation::Lock, tryGlobalLock}),
    [](const testing::TestParamInfo<InjectedFailure>& info) { return info.param.name; });

// Planned failures belong to one heap and one operation. The lock failure and the zero budget are
// set but not yet met when the reset comes, so the lock and the allocation after it succeed only
// if both were really removed.
TEST(MemoryFaults, FaultsAreCountedPerHeapAndResetTakesThemBack) {
    failNthMemoryOperation(HeapKind::Global, MemoryOperation::Allocate, 1);
    HLOCAL local = LocalAlloc(LMEM_MOVEABLE, 16);
    EXPECT_NE(local, 0); // the local heap is not touched
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 16), 0);
    failNthMemoryOperation(HeapKind::Local, MemoryOperation::Lock, 1);
    setHeapBudget(HeapKind::Local, 0);
    resetMemoryFaults();
    EXPECT_NE(LocalLock(local), nullptr);
    LocalUnlock(local);
    HLOCAL another = LocalAlloc(LMEM_MOVEABLE, 16);
    EXPECT_NE(another, 0);
    LocalFree(another);
    LocalFree(local);
}

#if defined(__SANITIZE_ADDRESS__)
// The point of moving blocks: a pointer kept across an unlock is caught.
TEST(MemoryMovesDeathTest, PointerKeptAcrossAnUnlockIsCaught) {
    // This style starts the test program anew for the dying statement instead of only forking,
    // which is more dependable when threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The second lock moves the block, so the write goes to the old address, which
    // AddressSanitizer reports as freed. The volatile pointer keeps the compiler from dropping a
    // write whose result nobody reads.
    EXPECT_DEATH(
        {
            HLOCAL block = LocalAlloc(LMEM_MOVEABLE, 64);
            auto* kept = static_cast<volatile char*>(LocalLock(block));
            LocalUnlock(block);
            LocalLock(block);
            kept[0] = 'x';
        },
        "heap-use-after-free");
}
#endif

// A large block's pages move away on a new lock: the address kept is no longer mapped.
TEST(MemoryMovesDeathTest, PointerKeptAcrossAnUnlockOfALargeBlockIsCaught) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 1 << 20 is 1 MB, well past the 64 KB from which blocks have their own pages. The stale write
    // then faults by itself, so this test needs no sanitizer and stands outside the condition
    // above.
    EXPECT_DEATH(
        {
            HLOCAL block = LocalAlloc(LMEM_MOVEABLE, 1 << 20);
            auto* kept = static_cast<volatile char*>(LocalLock(block));
            LocalUnlock(block);
            LocalLock(block);
            kept[0] = 'x';
        },
        "");
}

} // namespace
