// The collator's rank table against ICU itself, on random Windows-1252 lines that lean towards
// the bytes ICU treats specially and towards lines that differ in one place.
#include "TestSupport.h"

#include "IcuOrder.h"
#include "LineCollator.h"
#include "PasswordLines.h"
#include "PasswordList.h"
#include "TextCodec.h"
#include "Workers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <random>

using namespace passwords;
using testing_support::IcuOrder;

namespace {

int sign(int value)
{
    return (value > 0) - (value < 0);
}

class RandomLines
{
public:
    explicit RandomLines(unsigned seed) : m_random(seed) {}

    // Plain bytes of user names and hashes, or any byte but the breaks, with the special ones
    // (ignorables, expansions like ß and æ, accents, the "l·" contraction) given extra weight.
    char byte()
    {
        static const QByteArray plain =
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789:./$ -_";
        static const QByteArray special =
            "lL\xb7\xdf\xe6\xc6\xe4\xc4\xfc\xad\xa0\x01\x1f\x7f"
            "\x81\x8c\x9c\x85\xbc\xb2\xaa\xb4\xa8\x09\x0b\x8a\xd0\xf0";
        switch (pick(4)) {
        case 0:
        case 1:
            return plain[pick(int(plain.size()))];
        case 2:
            return special[pick(int(special.size()))];
        default:
            for (;;) {
                const char c = char(1 + pick(255));
                if (c != '\r' && c != '\n')
                    return c;
            }
        }
    }

    QByteArray line(int maxLength)
    {
        QByteArray line;
        for (int n = pick(maxLength + 1); n > 0; --n)
            line += byte();
        return line;
    }

    // A line that differs from the given one in one place: a byte changed, its letter case
    // flipped, one inserted or removed.
    QByteArray nearTo(QByteArray line)
    {
        const int at = pick(int(line.size()) + 1);
        switch (pick(4)) {
        case 0:
            if (at < line.size())
                line[at] = byte();
            break;
        case 1:
            if (at < line.size())
                line[at] = char(line[at] ^ 0x20);
            break;
        case 2:
            line.insert(at, byte());
            break;
        default:
            if (at < line.size())
                line.remove(at, 1);
        }
        return line;
    }

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

private:
    std::mt19937 m_random;
};

} // namespace

TEST(LineCollator, RanksThePlainBytesAndLeavesTheSpecialOnesToIcu)
{
    const LineCollator collator;
    EXPECT_TRUE(collator.isRanked("user-name_1:abgOeLfPimXQo"));
    EXPECT_TRUE(collator.isRanked("$apr1$xyz$ {SHA}+/="));
    EXPECT_EQ(collator.rank('a'), collator.rank('A'));
    EXPECT_LT(collator.rank('a'), collator.rank('b'));
    // An expansion, a contraction's second character, an accent, an ignorable control.
    for (const char* special : {"\xdf", "\xe6", "l\xb7", "\xe4", "\x01", "\xad"})
        EXPECT_FALSE(collator.isRanked(special)) << special;
    // Ranks are Windows-1252's: a UTF-8 line beyond ASCII goes to ICU, as the text it is.
    // A UTF-8 sequence of bytes each ranked in Windows-1252 ("\xf0\x9f..." where ð is).
    QByteArray sequence;
    for (int lead = 0xC2; lead <= 0xF4 && sequence.isEmpty(); ++lead) {
        const qsizetype length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        for (int next = 0x80; next <= 0xBF && sequence.isEmpty(); ++next) {
            const QByteArray candidate = char(lead) + QByteArray(length - 1, char(next));
            if (platform::text::isUtf8(candidate) && collator.isRanked(QByteArray(1, char(lead))) &&
                collator.isRanked(QByteArray(1, char(next))))
                sequence = candidate;
        }
    }
    ASSERT_FALSE(sequence.isEmpty());
    QByteArray reversed = sequence;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_TRUE(collator.isRanked(reversed));
    EXPECT_TRUE(collator.rankPrefix(reversed));
    EXPECT_FALSE(collator.isRanked(sequence));
    EXPECT_FALSE(collator.rankPrefix("a" + sequence));
    EXPECT_FALSE(collator.rankPrefix("abcdefghij" + sequence));
    EXPECT_LT(collator.compare("m\xc3\xbcller", "mz"), 0);
    EXPECT_EQ(collator.compare("M\xc3\x9cLLER", "m\xfcller"), 0);
}

TEST(LineCollator, ComparesEveryPairAsIcuDoes)
{
    const LineCollator collator;
    const IcuOrder icu;
    RandomLines random(14);
    for (int i = 0; i < 100000; ++i) {
        const QByteArray a = random.line(i % 2 ? 12 : 40);
        const QByteArray b = i % 3 ? random.nearTo(a) : random.line(12);
        ASSERT_EQ(sign(collator.compare(a, b)), icu(a, b))
            << a.toHex(' ').constData() << " | " << b.toHex(' ').constData();
    }
}

TEST(LineCollator, ListSortsAsAStableSortByIcu)
{
    const IcuOrder icu;
    RandomLines random(2024);
    // Mostly plain lines with long shared heads, then a share of special ones from none to all.
    for (const int specialPercent : {0, 1, 20, 100}) {
        QList<QByteArray> lines;
        QByteArray text;
        for (int i = 0; i < 4000; ++i) {
            QByteArray line = random.pick(100) < specialPercent ? random.line(16) : QByteArray();
            if (line.isEmpty()) {
                const char* heads[] = {"", "benutzer", "BENUTZER00", "mueller"};
                line = heads[random.pick(4)] + QByteArray::number(random.pick(300)) + ':' +
                       (random.pick(2) ? "ab" : "AB");
            }
            if (random.pick(4) == 0 && !lines.isEmpty())
                line = random.nearTo(lines[random.pick(int(lines.size()))]);
            line.replace('\r', 'r').replace('\n', 'n').replace('\0', '0');
            lines.append(line);
            text += line + "\n";
        }
        std::stable_sort(lines.begin(), lines.end(),
                         [&](const QByteArray& a, const QByteArray& b) { return icu(a, b) < 0; });
        PasswordList list;
        list.setText(text);
        EXPECT_EQ(testing_support::listLines(list), lines) << specialPercent << " % special lines";
    }
}

TEST(LineCollator, ListSortsInPiecesAsOnOneThreadAndAsIcu)
{
    const IcuOrder icu;
    struct Case
    {
        const char* name;
        int lines;
        int specialPercent; // lines for ICU, of any bytes
        const char* head;   // shared by the plain lines
        platform::Workers workers;
    };
    const platform::Workers fine(3, 4);
    const platform::Workers machine(4);
    const Case cases[] = {
        {"no lines", 0, 0, "", fine},
        {"one line", 1, 0, "", fine},
        {"a few lines", 5, 20, "", fine},
        {"just too few to share", 7, 0, "", fine},
        {"just enough to share", 8, 0, "", fine},
        {"pieces of uneven size", 53, 10, "b", fine},
        {"heads longer than the prefix", 3000, 0, "benutzername", fine},
        {"others mixed in", 3000, 5, "", fine},
        {"only others", 600, 100, "", fine},
        {"below the machine's split", int(2 * platform::Workers::LeastPiece - 1), 1, "", machine},
        {"at the machine's split", int(2 * platform::Workers::LeastPiece), 1, "u", machine},
    };
    RandomLines random(31);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<QByteArray> lines;
        QByteArray text;
        for (int i = 0; i < c.lines; ++i) {
            QByteArray line = random.pick(100) < c.specialPercent
                                  ? random.line(12)
                                  : c.head + QByteArray::number(random.pick(5000)) +
                                        (random.pick(2) ? ":ab" : ":AB");
            line.replace('\r', 'r').replace('\n', 'n').replace('\0', '0');
            lines.append(line);
            text += line + (i % 3 ? "\r\n" : "\n");
        }
        PasswordList oneThread;
        oneThread.setWorkers(platform::Workers(1));
        oneThread.setText(text);
        PasswordList pieces;
        pieces.setWorkers(c.workers);
        pieces.setText(text);
        EXPECT_EQ(testing_support::listLines(pieces), testing_support::listLines(oneThread));
        // Byte for byte, without printing them all.
        EXPECT_TRUE(pieces.text() == oneThread.text());
        std::stable_sort(lines.begin(), lines.end(),
                         [&](const QByteArray& a, const QByteArray& b) { return icu(a, b) < 0; });
        EXPECT_EQ(testing_support::listLines(pieces), lines);
    }
}
