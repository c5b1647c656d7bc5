#include "TextCodec.h"

#include "AnsiCodec.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform::text {

namespace {

constexpr qsizetype Invalid = 0;
constexpr qsizetype Cut = -1;

// The length of the UTF-8 sequence that starts at p (before end); Invalid when none does, Cut
// when end comes before a sequence that is right so far is whole.
qsizetype sequenceAt(const unsigned char* p, const unsigned char* end)
{
    const unsigned char lead = *p;
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    // The range of the second byte: narrower after E0 (overlong), ED (surrogates), F0 (overlong)
    // and F4 (beyond U+10FFFF).
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return Invalid;
    }
    for (qsizetype i = 1; i < length; ++i) {
        if (p + i >= end)
            return Cut;
        const unsigned char c = p[i];
        if (i == 1 ? (c < low || c > high) : (c & 0xC0) != 0x80)
            return Invalid;
    }
    return length;
}

// Where the bytes stop being UTF-8: their size when they are, or the place of a cut sequence at
// their end (cut set), or of the first byte that is wrong.
qsizetype utf8Extent(QByteArrayView bytes, bool& cut)
{
    const auto* const start = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* p = start;
    const auto* const end = p + bytes.size();
    cut = false;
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
        if (n <= 0) {
            cut = n == Cut;
            break;
        }
        p += n;
    }
    return p - start;
}

} // namespace

bool isUtf8(QByteArrayView bytes)
{
    bool cut = false;
    return utf8Extent(bytes, cut) == bytes.size();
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

bool Utf8Pieces::check(QByteArrayView piece)
{
    if (!m_cut.isEmpty()) {
        // The cut sequence with as much of the piece as it can take; at most four bytes.
        const QByteArray head =
            m_cut + piece.first(std::min<qsizetype>(piece.size(), 3)).toByteArray();
        const auto* p = reinterpret_cast<const unsigned char*>(head.constData());
        const qsizetype n = sequenceAt(p, p + head.size());
        if (n == Invalid)
            return false;
        if (n == Cut) {
            m_cut = head;
            return true;
        }
        piece = piece.sliced(n - m_cut.size());
        m_cut.clear();
    }
    bool cut = false;
    const qsizetype extent = utf8Extent(piece, cut);
    if (extent == piece.size())
        return true;
    if (!cut)
        return false;
    m_cut = piece.sliced(extent).toByteArray();
    return true;
}

bool Utf8Pieces::take(QByteArrayView piece, QString& text)
{
    if (!m_valid)
        return false;
    m_valid = check(piece);
    if (m_valid)
        text += m_decoder.decode(piece);
    return m_valid;
}

bool Utf8Pieces::finish()
{
    return m_valid && m_cut.isEmpty();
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
