/*
 * Accepts a text only when it holds neither CR nor LF and fits Windows-1252.
 */
#include "FieldValidator.h"

#include "AnsiCodec.h"

namespace platform {

QValidator::State FieldValidator::validate(QString& input, int&) const
{
    const bool oneLine = !input.contains(QLatin1Char('\r')) && !input.contains(QLatin1Char('\n'));
    return oneLine && ansi::canEncode(input) ? Acceptable : Invalid;
}

} // namespace platform
