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

} // namespace passwords
