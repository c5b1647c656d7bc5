#include "AnsiCodec.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace platform::ansi {

namespace {

// 0x80..0x9F of Windows-1252; the five bytes the code page leaves undefined keep their C1
// control character, as the system's own conversion does, so that they survive a round trip.
constexpr std::array<char16_t, 32> HighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int byteOf(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (std::size_t i = 0; i < HighControlRange.size(); ++i) {
        if (HighControlRange[i] == c)
            return int(0x80 + i);
    }
    return -1;
}

// Text is mostly ASCII: runs of this many are checked at once and then copied in a loop the
// compiler turns into vector code.
constexpr qsizetype Run = 16;

bool asciiBytes(const char* p)
{
    uint64_t a, b;
    std::memcpy(&a, p, 8);
    std::memcpy(&b, p + 8, 8);
    return ((a | b) & 0x8080808080808080) == 0;
}

bool asciiChars(const QChar* p)
{
    uint64_t w[4];
    std::memcpy(w, p, sizeof w);
    return ((w[0] | w[1] | w[2] | w[3]) & 0xff80ff80ff80ff80) == 0;
}

} // namespace

char16_t toUnicode(char byte)
{
    const auto b = static_cast<unsigned char>(byte);
    return (b >= 0x80 && b < 0xA0) ? HighControlRange[b - 0x80] : char16_t(b);
}

QChar* toUnicode(QByteArrayView bytes, QChar* out)
{
    const char* in = bytes.data();
    const char* const end = in + bytes.size();
    auto* to = reinterpret_cast<char16_t*>(out);
    while (end - in >= Run) {
        if (asciiBytes(in)) {
            for (qsizetype i = 0; i < Run; ++i)
                to[i] = char16_t(static_cast<unsigned char>(in[i]));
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
    while (in != end) {
        if (end - in >= Run && asciiChars(in)) {
            for (qsizetype i = 0; i < Run; ++i)
                out[i] = char(in[i].unicode());
            in += Run;
            out += Run;
            continue;
        }
        const int b = byteOf((in++)->unicode());
        *out++ = b < 0 ? '?' : char(b);
    }
    return out;
}

QByteArray fromUnicode(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    fromUnicode(text, bytes.data());
    return bytes;
}

} // namespace platform::ansi
