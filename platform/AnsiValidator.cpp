/*
 * Judges the whole text at each change: Acceptable or Invalid, never Intermediate.
 */
#include "AnsiValidator.h"

#include "AnsiCodec.h"

namespace platform {

QValidator::State AnsiValidator::validate(QString& input, int&) const
{
    return ansi::canEncode(input) ? Acceptable : Invalid;
}

} // namespace platform
