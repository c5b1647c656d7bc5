#include "LineList.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>

namespace passwords {

namespace {

// How many bytes of x carry 0x80 (at most eight, so the byte sum fits in the top byte).
int flagged(uint64_t flags)
{
    return int(((flags >> 7) * 0x0101010101010101) >> 56);
}

// countLines() of a text that holds no NUL.
qsizetype countLinesBeforeNul(QByteArrayView text)
{
    const qsizetype end = text.size();
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    qsizetype breaks = 0;
    qsizetype i = 0;
    // Eight bytes at a time: every CR, and every LF whose byte before is no CR.
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t crs = 0x0d0d0d0d0d0d0d0d, lfs = 0x0a0a0a0a0a0a0a0a;
        uint64_t crBefore = 0;
        for (; i + 8 <= end; i += 8) {
            uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            const uint64_t cr = detail::zeroBytes(word ^ crs);
            const uint64_t lf = detail::zeroBytes(word ^ lfs);
            breaks += flagged(cr) + flagged(lf & ~((cr << 8) | crBefore));
            crBefore = cr >> 56;
        }
    }
    for (; i < end; ++i) {
        const unsigned char c = bytes[i];
        breaks += (c == '\r') | (c == '\n' && (i == 0 || bytes[i - 1] != '\r'));
    }
    const bool lastLineOpen = end > 0 && bytes[end - 1] != '\r' && bytes[end - 1] != '\n';
    return breaks + (lastLineOpen ? 1 : 0);
}

// Where the first line that begins at or after `from` begins: behind the first break from
// there on, a CR LF taken whole. The breaks are read from the left (a CR always begins one, an
// LF after a CR is that CR's), so the break found is one the walk from the start finds too.
qsizetype lineStartFrom(QByteArrayView text, qsizetype from)
{
    const char* bytes = text.data();
    const qsizetype end = text.size();
    qsizetype i = from;
    while (i < end && bytes[i] != '\r' && bytes[i] != '\n')
        ++i;
    if (i == end)
        return end;
    return i + (bytes[i] == '\r' && i + 1 < end && bytes[i + 1] == '\n' ? 2 : 1);
}

// A password line is some twenty bytes and more (a name, ':' and a hash), taken short here.
constexpr std::size_t BytesALine = 16;

} // namespace

std::vector<LineSpan> findLines(QByteArrayView text, const platform::Workers& workers,
                                std::size_t spare)
{
    // Pieces begin where lines do, so that each is walked as the whole text would be; the first
    // NUL ends its piece, and the pieces after it go.
    std::size_t pieces = workers.pieces(std::size_t(text.size()) / BytesALine);
    std::vector<qsizetype> starts(pieces + 1);
    for (std::size_t k = 1; k < pieces; ++k)
        starts[k] = std::max(
            starts[k - 1],
            lineStartFrom(
                text,
                qsizetype(platform::Workers::range(std::size_t(text.size()), pieces, k).first)));
    starts[pieces] = text.size();
    std::vector<qsizetype> ends(pieces);
    // Counted first, so that each piece knows where its lines go.
    std::vector<std::size_t> first(pieces + 1);
    workers.run(pieces, [&](std::size_t k) {
        const QByteArrayView piece = text.sliced(starts[k], starts[k + 1] - starts[k]);
        const qsizetype nul = piece.indexOf('\0');
        ends[k] = nul < 0 ? starts[k + 1] : starts[k] + nul;
        first[k + 1] = std::size_t(countLinesBeforeNul(piece.first(ends[k] - starts[k])));
    });
    for (std::size_t k = 0; k < pieces; ++k) {
        if (ends[k] != starts[k + 1]) {
            pieces = k + 1;
            break;
        }
    }
    std::partial_sum(first.begin(), first.begin() + std::ptrdiff_t(pieces) + 1, first.begin());
    std::vector<LineSpan> lines;
    lines.reserve(first[pieces] + spare);
    lines.resize(first[pieces]);
    workers.run(pieces, [&](std::size_t k) {
        LineSpan* out = lines.data() + first[k];
        const qsizetype start = starts[k];
        detail::forEachLineBeforeNul(text.sliced(start, ends[k] - start),
                                     [&out, start](qsizetype offset, qsizetype size) {
                                         *out++ = LineSpan(start + offset, size);
                                     });
    });
    return lines;
}

namespace {

template <typename Offset>
QByteArray layOutBy(QByteArray& text, std::vector<LineSpan>& lines,
                    const platform::Workers& workers)
{
    // The file, its laid-out copy and an index of 12 bytes a line at once were a load's peak:
    // the copy is made from where each line starts alone (its end is found again), and the
    // index is made anew once the file is gone. Each piece of lines is copied on its own, to
    // where the sizes of the pieces before it put it.
    const std::size_t count = lines.size();
    const std::size_t room = lines.capacity();
    const std::size_t pieces = workers.pieces(count);
    const auto range = [&](std::size_t k) { return platform::Workers::range(count, pieces, k); };
    // Uninitialised: the pieces' threads fault their pages in.
    const std::unique_ptr<Offset[]> starts(new Offset[count]);
    std::vector<qsizetype> outStarts(pieces + 1);
    // No line reaches past the end of the last one in the file, which is where a NUL cut it.
    std::vector<qsizetype> ends(pieces);
    workers.run(pieces, [&](std::size_t k) {
        const auto [begin, end] = range(k);
        qsizetype size = 0, last = 0;
        for (std::size_t i = begin; i < end; ++i) {
            starts[i] = Offset(lines[i].offset());
            size += lines[i].size() + 2;
            last = std::max(last, lines[i].offset() + lines[i].size());
        }
        outStarts[k + 1] = size;
        ends[k] = last;
    });
    std::partial_sum(outStarts.begin(), outStarts.end(), outStarts.begin());
    const qsizetype end = ends.empty() ? 0 : *std::max_element(ends.begin(), ends.end());
    lines = std::vector<LineSpan>();

    const char* const bytes = text.constData();
    QByteArray joined(outStarts[pieces], Qt::Uninitialized);
    char* const base = joined.data();
    workers.run(pieces, [&](std::size_t k) {
        const auto [begin, stop] = range(k);
        char* out = base + outStarts[k];
        // Sorted lines lie all over the file: asking for lines well ahead lets the cache misses
        // overlap instead of waiting for each other. Each start becomes its line's size.
        constexpr std::size_t ahead = 16;
        for (std::size_t i = begin; i < stop; ++i) {
            if (i + ahead < stop)
                __builtin_prefetch(bytes + starts[i + ahead]);
            const auto start = qsizetype(starts[i]);
            const qsizetype size = detail::lineEnd(bytes, start, end) - start;
            if (size > 0)
                std::memcpy(out, bytes + start, std::size_t(size));
            out += size;
            *out++ = '\r';
            *out++ = '\n';
            starts[i] = Offset(size);
        }
    });
    text = QByteArray();

    lines.reserve(room);
    lines.resize(count);
    workers.run(pieces, [&](std::size_t k) {
        const auto [begin, stop] = range(k);
        qsizetype offset = outStarts[k];
        for (std::size_t i = begin; i < stop; ++i) {
            lines[i] = LineSpan(offset, qsizetype(starts[i]));
            offset += qsizetype(starts[i]) + 2;
        }
    });
    return joined;
}

} // namespace

QByteArray layOut(QByteArray& text, std::vector<LineSpan>& lines, const platform::Workers& workers)
{
    return text.size() <= qsizetype(UINT32_MAX) ? layOutBy<uint32_t>(text, lines, workers)
                                                : layOutBy<uint64_t>(text, lines, workers);
}

qsizetype countLines(QByteArrayView text)
{
    const qsizetype nul = text.indexOf('\0');
    return countLinesBeforeNul(nul < 0 ? text : text.first(nul));
}

} // namespace passwords
