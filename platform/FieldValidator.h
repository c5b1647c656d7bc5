#pragma once

#include <QValidator>

namespace platform {

// For a single-line field whose text becomes part of one line of an 8-bit file: refuses, as it
// is typed or pasted, a character that Windows-1252 cannot hold (it would reach the file, or the
// hash, as '?') and a line break (a paste may carry one, and it would start a new line in the
// file). A refused keystroke or paste leaves the field as it was.
class FieldValidator : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override;
};

} // namespace platform
