#pragma once

#include <QValidator>

namespace platform {

// Refuses, as it is typed or pasted, any character that Windows-1252 cannot hold, so that the
// text reaches the 8-bit file (and the hash) as the user sees it, never with a '?' in its place.
class AnsiValidator : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override;
};

} // namespace platform
