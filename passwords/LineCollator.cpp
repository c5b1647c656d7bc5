#include "LineCollator.h"

#include "AnsiCodec.h"
#include "Exceptions.h"
#include "TextCodec.h"

#include <QCoreApplication>

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>
#include <unicode/unorm2.h>
#include <unicode/uset.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace passwords {

LineCollator::LineCollator()
{
    UErrorCode status = U_ZERO_ERROR;
    m_collator = ucol_open("de", &status);
    if (U_FAILURE(status))
        throw platform::Exception(QCoreApplication::translate(
            "passwords", "Die Liste kann nicht sortiert werden, weil die "
                         "Sortierregeln von ICU fehlen. Bitte installieren Sie "
                         "libicu neu."));
    // Secondary strength: "a" and "A" are equal, "a" and "ä" are not.
    ucol_setStrength(m_collator, UCOL_SECONDARY);
    rankBytes();
}

LineCollator::~LineCollator()
{
    ucol_close(m_collator);
}

void LineCollator::rankBytes()
{
    // Rank sequences stand for the collation only if the collator adds nothing between the
    // characters: punctuation keeps its weight, no level runs backwards, no digits are read as
    // numbers, and case is no level of its own.
    UErrorCode status = U_ZERO_ERROR;
    const auto is = [&](UColAttribute attribute, UColAttributeValue value) {
        return ucol_getAttribute(m_collator, attribute, &status) == value && U_SUCCESS(status);
    };
    if (!is(UCOL_STRENGTH, UCOL_SECONDARY) || !is(UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE) ||
        !is(UCOL_FRENCH_COLLATION, UCOL_OFF) || !is(UCOL_CASE_LEVEL, UCOL_OFF) ||
        !is(UCOL_NUMERIC_COLLATION, UCOL_OFF))
        return;

    const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
    if (U_FAILURE(status))
        return;

    // One collation element each, with a primary weight; remember its secondary weight.
    std::array<bool, 256> single{};
    std::array<uint32_t, 256> secondary{};
    for (int byte = 1; byte < 256; ++byte) {
        const UChar c = platform::ansi::toUnicode(char(byte));
        if (u_getCombiningClass(c) != 0 || !unorm2_isNormalized(nfd, &c, 1, &status))
            continue;
        std::unique_ptr<UCollationElements, decltype(&ucol_closeElements)> elements(
            ucol_openElements(m_collator, &c, 1, &status), &ucol_closeElements);
        if (U_FAILURE(status))
            return;
        const int32_t first = ucol_next(elements.get(), &status);
        const int32_t second = ucol_next(elements.get(), &status);
        if (U_FAILURE(status))
            return;
        if (first == UCOL_NULLORDER || second != UCOL_NULLORDER || ucol_primaryOrder(first) == 0)
            continue;
        single[std::size_t(byte)] = true;
        secondary[std::size_t(byte)] = uint32_t(ucol_secondaryOrder(first));
    }
    // Every ranked byte must carry the same secondary weight: that of "a".
    const uint32_t common = secondary['a'];
    if (!single['a'])
        return;
    for (std::size_t byte = 0; byte < 256; ++byte)
        single[byte] = single[byte] && secondary[byte] == common;

    // A contraction or a context (ICU has "l·") changes the weights of its characters.
    // A line holding one must contain all its characters, so leaving out all but its first
    // keeps every ranked line free of it. Characters outside Windows-1252 never occur.
    std::unique_ptr<USet, decltype(&uset_close)> contractions(uset_openEmpty(), &uset_close);
    ucol_getContractionsAndExpansions(m_collator, contractions.get(), nullptr, true, &status);
    if (U_FAILURE(status))
        return;
    std::array<uint8_t, 0x10000> byteOf{};
    for (int byte = 1; byte < 256; ++byte)
        byteOf[platform::ansi::toUnicode(char(byte))] = uint8_t(byte);
    const int32_t items = uset_getItemCount(contractions.get());
    for (int32_t i = 0; i < items; ++i) {
        UChar32 from = 0, to = 0;
        UChar text[64];
        const int32_t length = uset_getItem(contractions.get(), i, &from, &to, text,
                                            int32_t(std::size(text)), &status);
        if (U_FAILURE(status))
            return;
        if (length == 0)
            continue; // a range of single characters, no contraction
        const bool representable =
            std::all_of(text, text + length, [&](UChar c) { return byteOf[c] != 0; });
        if (representable)
            for (int32_t k = 1; k < length; ++k)
                single[byteOf[text[k]]] = false;
    }

    // Ranks by the collator's own order of the single characters; equal ones share a rank.
    std::vector<uint8_t> bytes;
    for (int byte = 1; byte < 256; ++byte)
        if (single[std::size_t(byte)])
            bytes.push_back(uint8_t(byte));
    const auto order = [this](uint8_t a, uint8_t b) {
        const char left = char(a), right = char(b);
        return compareByIcu(QByteArrayView(&left, 1), QByteArrayView(&right, 1));
    };
    std::stable_sort(bytes.begin(), bytes.end(),
                     [&](uint8_t a, uint8_t b) { return order(a, b) < 0; });
    uint8_t rank = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 0 || order(bytes[i - 1], bytes[i]) != 0)
            ++rank;
        m_ranks[bytes[i]] = rank;
    }
}

int32_t LineCollator::decode(QByteArrayView line, std::u16string& buffer) const
{
    // ICU takes int32_t lengths; -1 would mean "NUL-terminated", which lines never are.
    line = line.first(std::min<qsizetype>(line.size(), INT32_MAX));
    if (platform::text::isUtf8(line)) {
        const QString text = platform::text::decode(line, platform::text::Encoding::Utf8);
        buffer.assign(reinterpret_cast<const char16_t*>(text.constData()),
                      std::size_t(text.size()));
    } else {
        buffer.resize(std::size_t(line.size()));
        for (qsizetype i = 0; i < line.size(); ++i)
            buffer[std::size_t(i)] = platform::ansi::toUnicode(line[i]);
    }
    return int32_t(buffer.size());
}

namespace {

// Whether a line that holds a byte beyond ASCII (high set) is UTF-8, and so no line of ranks.
bool utf8BeyondAscii(uint8_t high, QByteArrayView line)
{
    return (high & 0x80) != 0 && platform::text::isUtf8(line);
}

} // namespace

bool LineCollator::isRanked(QByteArrayView line) const
{
    // No early exit: one pass without branches is faster on the lines that pass.
    uint8_t all = 1;
    uint8_t high = 0;
    for (char c : line) {
        all &= uint8_t(rank(c) != 0);
        high |= uint8_t(c);
    }
    return all != 0 && !utf8BeyondAscii(high, line);
}

std::optional<uint64_t> LineCollator::rankPrefix(QByteArrayView line) const
{
    uint64_t prefix = 0;
    uint8_t all = 1;
    uint8_t high = 0;
    const qsizetype n = std::min<qsizetype>(line.size(), 8);
    for (qsizetype i = 0; i < n; ++i) {
        const uint8_t r = rank(line[i]);
        all &= uint8_t(r != 0);
        high |= uint8_t(line[i]);
        prefix |= uint64_t(r) << (56 - 8 * i);
    }
    if (all == 0)
        return std::nullopt;
    // The rest by ranks alone; the whole line decides whether it is UTF-8.
    for (char c : line.sliced(n)) {
        all &= uint8_t(rank(c) != 0);
        high |= uint8_t(c);
    }
    if (all == 0 || utf8BeyondAscii(high, line))
        return std::nullopt;
    return prefix;
}

int LineCollator::compareRanked(QByteArrayView a, QByteArrayView b) const
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int order = int(rank(a[i])) - int(rank(b[i]));
        if (order != 0)
            return order;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int LineCollator::compare(QByteArrayView a, QByteArrayView b) const
{
    if (isRanked(a) && isRanked(b))
        return compareRanked(a, b);
    return compareByIcu(a, b);
}

int LineCollator::compareByIcu(QByteArrayView a, QByteArrayView b) const
{
    const int32_t leftLength = decode(a, m_left);
    const int32_t rightLength = decode(b, m_right);
    return ucol_strcoll(m_collator, reinterpret_cast<const UChar*>(m_left.data()), leftLength,
                        reinterpret_cast<const UChar*>(m_right.data()), rightLength);
}

void LineCollator::appendSortKey(QByteArrayView line, std::string& keys) const
{
    const int32_t length = decode(line, m_left);
    const auto* text = reinterpret_cast<const UChar*>(m_left.data());
    const std::size_t start = keys.size();
    int32_t room = int32_t(std::clamp<qint64>(qint64(length) * 3, 64, INT32_MAX));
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
