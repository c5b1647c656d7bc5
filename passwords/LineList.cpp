#include "LineList.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace passwords {

namespace {

// How many bytes of x carry 0x80 (at most eight, so the byte sum fits in the top byte).
int flagged(uint64_t flags)
{
    return int(((flags >> 7) * 0x0101010101010101) >> 56);
}

} // namespace

qsizetype countLines(QByteArrayView text)
{
    const qsizetype nul = text.indexOf('\0');
    const qsizetype end = nul < 0 ? text.size() : nul;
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

} // namespace passwords
