#pragma once

#include <QByteArray>

#include <cstdint>
#include <cstring>
#include <iterator>

// The password file's line rules, on raw bytes. A line ends at CR, LF or NUL; after a line one CR
// and then one LF are skipped, so CR LF, LF and CR each end one line while LF CR and CR CR LF
// leave an empty line behind. A NUL ends the text. A break at the very end adds no empty line.
namespace passwords {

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

} // namespace detail

// Calls sink(offset, size) for each line of text, in order.
template <typename Sink> void forEachLine(QByteArrayView text, Sink&& sink)
{
    const qsizetype nul = text.indexOf('\0');
    const qsizetype end = nul < 0 ? text.size() : nul;
    const char* bytes = text.data();
    qsizetype pos = 0;
    while (pos < end) {
        const qsizetype start = pos;
        pos = detail::lineEnd(bytes, pos, end);
        sink(start, pos - start);
        if (pos < end && bytes[pos] == '\r')
            ++pos;
        if (pos < end && bytes[pos] == '\n')
            ++pos;
    }
}

// The number of lines forEachLine() finds, without finding them: a line ends at every CR and at
// every LF that does not follow a CR; a last line needs no break.
qsizetype countLines(QByteArrayView text);

// Every line followed by CR LF, the last one included; no lines give no bytes. lineAt(i) gives
// line i as anything that converts to QByteArrayView.
template <typename LineAt> QByteArray joinLines(qsizetype count, const LineAt& lineAt)
{
    qsizetype total = 0;
    for (qsizetype i = 0; i < count; ++i)
        total += QByteArrayView(lineAt(i)).size() + 2;
    QByteArray text(total, Qt::Uninitialized);
    char* out = text.data();
    // Sorted lines lie all over their buffer: asking for lines well ahead lets the cache misses
    // overlap instead of waiting for each other.
    constexpr qsizetype ahead = 16;
    for (qsizetype i = 0; i < count; ++i) {
        if (i + ahead < count)
            __builtin_prefetch(QByteArrayView(lineAt(i + ahead)).data());
        const QByteArrayView bytes(lineAt(i));
        if (!bytes.isEmpty())
            std::memcpy(out, bytes.data(), std::size_t(bytes.size()));
        out += bytes.size();
        *out++ = '\r';
        *out++ = '\n';
    }
    return text;
}

// The same for a list of lines.
template <typename Lines> QByteArray joinLines(const Lines& lines)
{
    return joinLines(qsizetype(std::size(lines)),
                     [&lines](qsizetype i) { return QByteArrayView(*(std::begin(lines) + i)); });
}

} // namespace passwords
