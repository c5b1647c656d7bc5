#pragma once

#include <QByteArray>
#include <QString>

#include <bit>
#include <cstdint>
#include <cstring>

// File bytes are never converted on disk; on screen they are Windows-1252 characters. All 256
// byte values map to a character and back, so a line shown and written again keeps its bytes.
namespace platform::ansi {

namespace detail {
// 0x80..0x9F of Windows-1252; the five bytes the code page leaves undefined keep their C1
// control character, as the system's own conversion does, so that they survive a round trip.
inline constexpr char16_t HighControlRange[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Eight bytes below 0x80 at in as eight characters at out; four such characters at in as four
// bytes at out. Loaders and savers meet mostly ASCII, and GCC's -O2 does not vectorise the plain
// loops.
inline void widenEight(const char* in, QChar* out)
{
    if constexpr (std::endian::native == std::endian::little) {
        uint64_t bytes;
        std::memcpy(&bytes, in, 8);
        const auto spread = [](uint64_t x) {
            x = (x | (x << 16)) & 0x0000ffff0000ffff;
            return (x | (x << 8)) & 0x00ff00ff00ff00ff;
        };
        const uint64_t chars[2] = {spread(bytes & 0xffffffff), spread(bytes >> 32)};
        std::memcpy(static_cast<void*>(out), chars, sizeof chars);
    } else {
        for (int i = 0; i < 8; ++i)
            out[i] = QChar(char16_t(static_cast<unsigned char>(in[i])));
    }
}

inline void narrowFour(const QChar* in, char* out)
{
    if constexpr (std::endian::native == std::endian::little) {
        uint64_t chars;
        std::memcpy(&chars, in, 8);
        chars = (chars | (chars >> 8)) & 0x0000ffff0000ffff;
        const auto bytes = uint32_t(chars | (chars >> 16));
        std::memcpy(out, &bytes, 4);
    } else {
        for (int i = 0; i < 4; ++i)
            out[i] = char(in[i].unicode());
    }
}

// Whether the eight bytes at p are all ASCII and none of them is a CR or an LF.
inline bool plainAscii(const char* p)
{
    uint64_t word;
    std::memcpy(&word, p, 8);
    const auto zeroBytes = [](uint64_t x) {
        constexpr uint64_t low7 = 0x7f7f7f7f7f7f7f7f;
        return ~(((x & low7) + low7) | x | low7);
    };
    return ((word & 0x8080808080808080) | zeroBytes(word ^ 0x0d0d0d0d0d0d0d0d) |
            zeroBytes(word ^ 0x0a0a0a0a0a0a0a0a)) == 0;
}

} // namespace detail

QString toUnicode(QByteArrayView bytes);
// Inline: loaders convert a byte at a time.
inline char16_t toUnicode(char byte)
{
    const auto b = static_cast<unsigned char>(byte);
    return (b >= 0x80 && b < 0xA0) ? detail::HighControlRange[b - 0x80] : char16_t(b);
}
// The characters of bytes, written from out on; returns the end of what was written.
QChar* toUnicode(QByteArrayView bytes, QChar* out);

// Whether every character of the text has a Windows-1252 byte.
bool canEncode(QStringView text);

// Bytes of the text; a character without a Windows-1252 byte becomes '?'. Callers that must not
// lose characters check canEncode() first.
QByteArray fromUnicode(QStringView text);
// The same bytes written from out on; returns the end of what was written.
char* fromUnicode(QStringView text, char* out);

} // namespace platform::ansi
