#include "LineCollator.h"

#include "AnsiCodec.h"
#include "Exceptions.h"

#include <unicode/ucol.h>

#include <climits>

namespace passwords {

LineCollator::LineCollator()
{
    UErrorCode status = U_ZERO_ERROR;
    m_collator = ucol_open("de", &status);
    if (U_FAILURE(status))
        throw platform::Exception(QStringLiteral("Sortierung nicht verfügbar"));
    // Secondary strength: "a" and "A" are equal, "a" and "ä" are not.
    ucol_setStrength(m_collator, UCOL_SECONDARY);
}

LineCollator::~LineCollator()
{
    ucol_close(m_collator);
}

const char16_t* LineCollator::decode(QByteArrayView line, std::u16string& buffer) const
{
    buffer.resize(std::size_t(line.size()));
    for (qsizetype i = 0; i < line.size(); ++i)
        buffer[std::size_t(i)] = platform::ansi::toUnicode(line[i]);
    return buffer.data();
}

int LineCollator::compare(QByteArrayView a, QByteArrayView b) const
{
    const char16_t* left = decode(a, m_left);
    const char16_t* right = decode(b, m_right);
    // ICU takes int32_t lengths; -1 would mean "NUL-terminated", which lines never are.
    const auto length = [](qsizetype n) { return int32_t(std::min<qsizetype>(n, INT32_MAX)); };
    return ucol_strcoll(m_collator, reinterpret_cast<const UChar*>(left), length(a.size()),
                        reinterpret_cast<const UChar*>(right), length(b.size()));
}

void LineCollator::appendSortKey(QByteArrayView line, std::string& keys) const
{
    const auto* text = reinterpret_cast<const UChar*>(decode(line, m_left));
    const auto length = int32_t(std::min<qsizetype>(line.size(), INT32_MAX));
    const std::size_t start = keys.size();
    int32_t room = std::max<int32_t>(64, length * 3);
    for (;;) {
        keys.resize(start + std::size_t(room));
        auto* out = reinterpret_cast<uint8_t*>(keys.data() + start);
        const int32_t needed = ucol_getSortKey(m_collator, text, length, out, room);
        if (needed <= room) {
            // Drop ICU's terminating zero byte.
            keys.resize(start + std::size_t(needed > 0 ? needed - 1 : 0));
            return;
        }
        room = needed;
    }
}

} // namespace passwords
