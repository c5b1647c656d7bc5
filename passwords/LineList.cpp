#include "LineList.h"

namespace passwords {

qsizetype countLines(QByteArrayView text)
{
    const qsizetype nul = text.indexOf('\0');
    const qsizetype end = nul < 0 ? text.size() : nul;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    qsizetype breaks = 0;
    unsigned char previous = 0;
    for (qsizetype i = 0; i < end; ++i) {
        const unsigned char c = bytes[i];
        breaks += (c == '\r') | (c == '\n' && previous != '\r');
        previous = c;
    }
    const bool lastLineOpen = end > 0 && bytes[end - 1] != '\r' && bytes[end - 1] != '\n';
    return breaks + (lastLineOpen ? 1 : 0);
}

QList<QByteArray> splitLines(QByteArrayView text)
{
    QList<QByteArray> lines;
    forEachLine(text, [&](qsizetype offset, qsizetype size) {
        lines.append(text.sliced(offset, size).toByteArray());
    });
    return lines;
}

} // namespace passwords
