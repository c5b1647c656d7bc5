#include "LineList.h"

namespace passwords {

QList<QByteArray> splitLines(QByteArrayView text)
{
    QList<QByteArray> lines;
    forEachLine(text, [&](qsizetype offset, qsizetype size) {
        lines.append(text.sliced(offset, size).toByteArray());
    });
    return lines;
}

QByteArray joinLines(const QList<QByteArray>& lines)
{
    qsizetype total = 0;
    for (const QByteArray& line : lines)
        total += line.size() + 2;
    QByteArray text;
    text.reserve(total);
    for (const QByteArray& line : lines)
        text.append(line).append("\r\n", 2);
    return text;
}

} // namespace passwords
