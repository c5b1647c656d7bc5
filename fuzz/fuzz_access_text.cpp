// The access file editor's load and save on any bytes.
#include "AccessText.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>

using namespace pfw::access;

namespace {

// Looks both ways from each break, so "\n\r" fails at its first byte and "\r\n\n" at its last;
// empty input passes.
bool breaksAreAllCrLf(QByteArrayView bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const bool lf = bytes[i] == '\n';
        const bool cr = bytes[i] == '\r';
        // The size test comes first because a CR in last place has no following byte to read.
        if (cr && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))
            return false;
        if (lf && (i == 0 || bytes[i - 1] != '\r'))
            return false;
    }
    return true;
}

// Makes texts comparable whatever form their breaks take: "a\nb" and "a\r\nb" both give "ab".
QByteArray withoutBreaks(QByteArrayView bytes)
{
    QByteArray out;
    for (char c : bytes) {
        if (c != '\r' && c != '\n')
            out += c;
    }
    return out;
}

// Each CR LF, lone CR and lone LF counts once.
qsizetype breakCount(QByteArrayView bytes)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Steps onto the LF of a pair, which the next test then counts: "\r\n\r" gives 2, "\n\r"
        // also 2.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        if (bytes[i] == '\r' || bytes[i] == '\n')
            ++count;
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype nul = input.indexOf('\0');
    // With no NUL, indexOf gives -1 and the whole input counts; a leading NUL leaves an empty
    // view, so the checks below then require empty output.
    const QByteArrayView beforeNul = nul < 0 ? input : input.first(nul);

    const QString memo = memoTextFromFile(input);
    const QByteArray saved = fileBytesFromMemo(memo);
    FUZZ_CHECK(!saved.contains('\0'), "no NUL is saved");
    FUZZ_CHECK(breaksAreAllCrLf(saved), "no bare CR or LF is left");
    FUZZ_CHECK(withoutBreaks(saved) == withoutBreaks(beforeNul),
               "every byte before the first NUL other than a break is kept, in order");
    FUZZ_CHECK(breakCount(saved) == breakCount(beforeNul), "each break of the file stays one");

    FUZZ_CHECK(memoTextFromFile(saved) == memo, "loading what was saved gives the same text");
    FUZZ_CHECK(fileBytesFromMemo(memoTextFromFile(saved)) == saved, "a second save is the same");
    return 0;
}
