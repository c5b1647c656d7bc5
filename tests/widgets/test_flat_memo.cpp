#include "TestSupport.h"

#include "AnsiCodec.h"
#include "TFlatMemo.h"

#include <gtest/gtest.h>

#include <QInputMethodEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <thread>
#include <utility>

namespace {

// Makes the paste handler public, so a test can paste without the system clipboard.
class PastingMemo : public platform::TFlatMemo
{
public:
    using platform::TFlatMemo::insertFromMimeData;
};

// What a save of the memo writes, read in one go.
QByteArray savedBytes(const platform::TFlatMemo& memo)
{
    platform::TFlatMemo::ByteReader reader(memo);
    // UTF-8 takes up to three bytes a character.
    QByteArray bytes(memo.document()->characterCount() * 3 + 1, Qt::Uninitialized);
    bytes.truncate(reader.read(bytes.data(), bytes.size()));
    return bytes;
}

// What a reader gives from its start, read in pieces of room bytes until a piece comes back short.
QByteArray readInPieces(platform::TFlatMemo::ByteReader& reader, qsizetype room)
{
    reader.rewind();
    QByteArray read;
    QByteArray piece(room, Qt::Uninitialized);
    qsizetype count = 0;
    do {
        count = reader.read(piece.data(), room);
        read += QByteArrayView(piece).first(count);
    } while (count == room);
    return read;
}

// The text with each line break (CR LF, lone CR, lone LF) as CR LF.
QString crLf(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += QStringLiteral("\r\n");
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

// Typed, pasted and composed text in the encoding the memo saves in: what it cannot hold is
// refused with the reason, never put in as a stand-in.
TEST(TFlatMemo, HoldsOnlyWhatItsEncodingCanHoldAndSaysSo)
{
    const QChar lone(char16_t(0xD800));
    const struct
    {
        const char* row;
        platform::text::Encoding encoding;
        QString refused; // a character the encoding cannot hold
        QString taken;   // typed before it, and pasted after
        QString hint;
    } cases[] = {
        {"Windows-1252", platform::text::Encoding::Windows1252, QStringLiteral("\u0142"),
         QStringLiteral("ü€"),
         "Die Datei ist in Windows-1252 gespeichert, und dieses Zeichen gibt es dort nicht. Es "
         "kann hier nicht eingegeben werden."},
        {"UTF-8", platform::text::Encoding::Utf8, QString(lone),
         QStringLiteral("ü€\u0142\U0001F511"),
         "Dieses Zeichen ist unvollständig und kann nicht eingegeben werden."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        PastingMemo memo;
        memo.setEncoding(c.encoding);
        QSignalSpy refusals(&memo, &platform::TFlatMemo::inputRefused);
        memo.show();
        QTest::sendKeyEvent(QTest::Click, &memo, Qt::Key_unknown, c.taken, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Click, &memo, Qt::Key_unknown, c.refused, Qt::NoModifier);
        EXPECT_EQ(memo.Text(), c.taken);

        QMimeData refused;
        refused.setText("Zeile\nmit " + c.refused);
        memo.insertFromMimeData(&refused);
        QMimeData taken;
        taken.setText("\nZeile " + c.taken);
        memo.insertFromMimeData(&taken);
        EXPECT_EQ(memo.Text(), c.taken + "\r\nZeile " + c.taken);

        QInputMethodEvent composed;
        composed.setCommitString(c.refused);
        QCoreApplication::sendEvent(&memo, &composed);
        EXPECT_EQ(memo.Text(), c.taken + "\r\nZeile " + c.taken);

        // Once for the key, once for the paste, once for the input method; nothing for what it
        // took.
        ASSERT_EQ(refusals.size(), 3);
        for (const QList<QVariant>& refusal : refusals) {
            EXPECT_EQ(refusal.at(0).value<QWidget*>(), &memo);
            EXPECT_EQ(refusal.at(1).toString(), c.hint);
        }
    }
}

TEST(TFlatMemo, ReadsEveryBreakAsOneAndGivesItBackAsCrLf)
{
    QString manyLines;
    QString manyLinesText;
    for (int i = 0; i < 1000; ++i) {
        const QString line = QString::number(i);
        manyLines += line + (i % 2 ? "\n" : "\r\n");
        manyLinesText += line + "\r\n";
    }
    // Past the 64 Ki characters the memo takes and gives at a time, with breaks of every kind
    // falling on the edges of those pieces.
    QString piecesLines;
    QString piecesText;
    for (int i = 0; i < 40'000; ++i) {
        const QString line = QString(i % 13, u'\u00e4') + QString::number(i);
        piecesLines += line + (i % 3 == 0 ? "\n" : i % 3 == 1 ? "\r" : "\r\n");
        piecesText += line + "\r\n";
    }
    const QString longLine(10'000, u'x');
    const struct
    {
        const char* row;
        QString text;
        QString expected;
    } cases[] = {
        {"empty", "", ""},
        {"CR LF, lone CR, lone LF", "a\r\nb\rc\nd", "a\r\nb\r\nc\r\nd"},
        {"LF CR and a final break", "a\n\rb\r\n", "a\r\n\r\nb\r\n"},
        {"no-break space and 8-bit characters", QStringLiteral("x\u00a0y\r\n\u20ac\u0081"),
         QStringLiteral("x\u00a0y\r\n\u20ac\u0081")},
        {"a thousand lines", manyLines, manyLinesText},
        {"several pieces", piecesLines, piecesText},
        {"long lines", longLine + "\n" + longLine + "\r" + longLine,
         longLine + "\r\n" + longLine + "\r\n" + longLine},
    };
    platform::TFlatMemo memo;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        memo.setEncoding(platform::text::Encoding::Windows1252);
        memo.setModified(true);
        memo.setText(c.text);
        EXPECT_EQ(memo.Text(), c.expected);
        EXPECT_EQ(savedBytes(memo), platform::ansi::fromUnicode(c.expected));
        EXPECT_FALSE(memo.Modified());

        // Fed in pieces that split a CR LF, the same text.
        {
            platform::TFlatMemo::Builder builder;
            for (qsizetype i = 0; i < c.text.size(); i += 7)
                builder.append(QStringView(c.text).mid(i, 7));
            memo.setModified(true);
            memo.takeText(builder.finish(memo.thread()));
        }
        EXPECT_EQ(memo.Text(), c.expected);
        EXPECT_FALSE(memo.Modified());
        EXPECT_FALSE(memo.document()->isUndoAvailable());

        // The same as Windows-1252 bytes: whole, and in pieces that split a CR LF.
        const QByteArray bytes = platform::ansi::fromUnicode(c.text);
        for (const qsizetype step : {bytes.size() + 1, qsizetype(7)}) {
            {
                platform::TFlatMemo::Builder builder;
                for (qsizetype i = 0; i < bytes.size(); i += step)
                    builder.appendAnsi(QByteArrayView(bytes).sliced(
                        i, std::min<qsizetype>(step, bytes.size() - i)));
                memo.takeText(builder.finish(memo.thread()));
            }
            EXPECT_EQ(memo.Text(), c.expected) << step;
            EXPECT_FALSE(memo.document()->isUndoAvailable());
        }

        // Made into paragraphs on one thread and built on another, then taken in here: the
        // same text, in the memo's font, with nothing to undo.
        {
            std::unique_ptr<QTextDocument> built;
            std::thread([&] {
                platform::TFlatMemo::Builder builder;
                std::thread([&] {
                    platform::TFlatMemo::Paragraphs paragraphs(
                        [&builder](QString&& piece) { builder.insert(piece); });
                    paragraphs.appendAnsi(bytes);
                    paragraphs.finish();
                }).join();
                built = builder.finish(memo.thread());
            }).join();
            EXPECT_EQ(built->thread(), memo.thread());
            memo.setModified(true);
            memo.takeText(std::move(built));
        }
        EXPECT_EQ(memo.Text(), c.expected);
        EXPECT_EQ(memo.document()->defaultFont(), memo.font());
        EXPECT_FALSE(memo.Modified());
        EXPECT_FALSE(memo.document()->isUndoAvailable());

        // Read out for a save in pieces of any size, a CR LF split between two of them: the
        // same bytes, and again after a rewind.
        const QByteArray saved = platform::ansi::fromUnicode(c.expected);
        platform::TFlatMemo::ByteReader reader(memo);
        for (const qsizetype room : {1, 2, 3, 5, 4096}) {
            EXPECT_EQ(readInPieces(reader, room), saved) << room;
            QByteArray piece(room, Qt::Uninitialized);
            EXPECT_EQ(reader.read(piece.data(), room), 0) << room;
        }
    }
}

// A UTF-8 file's bytes, in pieces that cut a character's sequence or a CR LF, give its text; a
// save gives back its bytes, a character's sequence cut between two reads too.
TEST(TFlatMemo, ReadsAndGivesBackUtf8InPiecesOfAnySize)
{
    QString pieces;
    for (int i = 0; i < 20'000; ++i)
        pieces += QString(i % 7, u'\u00e4') + QStringLiteral("\u20ac\U0001F511") +
                  QString::number(i) + (i % 2 ? "\n" : "\r\n");
    const struct
    {
        const char* row;
        QString text;
    } cases[] = {
        {"ASCII", "a\r\nb\rc\nd"},
        {"umlaut, euro, a character beyond the BMP",
         QStringLiteral("gr\u00fc\u00dfe\r\n\u20ac \U0001F511 \u0142ukasz\r\n")},
        {"byte-order mark first", QStringLiteral("\uFEFFAuthType Basic\r\n")},
        {"several pieces", pieces},
    };
    platform::TFlatMemo memo;
    memo.setEncoding(platform::text::Encoding::Utf8);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const QString expected = crLf(c.text);
        const QByteArray bytes = c.text.toUtf8();
        for (const qsizetype step : {bytes.size() + 1, qsizetype(1), qsizetype(7)}) {
            platform::TFlatMemo::Builder builder;
            bool taken = true;
            for (qsizetype i = 0; i < bytes.size(); i += step)
                taken = builder.appendUtf8(QByteArrayView(bytes).sliced(
                            i, std::min<qsizetype>(step, bytes.size() - i))) &&
                        taken;
            EXPECT_TRUE(taken) << step;
            memo.takeText(builder.finish(memo.thread()));
            EXPECT_EQ(memo.Text(), expected) << step;
        }
        const QByteArray saved = expected.toUtf8();
        EXPECT_EQ(savedBytes(memo), saved);
        platform::TFlatMemo::ByteReader reader(memo);
        for (const qsizetype room : {1, 2, 3, 5, 4096})
            EXPECT_EQ(readInPieces(reader, room), saved) << room;
    }
}

// Bytes that are not UTF-8, or UTF-8 the document would not keep as it is, are refused from the
// first such piece on.
TEST(TFlatMemo, RefusesAsUtf8WhatIsNotUtf8OrWouldNotComeBack)
{
    const struct
    {
        const char* row;
        QByteArray bytes;
        bool whole;
    } cases[] = {
        {"UTF-8",
         "gr\xc3\xbc\xc3\x9f"
         "e\r\n",
         true},
        {"Windows-1252 umlaut",
         "gr\xfc\xdf"
         "e\r\n",
         false},
        {"cut at the end", "gr\xc3", false},
        {"line separator",
         "a\xe2\x80\xa8"
         "b",
         false},
        {"paragraph separator",
         "a\xe2\x80\xa9"
         "b",
         false},
        {"a frame's mark",
         "a\xef\xb7\x90"
         "b",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        platform::TFlatMemo::Paragraphs paragraphs([](QString&&) {});
        paragraphs.appendUtf8(c.bytes);
        paragraphs.finish();
        EXPECT_EQ(paragraphs.utf8Whole(), c.whole);
    }
}

TEST(TFlatMemo, KeepsTypedBreaksAndMarksTheChange)
{
    QString lines;
    for (int i = 0; i < 200; ++i)
        lines += QString::number(i) + "\r\n";
    platform::TFlatMemo memo;
    memo.show();
    memo.setText(lines);
    memo.moveCursor(QTextCursor::End);
    QTest::keyClicks(&memo, "z");
    QTest::keyClick(&memo, Qt::Key_Return);
    // Qt's text widgets usually enter a line separator for Shift+Return instead of a new
    // paragraph. Both must come back as CR LF.
    QTest::keyClick(&memo, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(&memo, "y");
    EXPECT_TRUE(memo.Modified());
    EXPECT_EQ(memo.Text(), lines + "z\r\n\r\ny");

    // In the middle of what was loaded, too.
    memo.moveCursor(QTextCursor::Start);
    // From the start of line "0", a hundred steps down reach the start of line "100", which then
    // reads "m100".
    for (int i = 0; i < 100; ++i)
        memo.moveCursor(QTextCursor::Down);
    QTest::keyClicks(&memo, "m");
    EXPECT_EQ(memo.Text(), QString(lines).insert(lines.indexOf("100\r\n"), u'm') + "z\r\n\r\ny");
}
