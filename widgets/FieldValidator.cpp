/*
 * Vets a line edit's text as it changes and remembers why it was refused. validate() stores the
 * reason in m_refusal before it returns Invalid; the field then emits inputRejected, which the
 * constructor's connection turns into refused() with that reason.
 */
#include "FieldValidator.h"

#include "TextCodec.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace platform {

namespace {

bool isBreak(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

} // namespace

FieldValidator::FieldValidator(QLineEdit* field, Rule rule)
    : QValidator(field), m_rule(std::move(rule))
{
    // Emitted before the field takes its text back.
    connect(field, &QLineEdit::inputRejected, this,
            [this, field] { emit refused(field, m_refusal); });
}

QValidator::State FieldValidator::validate(QString& input, int& pos) const
{
    // A paste leaves the cursor after what it put in: a break there came with the paste.
    for (QLatin1StringView ending :
         {QLatin1StringView("\r\n"), QLatin1StringView("\n"), QLatin1StringView("\r")}) {
        // CR LF is tried first: "ab" plus CR LF with pos 4 becomes "ab" with pos 2, where trying
        // LF first would leave the CR to be refused below. Only one break is taken off, so a
        // second one is still refused.
        if (pos >= ending.size() && QStringView(input).first(pos).endsWith(ending)) {
            input.remove(pos - ending.size(), ending.size());
            pos -= int(ending.size());
            break;
        }
    }
    if (std::any_of(input.cbegin(), input.cend(), isBreak)) {
        m_refusal = lineBreakText();
        return Invalid;
    }
    if (!text::canEncode(input, text::Encoding::Utf8)) {
        m_refusal = text::cannotHoldText(text::Encoding::Utf8);
        return Invalid;
    }
    // The field's rule comes last and so sees only text without breaks that UTF-8 can hold.
    if (m_rule) {
        if (std::optional<QString> problem = m_rule(input)) {
            m_refusal = *problem;
            return Invalid;
        }
    }
    return Acceptable;
}

QString lineBreakText()
{
    return QCoreApplication::translate("platform",
                                       "Ein Zeilenumbruch kann hier nicht eingegeben werden.");
}

} // namespace platform
