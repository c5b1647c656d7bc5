#pragma once

#include "LineCollator.h"

#include <QByteArrayView>

#include <vector>

namespace passwords {

// One line of a text: where it starts and how long it is.
struct LineSpan
{
    qsizetype offset;
    qsizetype size;
};

// Puts the lines of text into the collator's order; lines that compare equal keep their order.
// The result keeps the capacity of the input, room reserved for adds.
// Throws std::length_error for more than 2^32 - 1 lines.
void sortLines(const LineCollator& collator, QByteArrayView text, std::vector<LineSpan>& lines);

} // namespace passwords
