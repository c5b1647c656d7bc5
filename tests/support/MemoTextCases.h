#pragma once

#include "TestSupport.h"

#include "AnsiCodec.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace testing_support {

// An access file, the access file editor's memo text for it, and what a save of that text
// writes: for the text rules alone and for the editor in the window.
struct MemoTextCase
{
    const char* row;
    QByteArray file;
    QString text;
    QByteArray saved;
};

inline const std::vector<MemoTextCase>& memoTextCases()
{
    static const std::vector<MemoTextCase> cases = [] {
        QByteArray everyByte;
        for (int b = 1; b < 256; ++b) {
            if (b != '\r' && b != '\n')
                everyByte += char(b);
        }
        return std::vector<MemoTextCase>{
            {"lf", "a\nb\n", "a\r\nb\r\n", "a\r\nb\r\n"},
            {"cr", "a\rb\r", "a\r\nb\r\n", "a\r\nb\r\n"},
            {"cr lf", "a\r\nb\r\n", "a\r\nb\r\n", "a\r\nb\r\n"},
            {"lf cr gives two breaks", "a\n\rb", "a\r\n\r\nb", "a\r\n\r\nb"},
            {"cr cr lf gives two breaks", "a\r\r\nb", "a\r\n\r\nb", "a\r\n\r\nb"},
            {"nul", bytes("a\r\nb\0c\r\n"), "a\r\nb", "a\r\nb"},
            {"nul first", bytes("\0a"), "", ""},
            {"no final break", "a\r\nb", "a\r\nb", "a\r\nb"},
            {"only breaks", "\n\n\r", "\r\n\r\n\r\n", "\r\n\r\n\r\n"},
            {"empty", "", "", ""},
            {"windows-1252", "B\xfcro \x80\x9f", QStringLiteral("Büro €Ÿ"), "B\xfcro \x80\x9f"},
            {"every other byte", everyByte, platform::ansi::toUnicode(everyByte), everyByte},
        };
    }();
    return cases;
}

} // namespace testing_support
