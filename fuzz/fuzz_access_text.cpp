// The access file editor's load and save on any bytes, the way the editor takes them: the session
// reads the file, its pieces are made into the memo's paragraphs, and a save reads the memo out.
#include "AccessSession.h"
#include "AccessText.h"
#include "FuzzCheck.h"
#include "TextCodec.h"
#include "TFlatMemo.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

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

void write(const QString& fileName, QByteArrayView bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes.data(), bytes.size()) != bytes.size())
        std::abort();
}

// The memo lives in a widget, so the program needs an application, offscreen, for its run.
struct Editor
{
    Editor()
    {
        if (!folder.isValid())
            std::abort();
    }

    // The editor's open of these bytes; returns the memo's text.
    QString open(QByteArrayView bytes)
    {
        write(file, bytes);
        htaccess::AccessSession session;
        platform::TFlatMemo::Builder builder;
        platform::TFlatMemo::Paragraphs paragraphs(
            [&builder](QString&& piece) { builder.insert(piece); });
        session.load(file, [&paragraphs](QByteArrayView shown, qint64, qint64) {
            paragraphs.appendAnsi(shown);
        });
        paragraphs.finish();
        memo.takeText(builder.finish(memo.thread()));
        // Read as Windows-1252, which every byte is, the memo saves in it.
        memo.setEncoding(platform::text::Encoding::Windows1252);
        return memo.Text();
    }

    // Before the application, which reads it.
    bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[16] = "fuzz_access";
    char* argv[2] = {name, nullptr};
    QApplication application{argc, argv};
    QTemporaryDir folder;
    QString file = folder.filePath(QStringLiteral(".htaccess"));
    platform::TFlatMemo memo;
};

Editor& editor()
{
    static Editor instance;
    return instance;
}

QString opened(QByteArrayView bytes)
{
    return editor().open(bytes);
}

// What the editor's save writes of the memo as it stands.
QByteArray saved()
{
    platform::TFlatMemo::ByteReader reader(editor().memo);
    QByteArray bytes;
    char piece[4096];
    for (qsizetype count = sizeof piece; count == qsizetype(sizeof piece);) {
        count = reader.read(piece, sizeof piece);
        bytes.append(piece, count);
    }
    return bytes;
}

} // namespace

// The font library's: the memo's layout has Qt's font database look fonts up, and fontconfig
// keeps some of what it allocates then without a pointer to it. libFuzzer checks for leaks after
// each input, so an input that makes the layout look once more shows them as its own.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype nul = input.indexOf('\0');
    const QByteArrayView beforeNul = nul < 0 ? input : input.first(nul);

    const QString memo = opened(input);
    const QByteArray save = saved();
    FUZZ_CHECK(!save.contains('\0'), "no NUL is saved");
    FUZZ_CHECK(breaksAreAllCrLf(save), "no bare CR or LF is left");
    FUZZ_CHECK(withoutBreaks(save) == withoutBreaks(beforeNul),
               "every byte before the first NUL other than a break is kept, in order");
    FUZZ_CHECK(breakCount(save) == breakCount(beforeNul), "each break of the file stays one");

    // The paragraphs take a file in whatever pieces it is read: split anywhere, a CR LF among.
    {
        const QByteArrayView shown = htaccess::memoPartOfFile(input);
        const qsizetype split = shown.isEmpty() ? 0 : qsizetype(data[0]) % (shown.size() + 1);
        platform::TFlatMemo::Builder builder;
        builder.appendAnsi(shown.first(split));
        builder.appendAnsi(shown.sliced(split));
        editor().memo.takeText(builder.finish(editor().memo.thread()));
        FUZZ_CHECK(editor().memo.Text() == memo, "the text does not depend on the pieces");
    }

    FUZZ_CHECK(opened(save) == memo, "loading what was saved gives the same text");
    FUZZ_CHECK(saved() == save, "a second save is the same");

    // Read as UTF-8 in two pieces, split anywhere, a sequence among: taken only where the bytes
    // are UTF-8 the memo keeps, and then saved as UTF-8 with every byte but the breaks as it was.
    {
        Editor& e = editor();
        const QByteArrayView shown = htaccess::memoPartOfFile(input);
        const qsizetype split = shown.isEmpty() ? 0 : qsizetype(data[0]) % (shown.size() + 1);
        platform::TFlatMemo::Builder builder;
        platform::TFlatMemo::Paragraphs paragraphs(
            [&builder](QString&& piece) { builder.insert(piece); });
        paragraphs.appendUtf8(shown.first(split));
        paragraphs.appendUtf8(shown.sliced(split));
        paragraphs.finish();
        const bool whole = paragraphs.utf8Whole();
        const bool utf8 = platform::text::isUtf8(shown);
        FUZZ_CHECK(whole == (utf8 && platform::memoKeepsUtf8(platform::text::toUnicode(shown))),
                   "UTF-8 is taken exactly where the bytes are UTF-8 the memo keeps");
        if (whole) {
            e.memo.takeText(builder.finish(e.memo.thread()));
            e.memo.setEncoding(platform::text::Encoding::Utf8);
            const QByteArray utf8Save = saved();
            FUZZ_CHECK(withoutBreaks(utf8Save) == withoutBreaks(beforeNul),
                       "a UTF-8 file's bytes other than its breaks are saved as they were");
            FUZZ_CHECK(breakCount(utf8Save) == breakCount(beforeNul),
                       "each break of a UTF-8 file stays one");
        }
    }
    return 0;
}
