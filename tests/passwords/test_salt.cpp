#include "TestSupport.h"

#include "Salt.h"

#include <gtest/gtest.h>

#include <array>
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

} // namespace
