#pragma once

#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

struct UCollator;

namespace passwords {

// Orders password lines as a person expects: German rules, letter case ignored (accents are
// not). A line is the text its bytes are (platform::text: UTF-8, or else Windows-1252). Backed by
// ICU, which Qt's own collation uses as well; ICU is called directly because large loads need its
// raw sort keys.
//
// Most lines need no ICU call: a byte whose character the collator maps to one collation element
// of its own (a primary weight and the secondary weight all of them share, no contraction, no
// context) gets a rank, its primary weight's place among theirs, read from the collator when it
// is made. Lines of ranked bytes alone ("ranked lines") then compare as their rank sequences do;
// any other line goes to ICU. Ranks are those of Windows-1252 bytes, so a UTF-8 line beyond ASCII
// is no ranked line.
class LineCollator
{
public:
    LineCollator();
    ~LineCollator();
    LineCollator(const LineCollator&) = delete;
    LineCollator& operator=(const LineCollator&) = delete;

    // Negative, zero or positive, like strcmp.
    int compare(QByteArrayView a, QByteArrayView b) const;

    // Appends the line's sort key: keys compare bytewise as their lines compare.
    void appendSortKey(QByteArrayView line, std::string& keys) const;

    // 1 to 255 for a ranked byte, 0 for any other.
    uint8_t rank(char byte) const { return m_ranks[uint8_t(byte)]; }
    bool isRanked(QByteArrayView line) const;
    // For a ranked line, the ranks of its first eight bytes, first byte highest, zeros after its
    // end: prefixes order as far as they reach as the lines do. Nothing for any other line.
    std::optional<uint64_t> rankPrefix(QByteArrayView line) const;
    // compare() for two ranked lines.
    int compareRanked(QByteArrayView a, QByteArrayView b) const;

private:
    // The line's text in buffer; returns its length.
    int32_t decode(QByteArrayView line, std::u16string& buffer) const;
    int compareByIcu(QByteArrayView a, QByteArrayView b) const;
    void rankBytes();

    UCollator* m_collator = nullptr;
    std::array<uint8_t, 256> m_ranks{};
    mutable std::u16string m_left;
    mutable std::u16string m_right;
};

} // namespace passwords
