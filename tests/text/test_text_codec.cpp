/*
 * Checks how text::encodingOf chooses between UTF-8 and Windows-1252 for a run of bytes, and that
 * decoding and encoding again gives the same bytes. Bytes that are valid UTF-8 as a whole count as
 * UTF-8, plain ASCII and empty input included; one invalid sequence makes all of them
 * Windows-1252. toUnicode makes that choice itself, while encode must be told the encoding.
 * Utf8Pieces does the same check and decoding for bytes that arrive in parts.
 */
#include "TestSupport.h"

#include "TextCodec.h"

#include <gtest/gtest.h>

using namespace platform;
using text::Encoding;

// Which encoding bytes are read in, the text they show, and that the text gives the same bytes.
TEST(TextCodec, DecidesPerTextAndKeepsEveryByte)
{
    // After an invalid sequence each byte becomes one character, so ed a0 80 shows as í, a
    // no-break space and €. A byte-order mark stays in the text as U+FEFF, or its three bytes
    // would be lost on encoding. Literals are split after a hex escape when the next letter is a
    // hex digit, which the escape would swallow.
    const struct
    {
        const char* name;
        QByteArray bytes;
        Encoding encoding;
        QString shown;
    } cases[] = {
        {"empty", "", Encoding::Utf8, ""},
        {"ascii", "anna:abgOeLfPimXQo", Encoding::Utf8, "anna:abgOeLfPimXQo"},
        {"umlaut in UTF-8", "m\xc3\xbcller", Encoding::Utf8, QStringLiteral("müller")},
        {"euro in UTF-8", "\xe2\x82\xac", Encoding::Utf8, QStringLiteral("€")},
        {"beyond the BMP", "\xf0\x9f\x94\x91", Encoding::Utf8, QStringLiteral("\U0001F511")},
        {"byte-order mark",
         "\xef\xbb\xbf"
         "a",
         Encoding::Utf8, QStringLiteral("\uFEFFa")},
        {"umlaut in Windows-1252", "m\xfcller", Encoding::Windows1252, QStringLiteral("müller")},
        {"euro in Windows-1252", "\x80", Encoding::Windows1252, QStringLiteral("€")},
        {"cut sequence", "m\xc3", Encoding::Windows1252, QStringLiteral("mÃ")},
        {"overlong slash", "\xc0\xaf", Encoding::Windows1252, QStringLiteral("À¯")},
        {"overlong three bytes", "\xe0\x80\xaf", Encoding::Windows1252, QStringLiteral("à\u20AC¯")},
        {"surrogate", "\xed\xa0\x80", Encoding::Windows1252, QStringLiteral("í\u00A0\u20AC")},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", Encoding::Windows1252,
         QStringLiteral("ô\u0090\u20AC\u20AC")},
        {"stray continuation", "ab\x80", Encoding::Windows1252, QStringLiteral("ab€")},
        {"invalid after eight ASCII", "abcdefgh\xff", Encoding::Windows1252,
         QStringLiteral("abcdefghÿ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text::isUtf8(c.bytes), c.encoding == Encoding::Utf8);
        EXPECT_EQ(text::encodingOf(c.bytes), c.encoding);
        EXPECT_EQ(text::isWindows1252Only(c.bytes), c.encoding == Encoding::Windows1252);
        const QString shown = text::toUnicode(c.bytes);
        EXPECT_EQ(shown, c.shown);
        EXPECT_TRUE(text::canEncode(shown, c.encoding));
        EXPECT_EQ(text::encode(shown, c.encoding), c.bytes);
    }
}

TEST(TextCodec, EveryByteOutsideUtf8StillComesBack)
{
    QByteArray all;
    // Starts at 1, so NUL is left out. 0x80 follows 0x7f here, a continuation byte with no lead,
    // which is enough to rule out UTF-8.
    for (int b = 1; b < 256; ++b)
        all.append(char(b));
    // toUnicode picks the encoding from the bytes, so the round trip below only means something if
    // it picks the one named to encode.
    ASSERT_EQ(text::encodingOf(all), Encoding::Windows1252);
    EXPECT_EQ(text::encode(text::toUnicode(all), Encoding::Windows1252), all);
}

// What each encoding cannot hold, and where the first such character stands.
TEST(TextCodec, FindsTheFirstCharacterAnEncodingCannotHold)
{
    const QChar lone = QChar(char16_t(0xD800));
    const struct
    {
        const char* name;
        QString text;
        Encoding encoding;
        // Index in UTF-16 units, or -1 if everything fits: in Dvořák the ř stands at 3. A
        // character beyond the BMP is reported at its high surrogate, and fits UTF-8 as long as
        // the pair is complete.
        qsizetype first;
    } cases[] = {
        {"umlaut and euro in 1252", QStringLiteral("Grüße €"), Encoding::Windows1252, -1},
        {"Polish l in 1252", QStringLiteral("łukasz"), Encoding::Windows1252, 0},
        {"Czech r in 1252", QStringLiteral("Dvořák"), Encoding::Windows1252, 3},
        {"key in 1252", QStringLiteral("a\U0001F511"), Encoding::Windows1252, 1},
        {"Polish l in UTF-8", QStringLiteral("łukasz"), Encoding::Utf8, -1},
        {"key in UTF-8", QStringLiteral("a\U0001F511"), Encoding::Utf8, -1},
        {"lone surrogate in UTF-8", QStringLiteral("ab") + lone + u'c', Encoding::Utf8, 2},
        {"lone low surrogate", QString(QChar(char16_t(0xDC00))), Encoding::Utf8, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text::firstUnencodable(c.text, c.encoding), c.first);
        EXPECT_EQ(text::canEncode(c.text, c.encoding), c.first < 0);
    }
}

TEST(TextCodec, NewBytesAreUtf8)
{
    EXPECT_EQ(text::toUtf8(QStringLiteral("grüße €")), QByteArray("gr\xc3\xbc\xc3\x9f"
                                                                  "e \xe2\x82\xac"));
}

// Pieces cut anywhere, through a sequence too, are checked and decoded as the whole would be.
TEST(TextCodec, PiecesCutAnywhereGiveTheWholeText)
{
    const QByteArray cases[] = {
        QByteArray("gr\xc3\xbc\xc3\x9f"
                   "e \xe2\x82\xac \xf0\x9f\x94\x91 \xc5\x82"),
        QByteArray("\xef\xbb\xbf"
                   "a\xc3\xa4"),
        QByteArray("ab\xe2\x82"),
        QByteArray("ab\xe0\x80\xaf"),
        QByteArray("m\xfcller"),
        QByteArray("\xf0\x9f\x94"),
    };
    for (const QByteArray& bytes : cases) {
        for (qsizetype first = 0; first <= bytes.size(); ++first) {
            for (qsizetype second = first; second <= bytes.size(); ++second) {
                SCOPED_TRACE(testing::PrintToString(bytes) + " cut at " + std::to_string(first) +
                             ", " + std::to_string(second));
                text::Utf8Pieces pieces;
                QString shown;
                bool taken = pieces.take(QByteArrayView(bytes).first(first), shown);
                // take stands left of && so that it runs even after a refusal; pieces must be
                // handed every byte.
                taken = pieces.take(QByteArrayView(bytes).sliced(first, second - first), shown) &&
                        taken;
                taken = pieces.take(QByteArrayView(bytes).sliced(second), shown) && taken;
                // A sequence still open at the end, as in ab e2 82, can be judged only here, since
                // more bytes could have completed it.
                const bool whole = pieces.finish();
                EXPECT_EQ(whole, text::isUtf8(bytes));
                // For bytes that are not UTF-8, toUnicode falls back to Windows-1252, so the text
                // gathered here has nothing to match.
                if (whole) {
                    EXPECT_TRUE(taken);
                    EXPECT_EQ(shown, text::toUnicode(bytes));
                }
            }
        }
    }
}
