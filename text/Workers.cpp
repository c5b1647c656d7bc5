/*
 * Splits a job into contiguous pieces and runs them on short-lived threads plus the caller's own.
 * A caller takes the count from pieces(), passes it to run(), and in the work turns each k back
 * into items with range(), using that same count. The threads share a counter, a stop flag and the
 * first exception, all local to run().
 */
#include "Workers.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

Workers::Workers(unsigned threads, std::size_t least)
    : m_threads(std::max(threads, 1U)), m_least(std::max<std::size_t>(least, 1))
{}

Workers Workers::machine()
{
    // Zero where the count is not known.
    return Workers(std::clamp(std::thread::hardware_concurrency(), 1U, MostThreads));
}

std::size_t Workers::pieces(std::size_t items) const
{
    if (m_threads == 1 || items < 2 * m_least)
        return 1;
    // With 8 threads and a least of 16384, 32767 items stay one piece, 32768 make two, and 1000000
    // are capped at 32.
    return std::min<std::size_t>(items / m_least, std::size_t(m_threads) * 4);
}

std::pair<std::size_t, std::size_t> Workers::range(std::size_t items, std::size_t pieces,
                                                   std::size_t k)
{
    // The first items % pieces pieces take one more.
    const std::size_t share = items / pieces, more = items % pieces;
    // 10 items in 4 pieces give 0-3, 3-6, 6-8 and 8-10, without gap or overlap; pieces must not be
    // zero.
    const std::size_t begin = k * share + std::min(k, more);
    return {begin, begin + share + (k < more ? 1 : 0)};
}

void Workers::run(std::size_t pieces, const std::function<void(std::size_t)>& work) const
{
    if (pieces <= 1 || m_threads == 1) {
        for (std::size_t k = 0; k < pieces; ++k)
            work(k);
        return;
    }
    std::atomic<std::size_t> next = 0;
    std::atomic<bool> failed = false;
    std::exception_ptr failure;
    std::mutex failureMutex;
    const auto takePieces = [&] {
        try {
            // The atomic increment gives each k to one thread only.
            for (std::size_t k = next++; k < pieces && !failed; k = next++)
                work(k);
        } catch (...) {
            const std::lock_guard lock(failureMutex);
            if (!failure)
                failure = std::current_exception();
            failed = true;
        }
    };
    std::vector<std::thread> helpers;
    const std::size_t wanted = std::min<std::size_t>(m_threads, pieces) - 1;
    try {
        helpers.reserve(wanted);
        for (std::size_t i = 0; i < wanted; ++i)
            helpers.emplace_back(takePieces);
    } catch (const std::system_error&) {
        // Fewer threads: the ones there are, this one among them, share all pieces.
        // NOLINTNEXTLINE(bugprone-empty-catch): the same, with no room for another thread's stack.
    } catch (const std::bad_alloc&) {
    }
    takePieces();
    // The helpers use this call's locals by reference, so they must end before it returns or
    // throws.
    for (std::thread& helper : helpers)
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace platform
