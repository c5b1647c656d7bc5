#include "LineSorter.h"

#include "Exceptions.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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
std::vector<LineSpan> gather(const std::vector<LineSpan>& lines, const std::vector<uint32_t>& order)
{
    std::vector<LineSpan> sorted;
    sorted.reserve(lines.capacity());
    for (const uint32_t i : order)
        sorted.push_back(lines[i]);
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

    // Ranked lines by their ranks alone: no ICU call, no key but the prefix.
    void sortRanked(std::vector<Item>& items) const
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
        radixSort(items.data(), items.data() + items.size(), 0, before);
    }

    // Distributes the items by the prefix's bytes, highest first, in place (no second array,
    // which would raise the load's peak), and sorts what is left of a bucket by `before`. A third
    // of a load's time went into the comparisons of a plain sort.
    template <typename Before>
    static void radixSort(Item* const begin, Item* const end, int byte, const Before& before)
    {
        constexpr std::ptrdiff_t Small = 64;
        if (end - begin <= Small || byte == 8) {
            std::sort(begin, end, before);
            return;
        }
        const int shift = 56 - 8 * byte;
        const auto digit = [shift](const Item& item) { return (item.prefix >> shift) & 0xff; };
        std::size_t count[256] = {};
        for (const Item* p = begin; p != end; ++p)
            ++count[digit(*p)];
        std::size_t start[257];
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
        for (int d = 0; d < 256; ++d) {
            if (count[d] > 1)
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

    // Both runs sorted; the result interleaves them by the collator, equal lines by place. Each
    // other line finds its place among the ranked ones by a galloping search from the last one,
    // so few other lines cost few collations.
    std::vector<uint32_t> merge(const std::vector<Item>& ranked,
                                const std::vector<uint32_t>& others) const
    {
        std::vector<uint32_t> order;
        order.reserve(ranked.size() + others.size());
        const auto before = [this](uint32_t r, uint32_t o) {
            const int c = m_collator.compare(line(r), line(o));
            return c != 0 ? c < 0 : r < o;
        };
        const std::size_t m = ranked.size();
        std::size_t pos = 0;
        for (const uint32_t o : others) {
            std::size_t low = pos, high = pos, step = 1;
            while (high < m && before(ranked[high].index, o)) {
                low = high + 1;
                high = low + step;
                step *= 2;
            }
            high = std::min(high, m);
            const auto place = std::partition_point(
                ranked.begin() + std::ptrdiff_t(low), ranked.begin() + std::ptrdiff_t(high),
                [&](const Item& item) { return before(item.index, o); });
            for (auto it = ranked.begin() + std::ptrdiff_t(pos); it != place; ++it)
                order.push_back(it->index);
            order.push_back(o);
            pos = std::size_t(place - ranked.begin());
        }
        for (std::size_t i = pos; i < m; ++i)
            order.push_back(ranked[i].index);
        return order;
    }

private:
    const LineCollator& m_collator;
    QByteArrayView m_text;
    const std::vector<LineSpan>& m_lines;
};

} // namespace

void sortLines(const LineCollator& collator, QByteArrayView text, std::vector<LineSpan>& lines)
{
    // The list counts its rows in an int.
    if (lines.size() > std::size_t(INT_MAX))
        throw platform::Exception(
            QCoreApplication::translate("passwords", "Die Datei hat zu viele Zeilen"));
    const Sorter sorter(collator, text, lines);

    std::vector<Item> ranked;
    ranked.reserve(lines.size());
    std::vector<uint32_t> others;
    for (uint32_t i = 0; i < uint32_t(lines.size()); ++i) {
        if (const std::optional<uint64_t> prefix = collator.rankPrefix(sorter.line(i)))
            ranked.push_back({*prefix, i});
        else
            others.push_back(i);
    }
    sorter.sortRanked(ranked);
    std::vector<uint32_t> order;
    if (others.empty()) {
        order.reserve(ranked.size());
        for (const Item& item : ranked)
            order.push_back(item.index);
    } else {
        sorter.sortByKeys(others);
        order = sorter.merge(ranked, others);
    }
    // The index goes before the copy is made: at most two indexes of the lines at a time.
    ranked = std::vector<Item>();
    others = std::vector<uint32_t>();
    lines = gather(lines, order);
}

} // namespace passwords
