// Appending to a list window's tables: growth of the EntryTable and of the NamePool, the
// marker that finds the write position again after the pool moved, and the limits.
#include "base/entry_table.h"

#include <platform/memory.h>
#include <platform/memory_faults.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

class EntryAppendTest : public testing::Test {
  protected:
    void TearDown() override {
        endAppend(&append);
        // Both blocks end unlocked whatever happened: a locked block cannot be freed.
        EXPECT_EQ(LocalFree(table), 0);
        EXPECT_EQ(LocalFree(pool), 0);
    }

    static std::string nameOf(int i) {
        char name[24]; // room for any int
        std::snprintf(name, sizeof name, "F%07d.TXT", i);
        return name;
    }

    BOOL appendNumbered(int i) {
        DirEntry record{0x20, 1, static_cast<std::uint64_t>(i) << 33, 0, 0, 0};
        return appendEntry(&append, record, nameOf(i).c_str(), nullptr);
    }

    // Every record and its name, read back after the blocks were unlocked (and have moved).
    std::vector<std::pair<std::uint64_t, std::string>> readBack(DWORD count) {
        std::vector<std::pair<std::uint64_t, std::string>> entries;
        auto* records = static_cast<DirEntry*>(LocalLock(table));
        auto* names = static_cast<char*>(LocalLock(pool));
        for (DWORD i = 0; i < count; ++i) {
            DirEntry entry;
            std::memcpy(&entry, records + i, sizeof entry);
            std::uint64_t size = entry.size; // a packed field binds to no reference
            entries.emplace_back(size, names + entry.nameOffset);
        }
        LocalUnlock(table);
        LocalUnlock(pool);
        return entries;
    }

    HLOCAL table = LocalAlloc(LMEM_MOVEABLE, ENTRY_TABLE_STEP);
    HLOCAL pool = LocalAlloc(LMEM_MOVEABLE, NAME_POOL_SIZE);
    EntryAppend append{};
};

TEST_F(EntryAppendTest, TheTableGrowsByOneStepAtThe129thRecord) {
    ASSERT_TRUE(beginAppend(&append, table, pool));
    for (int i = 0; i < 128; ++i)
        ASSERT_TRUE(appendNumbered(i));
    EXPECT_EQ(append.tableCapacity, ENTRY_TABLE_STEP);
    ASSERT_TRUE(appendNumbered(128));
    EXPECT_EQ(append.tableCapacity, 2 * ENTRY_TABLE_STEP);
    EXPECT_EQ(LocalSize(table), 2 * ENTRY_TABLE_STEP);
    EXPECT_EQ(append.count, 129);
    endAppend(&append);

    auto entries = readBack(129);
    for (int i = 0; i < 129; ++i) {
        EXPECT_EQ(entries[i].first, static_cast<std::uint64_t>(i) << 33);
        EXPECT_EQ(entries[i].second, nameOf(i));
    }
}

TEST_F(EntryAppendTest, ThePoolGrowsBeforeANameWithItsReserveWouldNotFit) {
    ASSERT_TRUE(beginAppend(&append, table, pool));
    int i = 0;
    // Each name takes 13 bytes; a name goes in while 12 + written + 15 stays within the pool.
    for (; append.bytesWritten + 12 + 15 <= NAME_POOL_SIZE; ++i) {
        ASSERT_TRUE(appendNumbered(i));
        ASSERT_EQ(append.poolCapacity, NAME_POOL_SIZE);
    }
    DWORD writtenBefore = append.bytesWritten;
    ASSERT_TRUE(appendNumbered(i));
    EXPECT_EQ(append.poolCapacity, NAME_POOL_SIZE + NAME_POOL_STEP);

    // The write position was found again after the last name of before, whose end is a NUL
    // once more, and no marker is left among the names.
    EXPECT_EQ(namePoolWritePos - namePoolBase, static_cast<std::ptrdiff_t>(append.bytesWritten));
    EXPECT_EQ(namePoolBase[writtenBefore - 1], '\0');
    EXPECT_EQ(std::memchr(namePoolBase, NAME_POOL_MARKER, append.bytesWritten), nullptr);
    endAppend(&append);

    auto entries = readBack(append.count);
    for (int n = 0; n <= i; ++n)
        EXPECT_EQ(entries[n].second, nameOf(n)) << n;
}

TEST_F(EntryAppendTest, StoresTheSuffixInTheReserveAndCountsItsBytes) {
    ASSERT_TRUE(beginAppend(&append, table, pool));
    ASSERT_TRUE(appendEntry(&append, DirEntry{0x10, 1, 0, 0, 0, 0}, "..", "  (Parent Dir)"));
    ASSERT_TRUE(appendNumbered(1));
    EXPECT_EQ(append.bytesWritten, 17u + 13u);
    endAppend(&append);
    auto entries = readBack(2);
    EXPECT_EQ(entries[0].second, "..  (Parent Dir)");
    EXPECT_EQ(entries[1].second, nameOf(1));
}

TEST_F(EntryAppendTest, AFailedPoolGrowthAppendsNothingAndLeavesTheNamesWhole) {
    ASSERT_TRUE(beginAppend(&append, table, pool));
    int i = 0;
    for (; append.bytesWritten + 12 + 15 <= NAME_POOL_SIZE; ++i)
        ASSERT_TRUE(appendNumbered(i));
    failNthMemoryOperation(HeapKind::Local, MemoryOperation::Reallocate, 1);
    EXPECT_FALSE(appendNumbered(i));
    EXPECT_EQ(append.count, i);
    EXPECT_EQ(LocalSize(pool), NAME_POOL_SIZE);
    endAppend(&append);

    // The trash keeps its names across operations: the last one must still end where it did.
    auto entries = readBack(append.count);
    EXPECT_EQ(entries.back().second, nameOf(i - 1));
    auto* names = static_cast<char*>(LocalLock(pool));
    EXPECT_EQ(std::memchr(names, NAME_POOL_MARKER, NAME_POOL_SIZE), nullptr);
    LocalUnlock(pool);
}

TEST_F(EntryAppendTest, AFailedTableGrowthAppendsNothing) {
    ASSERT_TRUE(beginAppend(&append, table, pool));
    for (int i = 0; i < 128; ++i)
        ASSERT_TRUE(appendNumbered(i));
    failNthMemoryOperation(HeapKind::Local, MemoryOperation::Reallocate, 1);
    EXPECT_FALSE(appendNumbered(128));
    EXPECT_EQ(append.count, 128);
    EXPECT_EQ(LocalSize(table), ENTRY_TABLE_STEP);
}

TEST_F(EntryAppendTest, ALockThatFailsLeavesNothingLocked) {
    failNthMemoryOperation(HeapKind::Local, MemoryOperation::Lock, 1);
    EXPECT_FALSE(beginAppend(&append, table, pool));
    failNthMemoryOperation(HeapKind::Local, MemoryOperation::Lock, 2);
    EXPECT_FALSE(beginAppend(&append, table, pool));
    EXPECT_TRUE(beginAppend(&append, table, pool));
}

TEST_F(EntryAppendTest, TheCountPasses65535Entries) {
    constexpr int entries = 70000;
    ASSERT_TRUE(beginAppend(&append, table, pool));
    for (int i = 0; i < entries; ++i)
        ASSERT_TRUE(appendNumbered(i)) << i;
    EXPECT_EQ(append.count, static_cast<DWORD>(entries));
    endAppend(&append);

    auto entriesRead = readBack(append.count);
    ASSERT_EQ(entriesRead.size(), static_cast<std::size_t>(entries));
    for (int i : {0, 65534, 65535, 65536, entries - 1}) {
        const auto& [size, name] = entriesRead[static_cast<std::size_t>(i)];
        EXPECT_EQ(size, static_cast<std::uint64_t>(i) << 33);
        EXPECT_EQ(name, nameOf(i));
    }
}

} // namespace
