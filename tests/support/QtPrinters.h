/*
 * Prints Qt strings and byte arrays in quotes, with the control and 8-bit bytes of an array
 * escaped, so that differing line breaks show.
 */
#pragma once

// Readable failure messages for Qt strings in GoogleTest (found by argument-dependent lookup).

#include <QByteArray>
#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << '"';
    for (char c : bytes) {
        // A signed char could be negative and index before the digits; as unsigned, 0xfc gives "f"
        // and "c".
        const auto b = static_cast<unsigned char>(c);
        if (b == '\r')
            *os << "\\r";
        else if (b == '\n')
            *os << "\\n";
        else if (b == '"' || b == '\\')
            *os << '\\' << c;
        else if (b < 0x20 || b >= 0x7f)
            *os << "\\x"
                << "0123456789abcdef"[b >> 4] << "0123456789abcdef"[b & 15];
        else
            *os << c;
    }
    *os << '"';
}
