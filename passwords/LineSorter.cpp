#include "LineSorter.h"

#include "Exceptions.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace passwords {

namespace {

// A line's place in the input and the first eight bytes of its key: most comparisons end there,
// inside the array being sorted. Packed to 12 bytes: beside the file and its index, the items
// are a load's peak.
#pragma pack(push, 4)
struct Item
{
    uint64_t prefix;
    uint32_t index;
};
#pragma pack(pop)
static_assert(sizeof(Item) == 12);

// The lines in the given order, in a vector of their own: a gather in order of the output, whose
// reads do not wait for each other as a permutation in place would.
std::vector<LineSpan> gather(const std::vector<LineSpan>& lines, const uint32_t* const order,
                             const platform::Workers& workers)
{
    std::vector<LineSpan> sorted;
    sorted.reserve(lines.capacity());
    sorted.resize(lines.size());
    const std::size_t pieces = workers.pieces(lines.size());
    workers.run(pieces, [&](std::size_t k) {
        const auto [begin, end] = platform::Workers::range(lines.size(), pieces, k);
        for (std::size_t i = begin; i < end; ++i)
            sorted[i] = lines[order[i]];
    });
    return sorted;
}

class Sorter
{
public:
    Sorter(const LineCollator& collator, QByteArrayView text, const std::vector<LineSpan>& lines)
        : m_collator(collator), m_text(text), m_lines(lines)
    {}

    QByteArrayView line(uint32_t i) const
    {
        return m_text.sliced(m_lines[i].offset(), m_lines[i].size());
    }

    // Ranked lines by their ranks alone: no ICU call, no key but the prefix. The buckets of the
    // first bytes are independent of each other, so they are sorted as pieces of their own.
    void sortRanked(Item* const begin, Item* const end, const platform::Workers& workers) const
    {
        const auto before = [this](const Item& a, const Item& b) {
            if (a.prefix != b.prefix)
                return a.prefix < b.prefix;
            // Equal prefixes ending in a zero rank are equal lines shorter than eight bytes.
            const int order =
                (a.prefix & 0xff) == 0
                    ? 0
                    : m_collator.compareRanked(line(a.index).sliced(8), line(b.index).sliced(8));
            return order != 0 ? order < 0 : a.index < b.index;
        };
        const auto items = std::size_t(end - begin);
        std::vector<Bucket> buckets;
        if (workers.pieces(items) > 1)
            split(begin, end, 0, items / workers.threads(), buckets);
        else
            buckets.push_back({begin, end, 0});
        // The largest first, so that the last ones to be taken are small.
        std::stable_sort(buckets.begin(), buckets.end(), [](const Bucket& a, const Bucket& b) {
            return a.end - a.begin > b.end - b.begin;
        });
        workers.run(buckets.size(), [&](std::size_t k) {
            radixSort(buckets[k].begin, buckets[k].end, buckets[k].byte, before);
        });
    }

    // Items between begin and end that share their first `byte` bytes, all of them still to be
    // sorted by the rest.
    struct Bucket
    {
        Item* begin;
        Item* end;
        int byte;
    };

    // Distributes the items on this thread until every bucket holds at most `largest` of them
    // (or shares all eight bytes), so that no thread is left with much more than its share.
    static void split(Item* const begin, Item* const end, int byte, std::size_t largest,
                      std::vector<Bucket>& buckets)
    {
        if (std::size_t(end - begin) <= largest || end - begin <= Small || byte == 8) {
            buckets.push_back({begin, end, byte});
            return;
        }
        const std::array<std::size_t, 257> start = distribute(begin, end, byte);
        for (int d = 0; d < 256; ++d) {
            if (start[d + 1] - start[d] > 1)
                split(begin + start[d], begin + start[d + 1], byte + 1, largest, buckets);
        }
    }

    // Buckets this small are sorted by comparisons.
    static constexpr std::ptrdiff_t Small = 64;

    // Puts the items in the order of the prefix's byte `byte` (the highest is 0), in place: no
    // second array, which would raise the load's peak. Returns where each byte's bucket begins.
    static std::array<std::size_t, 257> distribute(Item* const begin, Item* const end, int byte)
    {
        const int shift = 56 - 8 * byte;
        const auto digit = [shift](const Item& item) { return (item.prefix >> shift) & 0xff; };
        std::size_t count[256] = {};
        for (const Item* p = begin; p != end; ++p)
            ++count[digit(*p)];
        std::array<std::size_t, 257> start;
        std::size_t next[256];
        start[0] = 0;
        for (int d = 0; d < 256; ++d) {
            start[d + 1] = start[d] + count[d];
            next[d] = start[d];
        }
        for (int d = 0; d < 256; ++d) {
            while (next[d] < start[d + 1]) {
                Item item = begin[next[d]];
                for (auto home = digit(item); home != std::uint64_t(d); home = digit(item))
                    std::swap(item, begin[next[home]++]);
                begin[next[d]++] = item;
            }
        }
        return start;
    }

    // Distributes the items by the prefix's bytes, highest first, and sorts what is left of a
    // bucket by `before`. A third of a load's time went into the comparisons of a plain sort.
    template <typename Before>
    static void radixSort(Item* const begin, Item* const end, int byte, const Before& before)
    {
        if (end - begin <= Small || byte == 8) {
            std::sort(begin, end, before);
            return;
        }
        const std::array<std::size_t, 257> start = distribute(begin, end, byte);
        for (int d = 0; d < 256; ++d) {
            if (start[d + 1] - start[d] > 1)
                radixSort(begin + start[d], begin + start[d + 1], byte + 1, before);
        }
    }

    // Any lines by ICU's sort keys, made once per line and dropped when the order is known.
    void sortByKeys(std::vector<uint32_t>& indices) const
    {
        std::string keys;
        std::vector<std::size_t> keyStart(indices.size() + 1);
        for (std::size_t i = 0; i < indices.size(); ++i) {
            keyStart[i] = keys.size();
            m_collator.appendSortKey(line(indices[i]), keys);
        }
        keyStart[indices.size()] = keys.size();

        std::vector<Item> items(indices.size());
        for (std::size_t i = 0; i < indices.size(); ++i) {
            unsigned char head[8] = {};
            std::memcpy(head, keys.data() + keyStart[i],
                        std::min<std::size_t>(8, keyStart[i + 1] - keyStart[i]));
            uint64_t prefix = 0;
            for (unsigned char b : head)
                prefix = (prefix << 8) | b;
            items[i] = {prefix, uint32_t(i)};
        }
        const auto key = [&](uint32_t i) {
            return std::string_view(keys).substr(keyStart[i], keyStart[i + 1] - keyStart[i]);
        };
        // Positions in indices grow with the lines' places in the text, so they break ties.
        std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
            if (a.prefix != b.prefix)
                return a.prefix < b.prefix;
            const int order = key(a.index).compare(key(b.index));
            return order != 0 ? order < 0 : a.index < b.index;
        });
        std::vector<uint32_t> sorted(indices.size());
        for (std::size_t i = 0; i < items.size(); ++i)
            sorted[i] = indices[items[i].index];
        indices = std::move(sorted);
    }

    // Both runs sorted; order gets them interleaved by the collator, equal lines by place. Each
    // other line finds its place among the ranked ones by a galloping search from the last one,
    // so few other lines cost few collations.
    void merge(const Item* const ranked, const std::size_t m, const std::vector<uint32_t>& others,
               uint32_t* order) const
    {
        const auto before = [this](uint32_t r, uint32_t o) {
            const int c = m_collator.compare(line(r), line(o));
            return c != 0 ? c < 0 : r < o;
        };
        std::size_t pos = 0;
        for (const uint32_t o : others) {
            std::size_t low = pos, high = pos, step = 1;
            while (high < m && before(ranked[high].index, o)) {
                low = high + 1;
                high = low + step;
                step *= 2;
            }
            high = std::min(high, m);
            const Item* const place =
                std::partition_point(ranked + low, ranked + high,
                                     [&](const Item& item) { return before(item.index, o); });
            for (const Item* it = ranked + pos; it != place; ++it)
                *order++ = it->index;
            *order++ = o;
            pos = std::size_t(place - ranked);
        }
        for (std::size_t i = pos; i < m; ++i)
            *order++ = ranked[i].index;
    }

private:
    const LineCollator& m_collator;
    QByteArrayView m_text;
    const std::vector<LineSpan>& m_lines;
};

} // namespace

void sortLines(const LineCollator& collator, QByteArrayView text, std::vector<LineSpan>& lines,
               const platform::Workers& workers)
{
    // The list counts its rows in an int.
    if (lines.size() > std::size_t(INT_MAX))
        throw platform::Exception(
            QCoreApplication::translate("passwords", "Die Datei hat zu viele Zeilen"));
    const Sorter sorter(collator, text, lines);
    const std::size_t n = lines.size();

    // Each piece of lines ranks its own: the ranked ones from the piece's first place on, in
    // order, the others aside. Uninitialised: the pieces' threads fault their pages in.
    std::unique_ptr<Item[]> ranked(new Item[n]);
    const std::size_t pieces = workers.pieces(n);
    std::vector<std::size_t> rankedIn(pieces);
    std::vector<std::vector<uint32_t>> othersIn(pieces);
    workers.run(pieces, [&](std::size_t k) {
        const auto [begin, end] = platform::Workers::range(n, pieces, k);
        Item* out = ranked.get() + begin;
        for (auto i = uint32_t(begin); i < uint32_t(end); ++i) {
            if (const std::optional<uint64_t> prefix = collator.rankPrefix(sorter.line(i)))
                *out++ = {*prefix, i};
            else
                othersIn[k].push_back(i);
        }
        rankedIn[k] = std::size_t(out - (ranked.get() + begin));
    });
    // The pieces' ranked lines closed up, in order; nothing moves where all lines are ranked.
    std::size_t m = 0;
    std::vector<uint32_t> others;
    for (std::size_t k = 0; k < pieces; ++k) {
        const std::size_t begin = platform::Workers::range(n, pieces, k).first;
        if (m != begin)
            std::memmove(ranked.get() + m, ranked.get() + begin, rankedIn[k] * sizeof(Item));
        m += rankedIn[k];
        others.insert(others.end(), othersIn[k].begin(), othersIn[k].end());
        othersIn[k] = std::vector<uint32_t>();
    }

    sorter.sortRanked(ranked.get(), ranked.get() + m, workers);
    // Uninitialised, as above.
    std::unique_ptr<uint32_t[]> order(new uint32_t[n]);
    if (others.empty()) {
        workers.run(pieces, [&](std::size_t k) {
            const auto [begin, end] = platform::Workers::range(n, pieces, k);
            for (std::size_t i = begin; i < end; ++i)
                order[i] = ranked[i].index;
        });
    } else {
        sorter.sortByKeys(others);
        sorter.merge(ranked.get(), m, others, order.get());
    }
    // The index goes before the copy is made: at most two indexes of the lines at a time.
    ranked.reset();
    others = std::vector<uint32_t>();
    lines = gather(lines, order.get(), workers);
}

} // namespace passwords
