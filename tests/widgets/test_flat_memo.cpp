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

class PastingMemo : public platform::TFlatMemo
{
public:
    using platform::TFlatMemo::insertFromMimeData;
};

// What a save of the memo writes, read in one go.
QByteArray savedBytes(const platform::TFlatMemo& memo)
{
    platform::TFlatMemo::AnsiReader reader(memo);
    QByteArray bytes(memo.document()->characterCount() * 2 + 1, Qt::Uninitialized);
    bytes.truncate(reader.read(bytes.data(), bytes.size()));
    return bytes;
}

} // namespace

TEST(TFlatMemo, HoldsOnlyWhatWindows1252CanHoldAndSaysSo)
{
    PastingMemo memo;
    QSignalSpy refusals(&memo, &platform::TFlatMemo::inputRefused);
    memo.show();
    for (const QString& typed : {QStringLiteral("ü"), QStringLiteral("Ω"), QStringLiteral("€")})
        QTest::sendKeyEvent(QTest::Click, &memo, Qt::Key_unknown, typed, Qt::NoModifier);
    EXPECT_EQ(memo.Text(), QStringLiteral("ü€"));

    QMimeData refused;
    refused.setText(QStringLiteral("Zeile\nmit Ω"));
    memo.insertFromMimeData(&refused);
    QMimeData taken;
    taken.setText(QStringLiteral("\nZeile"));
    memo.insertFromMimeData(&taken);
    EXPECT_EQ(memo.Text(), QStringLiteral("ü€\r\nZeile"));

    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("Ω"));
    QCoreApplication::sendEvent(&memo, &composed);
    EXPECT_EQ(memo.Text(), QStringLiteral("ü€\r\nZeile"));

    // Once for the key, once for the paste, once for the input method; nothing for what it took.
    const QString hint =
        "Dieses Zeichen gibt es in Windows-1252 nicht; es kann hier nicht eingegeben werden.";
    ASSERT_EQ(refusals.size(), 3);
    for (const QList<QVariant>& refusal : refusals) {
        EXPECT_EQ(refusal.at(0).value<QWidget*>(), &memo);
        EXPECT_EQ(refusal.at(1).toString(), hint);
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
        platform::TFlatMemo::AnsiReader reader(memo);
        for (const qsizetype room : {1, 2, 3, 5, 4096}) {
            reader.rewind();
            QByteArray read;
            QByteArray piece(room, Qt::Uninitialized);
            qsizetype count = 0;
            do {
                count = reader.read(piece.data(), room);
                read += QByteArrayView(piece).first(count);
            } while (count == room);
            EXPECT_EQ(read, saved) << room;
            EXPECT_EQ(reader.read(piece.data(), room), 0) << room;
        }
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
    QTest::keyClick(&memo, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(&memo, "y");
    EXPECT_TRUE(memo.Modified());
    EXPECT_EQ(memo.Text(), lines + "z\r\n\r\ny");

    // In the middle of what was loaded, too.
    memo.moveCursor(QTextCursor::Start);
    for (int i = 0; i < 100; ++i)
        memo.moveCursor(QTextCursor::Down);
    QTest::keyClicks(&memo, "m");
    EXPECT_EQ(memo.Text(), QString(lines).insert(lines.indexOf("100\r\n"), u'm') + "z\r\n\r\ny");
}
