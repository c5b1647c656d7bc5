#include "TestSupport.h"

#include "LibcryptOracle.h"
#include "TDESCrypt.h"
#include "UDESCryp.h"
#include "Wipe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct Wiped
{
    const unsigned char* at;
    std::vector<unsigned char> before;
};

std::vector<Wiped> wipes;

std::vector<unsigned char> bytesOf(const char* text)
{
    return {text, text + std::strlen(text)};
}

// Wiped bytes that held exactly this before the wipe.
bool wipedHolding(const std::vector<unsigned char>& held)
{
    return std::any_of(wipes.begin(), wipes.end(),
                       [&](const Wiped& w) { return w.before == held; });
}

} // namespace

// The test program is linked with --wrap=pfw_wipe: every wipe of the engine and the component
// passes here first, from whichever thread hashes.
extern "C" void __real_pfw_wipe(void* bytes, std::size_t size) noexcept;
extern "C" void __wrap_pfw_wipe(void* bytes, std::size_t size) noexcept
{
    static std::mutex recording;
    const auto* at = static_cast<const unsigned char*>(bytes);
    const std::lock_guard lock(recording);
    wipes.push_back({at, std::vector<unsigned char>(at, at + size)});
    __real_pfw_wipe(bytes, size);
}

namespace {

TEST(Wipe, AHashLeavesNeitherItsKeyNorItsKeyScheduleBehind)
{
    wipes.clear();
    CryptData data;
    const std::string hash = CryptHash("Zz9!xQ#w", "ab", data);
    EXPECT_EQ(hash, libcrypt("Zz9!xQ#w", "ab"));

    EXPECT_TRUE(wipedHolding(bytesOf("Zz9!xQ#w")));
    // The 16 round keys, two words each, in the context: zero once the hash is done.
    const auto schedule = std::find_if(wipes.begin(), wipes.end(),
                                       [](const Wiped& w) { return w.before.size() == 16 * 8; });
    ASSERT_NE(schedule, wipes.end());
    EXPECT_NE(std::count(schedule->before.begin(), schedule->before.end(), 0), 16 * 8);
    EXPECT_TRUE(
        std::all_of(schedule->at, schedule->at + 16 * 8, [](unsigned char b) { return b == 0; }));
}

TEST(Wipe, TDESCryptOverwritesItsCopiesOfThePassword)
{
    TDESCrypt hasher;
    hasher.setInput(QByteArray("geheimXY"));
    hasher.setSalt("ab");
    wipes.clear();
    ASSERT_TRUE(hasher.Execute());
    // The key handed to the engine.
    EXPECT_TRUE(wipedHolding(bytesOf("geheimXY")));

    // The Input it held alone, when a new one replaces it.
    const auto* old = reinterpret_cast<const unsigned char*>(hasher.Input().constData());
    wipes.clear();
    hasher.setInput("neu");
    ASSERT_EQ(wipes.size(), 1U);
    EXPECT_EQ(wipes[0].at, old);
    EXPECT_EQ(wipes[0].before, bytesOf("geheimXY"));
    EXPECT_EQ(hasher.Input(), "neu");

    // Bytes that another array shares are the caller's, and stay.
    const QByteArray shared("geteilt");
    hasher.setInput(shared);
    wipes.clear();
    hasher.setInput("anders");
    EXPECT_TRUE(wipes.empty());
    EXPECT_EQ(shared, "geteilt");
}

} // namespace
