#pragma once

#include <QValidator>

namespace htaccess {

// For a field whose text becomes part of one line of a file: refuses a character without a
// Windows-1252 byte and a line break (a paste may carry both), so that what the field shows is
// what gets written, on its line. A refused keystroke or paste leaves the field as it was.
class FieldValidator : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override;
};

} // namespace htaccess
