#pragma once

#include <QValidator>

#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

namespace platform {

// For a single-line field whose text becomes part of one line of a file, in UTF-8: refuses, as
// it is typed or pasted, a character that has no UTF-8 bytes (a lone half of a surrogate pair), a
// line break (it would start a new line in the file), and whatever the field's own rule refuses. A
// refused keystroke or paste leaves the field as it was and shows its reason at the field. A paste
// that ends in one line break (LF, CR LF or a lone CR), as copied from a terminal or another
// system's editor, is taken without it.
class FieldValidator : public QValidator
{
    Q_OBJECT

public:
    // The reason a text cannot stand in the field, or nothing when it can.
    using Rule = std::function<std::optional<QString>(const QString&)>;

    explicit FieldValidator(QLineEdit* field, Rule rule = {});

    State validate(QString& input, int& pos) const override;

    // The reason validate() last refused a text.
    QString refusal() const { return m_refusal; }

signals:
    // A keystroke or paste was refused: the reason belongs at the field, where the user looks.
    void refused(QWidget* field, const QString& reason);

private:
    Rule m_rule;
    mutable QString m_refusal;
};

QString lineBreakText();

} // namespace platform
