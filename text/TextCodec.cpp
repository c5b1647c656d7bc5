#include "TextCodec.h"

#include "AnsiCodec.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <cstdint>
#include <cstring>

namespace platform::text {

namespace {

// The length of the UTF-8 sequence that starts at p (before end), or 0 when none does.
qsizetype sequenceAt(const unsigned char* p, const unsigned char* end)
{
    const unsigned char lead = *p;
    if (lead < 0x80)
        return 1;
    const auto continuation = [&](qsizetype i) { return p + i < end && (p[i] & 0xC0) == 0x80; };
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continuation(1) || !continuation(2))
            return 0;
        // E0 80..9F would be overlong; ED A0..BF a surrogate.
        if ((lead == 0xE0 && p[1] < 0xA0) || (lead == 0xED && p[1] > 0x9F))
            return 0;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3))
            return 0;
        // F0 80..8F would be overlong; F4 90.. beyond U+10FFFF.
        if ((lead == 0xF0 && p[1] < 0x90) || (lead == 0xF4 && p[1] > 0x8F))
            return 0;
        return 4;
    }
    return 0;
}

} // namespace

bool isUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        // Mostly ASCII: eight bytes at a time while there are.
        if (end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            if ((word & 0x8080808080808080) == 0) {
                p += 8;
                continue;
            }
        }
        const qsizetype n = sequenceAt(p, end);
        if (n == 0)
            return false;
        p += n;
    }
    return true;
}

Encoding encodingOf(QByteArrayView bytes)
{
    return isUtf8(bytes) ? Encoding::Utf8 : Encoding::Windows1252;
}

bool isWindows1252Only(QByteArrayView bytes)
{
    return !isUtf8(bytes);
}

QString toUnicode(QByteArrayView bytes)
{
    return decode(bytes, encodingOf(bytes));
}

QString decode(QByteArrayView bytes, Encoding encoding)
{
    if (encoding == Encoding::Windows1252)
        return ansi::toUnicode(bytes);
    // QString::fromUtf8 drops a leading byte-order mark: kept as U+FEFF, it comes back.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return utf8.decode(bytes);
}

qsizetype firstUnencodable(QStringView text, Encoding encoding)
{
    if (encoding == Encoding::Windows1252) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (!ansi::canEncode(text.sliced(i, 1)))
                return i;
        }
        return -1;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return i;
    }
    return -1;
}

bool canEncode(QStringView text, Encoding encoding)
{
    if (encoding == Encoding::Windows1252)
        return ansi::canEncode(text);
    return firstUnencodable(text, encoding) < 0;
}

QByteArray encode(QStringView text, Encoding encoding)
{
    return encoding == Encoding::Utf8 ? text.toUtf8() : ansi::fromUnicode(text);
}

QString cannotHoldText(Encoding encoding)
{
    if (encoding == Encoding::Windows1252)
        return QCoreApplication::translate(
            "platform", "Die Datei ist in Windows-1252 gespeichert, und dieses Zeichen gibt es "
                        "dort nicht. Es kann hier nicht eingegeben werden.");
    return QCoreApplication::translate(
        "platform", "Dieses Zeichen ist unvollständig und kann nicht eingegeben werden.");
}

} // namespace platform::text
