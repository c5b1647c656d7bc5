#pragma once

#include <QByteArrayView>

#include <string>

struct UCollator;

namespace passwords {

// Orders password lines as a person expects: German rules, letter case ignored (accents are
// not). Lines are Windows-1252 bytes. Backed by ICU, which Qt's own collation uses as well; ICU
// is called directly because large loads need its raw sort keys.
class LineCollator
{
public:
    LineCollator();
    ~LineCollator();
    LineCollator(const LineCollator&) = delete;
    LineCollator& operator=(const LineCollator&) = delete;

    // Negative, zero or positive, like strcmp.
    int compare(QByteArrayView a, QByteArrayView b) const;

    // Appends the line's sort key: keys compare bytewise as their lines compare.
    void appendSortKey(QByteArrayView line, std::string& keys) const;

private:
    const char16_t* decode(QByteArrayView line, std::u16string& buffer) const;

    UCollator* m_collator = nullptr;
    mutable std::u16string m_left;
    mutable std::u16string m_right;
};

} // namespace passwords
