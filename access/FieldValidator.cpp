/*
 * Judges the whole text, not the edited spot, and answers Acceptable or Invalid, never
 * Intermediate.
 */
#include "FieldValidator.h"

#include "AnsiCodec.h"

namespace htaccess {

QValidator::State FieldValidator::validate(QString& input, int&) const
{
    const bool oneLine = !input.contains(QLatin1Char('\r')) && !input.contains(QLatin1Char('\n'));
    return oneLine && platform::ansi::canEncode(input) ? Acceptable : Invalid;
}

} // namespace htaccess
