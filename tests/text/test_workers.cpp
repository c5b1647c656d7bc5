/*
 * Checks that Workers splits items into ranges that cover each item once, runs every piece and
 * passes a piece's exception to the caller of run. pieces says how many ranges to make, and range
 * turns a piece's number into its begin and end; both must be given the same item count.
 */
#include "TestSupport.h"

#include "Workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <new>
#include <thread>
#include <vector>

namespace {

TEST(Workers, DoEveryPieceOnceAndCutItemsIntoRangesWithoutGaps)
{
    const platform::Workers workers(4, 10);
    for (const std::size_t items : {0, 1, 19, 20, 21, 99, 1000, 100000}) {
        SCOPED_TRACE(items);
        const std::size_t pieces = workers.pieces(items);
        // Ten is the least a piece may hold once there are several, so 19 items stay in one piece
        // and 20 become two of ten. Zero items still give one piece, with an empty range.
        EXPECT_EQ(pieces == 1, items < 20);
        std::vector<std::atomic<int>> done(items);
        workers.run(pieces, [&](std::size_t k) {
            const auto [begin, end] = platform::Workers::range(items, pieces, k);
            EXPECT_GE(end - begin, pieces == 1 ? 0 : 10);
            for (std::size_t i = begin; i < end; ++i)
                ++done[i];
        });
        for (std::size_t i = 0; i < items; ++i)
            ASSERT_EQ(done[i], 1) << i;
    }
}

TEST(Workers, APiecesFailureOnAnotherThreadIsThrownToTheCaller)
{
    // The caller's first piece waits until a piece on another thread has thrown, so that the
    // failure surely comes from there.
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> thrown = false;
    EXPECT_THROW(platform::Workers(4).run(1000,
                                          [&](std::size_t) {
                                              if (std::this_thread::get_id() != caller) {
                                                  thrown = true;
                                                  thrown.notify_all();
                                                  throw std::bad_alloc();
                                              }
                                              // Once true, thrown stays so, and later pieces on
                                              // the caller return at once.
                                              thrown.wait(false);
                                          }),
                 std::bad_alloc);
}

} // namespace
