#pragma once

// Included first by every test file. GoogleTest picks a printer for a type where it first meets
// it; a file that saw no printer of ours would instantiate its byte dump for the same type, and
// the linker would keep either. So the printers live here and nowhere else.

#include <QByteArray>
#include <QPoint>
#include <QSize>
#include <QString>

#include <cstddef>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << '"';
    for (char c : bytes) {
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

inline void PrintTo(const QPoint& point, std::ostream* os)
{
    *os << '(' << point.x() << ", " << point.y() << ')';
}

inline void PrintTo(const QSize& size, std::ostream* os)
{
    *os << size.width() << 'x' << size.height();
}

namespace testing_support {

// A string literal as bytes, NULs included: QByteArray's own constructor stops at the first.
template <std::size_t N> QByteArray bytes(const char (&text)[N])
{
    return QByteArray(text, qsizetype(N - 1));
}

// Every byte but NUL, CR and LF, over and over: one line of `size` bytes.
inline QByteArray eightBitLine(qsizetype size)
{
    QByteArray line(size, Qt::Uninitialized);
    int b = 0;
    for (char& c : line) {
        do
            b = b % 255 + 1;
        while (b == '\r' || b == '\n');
        c = char(b);
    }
    return line;
}

} // namespace testing_support
