// The main() of every test suite. Every suite runs with blocks that move on every lock,
// with no memory fault left over from an earlier test, and with a Windows directory of its
// own, so no test reads or writes the user's profiles.
#include "common/windows_directory_fixture.h"

#include <platform/memory_faults.h>

#include <gtest/gtest.h>

namespace {

class MemoryFaultReset : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { resetMemoryFaults(); }
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    setMoveOnLock(true);
    testing::UnitTest::GetInstance()->listeners().Append(new MemoryFaultReset);
    testing_support::ScopedWindowsDirectory windowsDirectory;
    return RUN_ALL_TESTS();
}
