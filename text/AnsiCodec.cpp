/*
 * Converts between Windows-1252 bytes and UTF-16, one character for one byte in both directions,
 * so the output size is known beforehand. Both directions take sixteen units at a time: a pure
 * ASCII run goes through the word-wise helpers, any other run and the remainder go one by one
 * through the table.
 */
#include "AnsiCodec.h"

#include <cstdint>
#include <cstring>
#include <iterator>

namespace platform::ansi {

namespace {

using detail::HighControlRange;

// The byte for a character, or -1 if it has none. U+20AC is entry 0 of the table and gives 0x80;
// U+0081 is found at its own place, while U+0080 is not in the table and gives -1.
int byteOf(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (std::size_t i = 0; i < std::size(HighControlRange); ++i) {
        if (HighControlRange[i] == c)
            return int(0x80 + i);
    }
    return -1;
}

// Text is mostly ASCII: runs of this many are checked at once and then copied a word at a time.
constexpr qsizetype Run = 16;

bool asciiBytes(const char* p)
{
    uint64_t a, b;
    std::memcpy(&a, p, 8);
    std::memcpy(&b, p + 8, 8);
    return ((a | b) & 0x8080808080808080) == 0;
}

// Tests sixteen characters in four words; any bit from 0x80 up in one of them fails the run, which
// narrowFour() could not represent.
bool asciiChars(const QChar* p)
{
    uint64_t w[4];
    std::memcpy(w, p, sizeof w);
    return ((w[0] | w[1] | w[2] | w[3]) & 0xff80ff80ff80ff80) == 0;
}

} // namespace

// The caller provides room for bytes.size() characters; no terminator is written.
QChar* toUnicode(QByteArrayView bytes, QChar* out)
{
    const char* in = bytes.data();
    const char* const end = in + bytes.size();
    auto* to = reinterpret_cast<char16_t*>(out);
    while (end - in >= Run) {
        if (asciiBytes(in)) {
            detail::widenEight(in, reinterpret_cast<QChar*>(to));
            detail::widenEight(in + 8, reinterpret_cast<QChar*>(to) + 8);
        } else {
            for (qsizetype i = 0; i < Run; ++i)
                to[i] = toUnicode(in[i]);
        }
        in += Run;
        to += Run;
    }
    while (in != end)
        *to++ = toUnicode(*in++);
    return reinterpret_cast<QChar*>(to);
}

QString toUnicode(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    toUnicode(bytes, text.data());
    return text;
}

bool canEncode(QStringView text)
{
    for (QChar c : text) {
        if (byteOf(c.unicode()) < 0)
            return false;
    }
    return true;
}

char* fromUnicode(QStringView text, char* out)
{
    const QChar* in = text.data();
    const QChar* const end = in + text.size();
    const auto encode = [](QChar c) {
        const int b = byteOf(c.unicode());
        return b < 0 ? '?' : char(b);
    };
    while (end - in >= Run) {
        if (asciiChars(in)) {
            for (qsizetype i = 0; i < Run; i += 4)
                detail::narrowFour(in + i, out + i);
        } else {
            for (qsizetype i = 0; i < Run; ++i)
                out[i] = encode(in[i]);
        }
        in += Run;
        out += Run;
    }
    while (in != end)
        *out++ = encode(*in++);
    return out;
}

QByteArray fromUnicode(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    fromUnicode(text, bytes.data());
    return bytes;
}

} // namespace platform::ansi
