#pragma once

#include <cstddef>
#include <functional>
#include <utility>

namespace platform {

// One job cut into independent pieces and done on several cores: the caller's thread takes
// pieces too, and a run returns once all are done. Work below the windows only: a piece may run
// on another thread, so it must not call stillWorking() or touch anything of Qt's GUI.
class Workers
{
public:
    // GNU sort stops at eight threads as well: beyond that the memory, not the cores, sets the
    // pace of a load.
    static constexpr unsigned MostThreads = 8;
    // A piece of fewer items (lines, mostly) costs less than a thread takes to start.
    static constexpr std::size_t LeastPiece = 16384;

    // Up to `threads` threads, the caller's among them, for pieces of at least `least` items.
    explicit Workers(unsigned threads, std::size_t least = LeastPiece);
    // The machine's cores, up to MostThreads.
    static Workers machine();

    unsigned threads() const { return m_threads; }

    // How many pieces `items` are cut into: one where they are too few to share, else a few for
    // each thread, so that a thread that starts late (a busy machine) leaves its share to the
    // others instead of holding them up.
    std::size_t pieces(std::size_t items) const;
    // Where piece k of `items` cut into `pieces` begins and ends.
    static std::pair<std::size_t, std::size_t> range(std::size_t items, std::size_t pieces,
                                                     std::size_t k);

    // Calls work(k) once for every piece k in [0, pieces), in no set order, on up to threads()
    // threads. What a piece throws (the first one, a std::bad_alloc as it is) is thrown here
    // once every thread has stopped; pieces not yet begun by then are left undone. Where no
    // thread can be had, this thread does them all.
    void run(std::size_t pieces, const std::function<void(std::size_t)>& work) const;

private:
    unsigned m_threads;
    std::size_t m_least;
};

} // namespace platform
