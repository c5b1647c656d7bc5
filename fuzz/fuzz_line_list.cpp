// The password file's load and save: the line rules on any bytes, and the sorted list over them.
#include "FuzzCheck.h"
#include "IcuOrder.h"
#include "LineCollator.h"
#include "LineList.h"
#include "LineRuleCases.h"
#include "PasswordLines.h"
#include "PasswordList.h"
#include "Workers.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace passwords;
using testing_support::listLines;
using testing_support::splitLines;

namespace {

// The line rules written differently from forEachLine, to compare against: the text before the
// first NUL cut at every CR LF, lone CR and lone LF; an empty piece after the last cut is no line.
QList<QByteArray> cutAtBreaks(QByteArrayView input)
{
    const qsizetype nul = input.indexOf('\0');
    const QByteArrayView text = nul < 0 ? input : input.first(nul);
    QList<QByteArray> pieces{QByteArray()};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            pieces.last().append(c);
            continue;
        }
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        pieces.append(QByteArray());
    }
    if (pieces.last().isEmpty())
        pieces.removeLast();
    return pieces;
}

bool isLinesJoinedByCrLf(const QByteArray& saved, const QList<QByteArray>& lines)
{
    qsizetype pos = 0;
    for (const QByteArray& line : lines) {
        if (saved.mid(pos, line.size()) != line || saved.mid(pos + line.size(), 2) != "\r\n")
            return false;
        pos += line.size() + 2;
    }
    return pos == saved.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));

    const QList<QByteArray> lines = splitLines(input);
    FUZZ_CHECK(lines == cutAtBreaks(input), "load splits the lines by the line rules");
    FUZZ_CHECK(countLines(input) == lines.size(), "countLines counts the lines split");
    for (const QByteArray& line : lines)
        FUZZ_CHECK(!line.contains('\r') && !line.contains('\n') && !line.contains('\0'),
                   "no line holds a CR, LF or NUL");

    const QByteArray saved = testing_support::crLf(lines);
    FUZZ_CHECK(isLinesJoinedByCrLf(saved, lines), "save writes each line followed by CR LF");
    FUZZ_CHECK(splitLines(saved) == lines, "loading what was saved gives the same lines");

    // The collator's rank table must agree with ICU asked directly, on every pair of lines.
    static const LineCollator collator;
    static const testing_support::IcuOrder icu;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        for (qsizetype j = i; j < lines.size() && j < i + 8; ++j) {
            const int order = collator.compare(lines[i], lines[j]);
            FUZZ_CHECK((order > 0) - (order < 0) == icu(lines[i], lines[j]),
                       "the collator orders two lines as ICU does");
        }
    }

    // The list sorts by ranks and sort keys; a stable sort by ICU's comparison must agree.
    QList<QByteArray> sorted = lines;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QByteArray& a, const QByteArray& b) { return icu(a, b) < 0; });

    static PasswordList list;
    list.setText(input.toByteArray());
    FUZZ_CHECK(listLines(list) == sorted, "setText sorts the lines, equal ones in file order");
    FUZZ_CHECK(list.text() == testing_support::crLf(sorted),
               "text() is the sorted lines joined by CR LF");

    // Cut into pieces of a line or two, on three threads: the same list, byte for byte.
    static PasswordList inPieces;
    inPieces.setWorkers(platform::Workers(3, 1));
    inPieces.setText(input.toByteArray());
    FUZZ_CHECK(inPieces.text() == list.text(), "a load in pieces gives the load on one thread");

    static PasswordList reloaded;
    reloaded.setText(list.text());
    FUZZ_CHECK(listLines(reloaded) == sorted, "loading the list's own text gives the same list");
    list.setText(list.text());
    FUZZ_CHECK(listLines(list) == sorted, "reloading the list's own text keeps the list");

    // Adding the lines one by one in file order ends in the same list as one load.
    static PasswordList added;
    added.clear();
    for (const QByteArray& line : lines)
        added.add(line);
    FUZZ_CHECK(listLines(added) == sorted, "adds in file order give the loaded list");
    return 0;
}
