#include "TestSupport.h"

#include "AnsiCodec.h"
#include "Exceptions.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace platform;

TEST(AnsiCodec, EveryByteSurvivesTheRoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = ansi::toUnicode(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_TRUE(ansi::canEncode(text));
    EXPECT_EQ(ansi::fromUnicode(text), all);
}

TEST(AnsiCodec, ShowsWindows1252Characters)
{
    EXPECT_EQ(ansi::toUnicode(QByteArray("\x80\xe4\xdf\x9f")), QStringLiteral("€äßŸ"));
    EXPECT_EQ(ansi::fromUnicode(QStringLiteral("Müller€")), QByteArray("M\xfcller\x80"));
}

// Long texts go through in runs of ASCII: a character outside ASCII anywhere in a run, or in the
// tail after the last run, keeps its own byte.
TEST(AnsiCodec, LongTextsKeepEveryCharacterWhereverItSits)
{
    for (qsizetype at = 0; at < 40; ++at) {
        QByteArray bytes(40, 'a');
        bytes[at] = '\x80';
        QString text(40, u'a');
        text[at] = QChar(0x20AC);
        EXPECT_EQ(ansi::toUnicode(bytes), text) << at;
        EXPECT_EQ(ansi::fromUnicode(text), bytes) << at;
        text[at] = QChar(0x03A9);
        bytes[at] = '?';
        EXPECT_EQ(ansi::fromUnicode(text), bytes) << at;
    }
}

// The save narrows sixteen characters at a time and goes on one by one at the first that is not
// ASCII: the count must stop exactly there, with each kind of character beyond ASCII (one with a
// low byte below 0x80 among them), on every way the machine may take.
TEST(AnsiCodec, SixteenCharactersNarrowUpToTheFirstBeyondAscii)
{
    for (const char16_t beyond : {u'\u00e4', u'\u2028', u'\u0100', u'\u0141', u'\u20ac'}) {
        for (int at = 0; at <= 16; ++at) {
            QString text(16, u'x');
            for (int i = 0; i < 16; ++i)
                text[i] = QChar(char16_t(u'a' + i));
            if (at < 16)
                text[at] = QChar(beyond);
            for (const auto narrow :
                 {ansi::detail::narrowSixteen, ansi::detail::narrowSixteenPortable}) {
                char out[16] = {};
                EXPECT_EQ(narrow(text.constData(), out), at) << at;
                EXPECT_EQ(QByteArray(out, at), QByteArray("abcdefghijklmnop", at)) << at;
            }
        }
    }
}

TEST(AnsiCodec, CharactersOutsideTheCodePageAreDetected)
{
    EXPECT_FALSE(ansi::canEncode(QStringLiteral("Ω")));
    EXPECT_FALSE(ansi::canEncode(QStringLiteral("a\u0100")));
    EXPECT_TRUE(ansi::canEncode(QStringLiteral("Grüße, 100 €")));
}

TEST(ErrorBoxText, AddsAFullStopAfterCharactersAboveIt)
{
    const struct
    {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Stream-Write-Fehler", "Stream-Write-Fehler."},
        {"Wirklich?", "Wirklich?."},
        {"Achtung!", "Achtung!"},
        {"Schon da.", "Schon da."},
        {"E/A-Fehler 5", "E/A-Fehler 5."},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorBoxText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown))
            << c.message;
}
