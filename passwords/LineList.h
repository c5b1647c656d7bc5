#pragma once

#include "Workers.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

// The password file's line rules, on raw bytes. A line ends at CR, LF or NUL; after a line one CR
// and then one LF are skipped, so CR LF, LF and CR each end one line while LF CR and CR CR LF
// leave an empty line behind. A NUL ends the text. A break at the very end adds no empty line.
namespace passwords {

// One line of a text: where it starts and how long it is, each in 48 bits, so that an index of
// a million lines takes 12 MB instead of 16 (a large list's peak memory is two copies of the file
// and its index).
class LineSpan
{
public:
    // Left unset: a large index is written in pieces by several threads, which then fault its
    // pages in themselves instead of waiting for one thread to fill them first.
    // NOLINTNEXTLINE(modernize-use-equals-default): "= default" would have resize() zero them.
    LineSpan() {}
    LineSpan(qsizetype offset, qsizetype size)
        : m_offsetLow(uint32_t(offset)), m_sizeLow(uint32_t(size)),
          m_high(uint32_t(uint64_t(offset) >> 32) | (uint32_t(uint64_t(size) >> 32) << 16))
    {}
    qsizetype offset() const { return qsizetype(m_offsetLow | (uint64_t(m_high & 0xffff) << 32)); }
    qsizetype size() const { return qsizetype(m_sizeLow | (uint64_t(m_high >> 16) << 32)); }
    void setOffset(qsizetype offset) { *this = LineSpan(offset, size()); }

private:
    uint32_t m_offsetLow;
    uint32_t m_sizeLow;
    uint32_t m_high;
};
static_assert(sizeof(LineSpan) == 12);

namespace detail {

// 0x80 in each byte of x that is zero, nothing elsewhere.
inline uint64_t zeroBytes(uint64_t x)
{
    constexpr uint64_t low7 = 0x7f7f7f7f7f7f7f7f;
    return ~(((x & low7) + low7) | x | low7);
}

// Whether any of the eight bytes at p is a CR or an LF.
inline bool holdsBreak(const char* p)
{
    uint64_t word;
    std::memcpy(&word, p, 8);
    return (zeroBytes(word ^ 0x0d0d0d0d0d0d0d0d) | zeroBytes(word ^ 0x0a0a0a0a0a0a0a0a)) != 0;
}

// Where the line at pos ends: at its first CR or LF, or at end.
inline qsizetype lineEnd(const char* bytes, qsizetype pos, qsizetype end)
{
    while (pos + 8 <= end && !holdsBreak(bytes + pos))
        pos += 8;
    while (pos < end && bytes[pos] != '\r' && bytes[pos] != '\n')
        ++pos;
    return pos;
}

// forEachLine() of a text that holds no NUL.
template <typename Sink> void forEachLineBeforeNul(QByteArrayView text, Sink&& sink)
{
    const qsizetype end = text.size();
    const char* bytes = text.data();
    qsizetype pos = 0;
    while (pos < end) {
        const qsizetype start = pos;
        pos = lineEnd(bytes, pos, end);
        sink(start, pos - start);
        if (pos < end && bytes[pos] == '\r')
            ++pos;
        if (pos < end && bytes[pos] == '\n')
            ++pos;
    }
}

} // namespace detail

// Calls sink(offset, size) for each line of text, in order.
template <typename Sink> void forEachLine(QByteArrayView text, Sink&& sink)
{
    const qsizetype nul = text.indexOf('\0');
    detail::forEachLineBeforeNul(nul < 0 ? text : text.first(nul), std::forward<Sink>(sink));
}

// The number of lines forEachLine() finds, without finding them: a line ends at every CR and at
// every LF that does not follow a CR; a last line needs no break.
qsizetype countLines(QByteArrayView text);

// The lines forEachLine() finds, with room for `spare` more. A large text is cut at line breaks
// and walked on the workers' threads.
std::vector<LineSpan> findLines(QByteArrayView text, const platform::Workers& workers,
                                std::size_t spare);

// The lines of text in the order of the spans, every one followed by CR LF (the last one too; no
// lines give no bytes), in pieces on the workers' threads. Frees the text, and leaves each span
// pointing into the result.
QByteArray layOut(QByteArray& text, std::vector<LineSpan>& lines, const platform::Workers& workers);

} // namespace passwords
