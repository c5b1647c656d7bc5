#pragma once

#include "LineCollator.h"

#include <QByteArrayView>

#include <cstdint>
#include <vector>

namespace passwords {

// One line of a text: where it starts and how long it is, each in 48 bits, so that an index of
// a million lines takes 12 MB instead of 16 (a large list's peak memory is two copies of the file
// and its index).
class LineSpan
{
public:
    LineSpan(qsizetype offset, qsizetype size)
        : m_offsetLow(uint32_t(offset)), m_sizeLow(uint32_t(size)),
          m_high(uint32_t(uint64_t(offset) >> 32) | (uint32_t(uint64_t(size) >> 32) << 16))
    {}
    qsizetype offset() const { return qsizetype(m_offsetLow | (uint64_t(m_high & 0xffff) << 32)); }
    qsizetype size() const { return qsizetype(m_sizeLow | (uint64_t(m_high >> 16) << 32)); }
    void setOffset(qsizetype offset) { *this = LineSpan(offset, size()); }

private:
    uint32_t m_offsetLow;
    uint32_t m_sizeLow;
    uint32_t m_high;
};
static_assert(sizeof(LineSpan) == 12);

// Puts the lines of text into the collator's order; lines that compare equal keep their order.
// The result keeps the capacity of the input, room reserved for adds.
// Throws std::length_error for more than 2^32 - 1 lines.
void sortLines(const LineCollator& collator, QByteArrayView text, std::vector<LineSpan>& lines);

} // namespace passwords
