#include "TestSupport.h"

#include "StillWorking.h"

#include <gtest/gtest.h>

#include <thread>

// A listener paints windows: work on another thread must not call the GUI thread's.
TEST(StillWorking, CallsTheListenerOfTheCallingThreadOnly)
{
    int calls = 0;
    const auto before = platform::setStillWorkingListener([&calls] { ++calls; });
    std::thread([] { platform::stillWorking(); }).join();
    EXPECT_EQ(calls, 0);
    platform::stillWorking();
    EXPECT_EQ(calls, 1);
    platform::setStillWorkingListener(before);
}
