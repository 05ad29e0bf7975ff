#include "user/user_test_support.h"

#include <csignal>

namespace {

class HostSignalTest : public WindowTest {};

TEST_F(HostSignalTest, ACaughtSignalEndsTheWaitWithOneNullMessageAndIsTakenOnce) {
    ASSERT_TRUE(WatchHostSignal(SIGUSR1));
    std::raise(SIGUSR1);

    MSG msg{};
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_NULL));
    EXPECT_EQ(msg.hwnd, 0);
    EXPECT_EQ(TakeHostSignal(), SIGUSR1);
    EXPECT_EQ(TakeHostSignal(), 0);

    MSG none{};
    EXPECT_FALSE(PeekMessage(&none, 0, 0, 0, PM_REMOVE)) << "the wake is owed once";
}

} // namespace
