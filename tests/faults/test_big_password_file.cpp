// A password file of 200 MB through the real window: it loads, counts and saves back whole. Kept
// apart from the other tests (ctest label "big") for the memory it takes, but run with them.

#include "TestSupport.h"

#include "MainWindowFixture.h"
#include "PasswordList.h"

#include <cstring>

using namespace testing_support;

namespace {

class BigPasswordFile : public MainWindowFixture
{
};

constexpr qsizetype LineCount = qsizetype(1) << 23;
constexpr qsizetype LineSize = 25; // "u" and eight digits, ":", a hash, CR LF

// The line of rank `rank` in sorted order.
void putLine(char* at, qsizetype rank)
{
    at[0] = 'u';
    for (int digit = 8; digit >= 1; --digit, rank /= 10)
        at[digit] = char('0' + rank % 10);
    std::memcpy(at + 9, ":abgOeLfPimXQo\r\n", 16);
}

} // namespace

TEST_F(BigPasswordFile, LoadsCountsAndSavesBackTwoHundredMegabytes)
{
    {
        // Written out of order, so that the load has to sort: an odd factor permutes 2^23 ranks.
        QByteArray file(LineCount * LineSize, Qt::Uninitialized);
        for (qsizetype i = 0; i < LineCount; ++i)
            putLine(file.data() + i * LineSize, (i * 5000011) % LineCount);
        ASSERT_EQ(file.size(), 200 * 1024 * 1024);
        writeBytes(folder->file(".htpasswd"), file);
    }
    openPasswordFile(".htpasswd");
    EXPECT_EQ(countLabel(), "8388608  Benutzer");
    EXPECT_EQ(messages(), QStringList());

    controls().speichern->click();
    EXPECT_EQ(messages(), QStringList());
    const QByteArray saved = readBytes(folder->file(".htpasswd"));
    ASSERT_EQ(saved.size(), LineCount * LineSize);
    char expected[LineSize];
    for (qsizetype rank = 0; rank < LineCount; ++rank) {
        putLine(expected, rank);
        if (std::memcmp(saved.constData() + rank * LineSize, expected, LineSize) != 0) {
            ADD_FAILURE() << "line " << rank << " is "
                          << saved.sliced(rank * LineSize, LineSize - 2).toStdString();
            break;
        }
    }
    EXPECT_EQ(entries(folder->path()), QStringList{".htpasswd"});
}
