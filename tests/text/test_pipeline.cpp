/*
 * Checks that platform::pipeline hands items from a producer on another thread to a consumer, in
 * order and with a bounded number waiting, and that a failure on either side reaches the caller.
 * Counts that both threads touch are atomic. The plain variables have one writer each and are read
 * by the test only after pipeline has returned or thrown, so it must be done with the producer by
 * then.
 */
#include "TestSupport.h"

#include "Pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <new>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(Pipeline, HandsItemsOverInOrderFromAnotherThreadWithFewWaiting)
{
    constexpr int Depth = 3;
    std::vector<int> taken;
    std::atomic<int> tried = 0; // gives begun
    std::atomic<int> given = 0; // gives returned
    std::atomic<int> consumed = 0;
    int mostAhead = 0;
    int givenAtTheGate = -1;
    std::thread::id producedOn;
    platform::pipeline<int>(
        [&](const auto& give) {
            producedOn = std::this_thread::get_id();
            for (int i = 0; i < 2000; ++i) {
                ++tried;
                // Wakes the consumer held at the gate; without it the wait there could sleep for
                // good.
                tried.notify_one();
                give(i);
                ++given;
                // Waiting, and the one being consumed.
                mostAhead = std::max(mostAhead, given - consumed);
            }
        },
        [&](int item) {
            taken.push_back(item);
            // The gate: the first item is held until the producer has begun the give past the
            // depth. A bounded hand-over keeps it in that give, so no more have been given.
            if (item == 0) {
                for (int now = tried; now < Depth + 2; now = tried)
                    tried.wait(now);
                // With a depth of 3, item 0 is in hand, 1 to 3 wait and the give of item 4 has
                // begun: tried is 5, given 4. The producer adds to given before it begins the next
                // give, so 4 is also the least that can be read here.
                givenAtTheGate = given;
            }
            ++consumed;
        },
        std::size_t(Depth));
    std::vector<int> expected(2000);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(taken, expected);
    EXPECT_NE(producedOn, std::this_thread::get_id());
    EXPECT_EQ(givenAtTheGate, Depth + 1);
    EXPECT_LE(mostAhead, Depth + 1);
}

TEST(Pipeline, AProducersFailureComesAfterWhatItGaveAndAConsumersStopsTheProducer)
{
    std::vector<int> taken;
    EXPECT_THROW(platform::pipeline<int>(
                     [](const auto& give) {
                         for (int i = 0; i < 3; ++i)
                             give(i);
                         throw std::runtime_error("Lesefehler");
                     },
                     [&](int item) { taken.push_back(item); }),
                 std::runtime_error);
    EXPECT_EQ(taken, (std::vector<int>{0, 1, 2}));

    std::atomic<int> given = 0;
    bool producerEnded = false;
    EXPECT_THROW(platform::pipeline<int>(
                     [&](const auto& give) {
                         for (int i = 0; i < 1'000'000; ++i) {
                             give(i);
                             ++given;
                         }
                         // Reached only if each give returned; the throw at item 2 must end the
                         // loop from inside a give.
                         producerEnded = true;
                     },
                     [](int item) {
                         if (item == 2)
                             throw std::bad_alloc();
                     }),
                 std::bad_alloc);
    EXPECT_LT(given, 1'000'000);
    EXPECT_FALSE(producerEnded);
}

} // namespace
