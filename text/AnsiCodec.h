#pragma once

#include <QByteArray>
#include <QString>

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// 0x80 in each of the eight bytes at p that is not ASCII or is a CR or an LF, nothing elsewhere.
inline uint64_t specialBytes(const char* p)
{
    uint64_t word;
    std::memcpy(&word, p, 8);
    const auto zeroBytes = [](uint64_t x) {
        constexpr uint64_t low7 = 0x7f7f7f7f7f7f7f7f;
        return ~(((x & low7) + low7) | x | low7);
    };
    return (word & 0x8080808080808080) | zeroBytes(word ^ 0x0d0d0d0d0d0d0d0d) |
           zeroBytes(word ^ 0x0a0a0a0a0a0a0a0a);
}

// The sixteen characters at in as sixteen bytes at out, and how many of them, from the first on,
// are ASCII: only those bytes are the characters'; the ones after them mean nothing.
inline int narrowSixteenPortable(const QChar* in, char* out)
{
    for (int at = 0; at < 16; at += 4) {
        uint64_t word;
        std::memcpy(&word, in + at, 8);
        narrowFour(in + at, out + at);
        if (const uint64_t beyond = word & 0xff80ff80ff80ff80; beyond != 0)
            return at + std::countr_zero(beyond) / 16;
    }
    return 16;
}

inline int narrowSixteen(const QChar* in, char* out)
{
#if defined(__SSE2__)
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(first, second));
    // A byte of each character beyond ASCII, in order.
    const __m128i high = _mm_set1_epi16(int16_t(0xff80));
    const __m128i beyond = _mm_packs_epi16(_mm_and_si128(first, high), _mm_and_si128(second, high));
    const auto mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(beyond, _mm_setzero_si128())));
    return mask == 0xffff ? 16 : std::countr_one(mask);
#else
    return narrowSixteenPortable(in, out);
#endif
}

// Whether the eight bytes at p are all ASCII and none of them is a CR or an LF.
inline bool plainAscii(const char* p)
{
    return specialBytes(p) == 0;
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
