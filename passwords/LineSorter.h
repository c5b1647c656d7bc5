#pragma once

#include "LineCollator.h"
#include "LineList.h"
#include "Workers.h"

#include <QByteArrayView>

#include <cstdint>
#include <vector>

namespace passwords {

// Puts the lines of text into the collator's order; lines that compare equal keep their order.
// The result keeps the capacity of the input, room reserved for adds. The lines ICU must order
// are sorted on this thread, the others on the workers' threads too; the result is the same for
// any number of them.
// Throws platform::Exception for more than INT_MAX lines.
void sortLines(const LineCollator& collator, QByteArrayView text, std::vector<LineSpan>& lines,
               const platform::Workers& workers);

} // namespace passwords
