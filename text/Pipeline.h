#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace platform {

namespace detail {

// Items from one thread to another, in order, at most `depth` waiting.
template <typename T> class HandOver
{
public:
    // Thrown to the giver once the taker has stopped.
    struct Stopped
    {
    };

    explicit HandOver(std::size_t depth) : m_depth(depth) {}

    void give(T item)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_stopped || m_items.size() < m_depth; });
        if (m_stopped)
            throw Stopped();
        m_items.push_back(std::move(item));
        m_changed.notify_all();
    }
    // Nothing once the giver is done and all is taken.
    std::optional<T> take()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_done || !m_items.empty(); });
        if (m_items.empty())
            return std::nullopt;
        T item = std::move(m_items.front());
        m_items.pop_front();
        m_changed.notify_all();
        return item;
    }
    void done()
    {
        const std::lock_guard lock(m_mutex);
        m_done = true;
        m_changed.notify_all();
    }
    void stop()
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
        m_items.clear();
        m_changed.notify_all();
    }

private:
    const std::size_t m_depth;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<T> m_items;
    bool m_done = false;
    bool m_stopped = false;
};

} // namespace detail

// Runs produce(give) on a thread of its own while this thread takes each item it gives, in
// order, into consume(item): work in two stages that overlap, such as reading and converting a
// file on one side and filling a widget on the other. At most `depth` items wait between them, so
// memory stays bounded when one side is slower. What produce throws is thrown here once the items
// given before it are consumed; when consume throws, produce's next give() ends it, and the
// exception is thrown here. Where no thread can be had, both run here one after the other.
// produce must not touch widgets: it runs on no GUI thread.
template <typename T, typename Produce, typename Consume>
void pipeline(Produce&& produce, Consume&& consume, std::size_t depth = 4)
{
    detail::HandOver<T> items(depth);
    std::exception_ptr failure;
    std::thread worker;
    try {
        worker = std::thread([&] {
            try {
                produce([&items](T item) { items.give(std::move(item)); });
                // NOLINTNEXTLINE(bugprone-empty-catch): the consumer stopped it; that is the end.
            } catch (const typename detail::HandOver<T>::Stopped&) {
            } catch (...) {
                failure = std::current_exception();
            }
            items.done();
        });
    } catch (const std::system_error&) {
        produce([&consume](T item) { consume(std::move(item)); });
        return;
    }
    try {
        while (std::optional<T> item = items.take())
            consume(std::move(*item));
    } catch (...) {
        items.stop();
        worker.join();
        throw;
    }
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace platform
