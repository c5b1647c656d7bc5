#include "TestSupport.h"

#include "Salt.h"

#include <gtest/gtest.h>

#include <array>
#include <bitset>
#include <cstddef>
#include <cstring>

namespace {

TEST(Salt, EachCharacterIsDrawnEvenlyFromTheCryptAlphabet)
{
    // Chi-square goodness of fit, 63 degrees of freedom, for each of the two positions. A fair
    // source exceeds 135 with probability about 4e-7; the mapping value % 64 of a draw from
    // 0..199, which favours eight characters 4:3, lands near 220 at this sample size, and a
    // mapping that misses a character far above.
    constexpr int Draws = 20000;
    constexpr double Bound = 135.0;
    std::array<std::array<int, 64>, 2> counts{};
    for (int i = 0; i < Draws; ++i) {
        const QByteArray salt = passwords::randomSalt();
        ASSERT_EQ(salt.size(), 2);
        for (int position = 0; position < 2; ++position) {
            const char* found = std::strchr(passwords::SaltAlphabet, salt[position]);
            ASSERT_TRUE(found && *found) << "not in the alphabet: " << int(salt[position]);
            ++counts[position][found - passwords::SaltAlphabet];
        }
    }
    const double expected = Draws / 64.0;
    for (int position = 0; position < 2; ++position) {
        double chiSquare = 0;
        for (int count : counts[position])
            chiSquare += (count - expected) * (count - expected) / expected;
        EXPECT_LT(chiSquare, Bound) << "position " << position;
    }
}

TEST(Salt, TheTwoCharactersAreDrawnApartSoEveryOneOfTheSaltsComesUp)
{
    // Each position alone can be even while the pair is not: both drawn from the same bits give
    // 64 salts, overlapping bits 2,048. A fair source leaves one of the 4,096 undrawn in 100,000
    // draws with probability below 1e-7.
    constexpr int Draws = 100000;
    std::bitset<64 * 64> drawn;
    for (int i = 0; i < Draws; ++i) {
        const QByteArray salt = passwords::randomSalt();
        ASSERT_EQ(salt.size(), 2);
        const char* first = std::strchr(passwords::SaltAlphabet, salt[0]);
        const char* second = std::strchr(passwords::SaltAlphabet, salt[1]);
        ASSERT_TRUE(first && *first && second && *second) << salt.toStdString();
        drawn.set(std::size_t(first - passwords::SaltAlphabet) * 64 +
                  std::size_t(second - passwords::SaltAlphabet));
    }
    EXPECT_EQ(drawn.count(), drawn.size());
}

} // namespace
