#pragma once

#include "TextCodec.h"

#include <QByteArrayView>

#include <unicode/ucol.h>

#include <stdexcept>
#include <string>

namespace testing_support {

// The order the list promises, asked of ICU for every pair with nothing in between: the oracle
// for the collator's rank table and the sort built on it.
class IcuOrder
{
public:
    IcuOrder()
    {
        UErrorCode status = U_ZERO_ERROR;
        m_collator = ucol_open("de", &status);
        if (U_FAILURE(status))
            throw std::runtime_error("no ICU collator");
        ucol_setStrength(m_collator, UCOL_SECONDARY);
    }
    ~IcuOrder() { ucol_close(m_collator); }
    IcuOrder(const IcuOrder&) = delete;
    IcuOrder& operator=(const IcuOrder&) = delete;

    // -1, 0 or 1.
    int operator()(QByteArrayView a, QByteArrayView b) const
    {
        const std::u16string left = decode(a), right = decode(b);
        const UCollationResult result = ucol_strcoll(
            m_collator, reinterpret_cast<const UChar*>(left.data()), int32_t(left.size()),
            reinterpret_cast<const UChar*>(right.data()), int32_t(right.size()));
        return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
    }

private:
    // Each line as the text it is: UTF-8 where it is, else Windows-1252.
    static std::u16string decode(QByteArrayView bytes)
    {
        const QString text = platform::text::toUnicode(bytes);
        return std::u16string(reinterpret_cast<const char16_t*>(text.constData()),
                              std::size_t(text.size()));
    }

    UCollator* m_collator = nullptr;
};

} // namespace testing_support
