#pragma once

#include "LineList.h"
#include "PasswordList.h"

#include <QByteArray>
#include <QList>

// The password side's lines as lists of byte arrays, to compare with what a test expects. The
// program itself never needs them as copies.
namespace testing_support {

// The lines of a text by the password file's line rules.
inline QList<QByteArray> splitLines(QByteArrayView text)
{
    QList<QByteArray> lines;
    passwords::forEachLine(text, [&](qsizetype offset, qsizetype size) {
        lines.append(text.sliced(offset, size).toByteArray());
    });
    return lines;
}

// The list's lines in list order.
inline QList<QByteArray> listLines(const passwords::PasswordList& list)
{
    QList<QByteArray> lines;
    lines.reserve(list.count());
    for (int i = 0; i < list.count(); ++i)
        lines.append(list.line(i));
    return lines;
}

} // namespace testing_support
