#include "TestSupport.h"

#include "LibcryptOracle.h"
#include "UDESCryp.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <latch>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace {

const std::string_view Alphabet = CryptAlphabet;

std::string hex(const std::string& bytes)
{
    std::string out;
    // Unsigned, because a negative char would shift to a negative index into digits; \xE4 comes
    // out as "e4".
    for (unsigned char c : bytes) {
        static const char digits[] = "0123456789abcdef";
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

TEST(CryptHash, PublishedVectors)
{
    CryptData data;
    struct Case
    {
        std::string password, salt, hash;
    };
    const Case cases[] = {
        {"test", "ab", "abgOeLfPimXQo"},
        {"", "ab", "abmF1QH4PEr.E"},
        {"myPasswo", "rq", "rqXexS6ZhobKA"},
        {"U*U***U*", "CC", "CC4rMpbg9AMZ."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CryptHash(c.password, c.salt, data), c.hash) << c.password;
}

TEST(CryptHash, MatchesLibcryptOnRandomPasswordsAndSalts)
{
    CryptData data;
    std::mt19937 rng(20240531);
    std::uniform_int_distribution<int> length(0, 8);
    std::uniform_int_distribution<int> byte(1, 255);
    std::uniform_int_distribution<int> saltChar(0, 63);
    for (int i = 0; i < 30000; ++i) {
        std::string password(length(rng), '\0');
        for (char& c : password)
            c = static_cast<char>(byte(rng));
        const std::string salt = {Alphabet[saltChar(rng)], Alphabet[saltChar(rng)]};
        ASSERT_EQ(CryptHash(password, salt, data), libcrypt(password, salt))
            << "password " << hex(password) << " salt " << salt;
    }
}

TEST(CryptHash, EveryTwoByteSaltFollowsTheMappingRule)
{
    CryptData data;
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            const std::string salt = {static_cast<char>(first), static_cast<char>(second)};
            ASSERT_EQ(CryptHash("Geheim1", salt, data), expectedByRule("Geheim1", salt))
                << "salt " << hex(salt);
        }
    }
}

TEST(CryptHash, SaltsHashLikeTheirAlphabetEquivalents)
{
    CryptData data;
    struct Case
    {
        std::string salt, equivalent;
    };
    const Case cases[] = {
        {"[a", "aa"},
        {"&&", ".."},
        {":;", "AB"},
        {"?@", "FG"},
        {"]`", "cf"},
        {"{~", ".."},
        {"-\x80", ".."},
        {"\xff\x01", ".."},
        {"a", "a."},
        {"[", "a."},
        {std::string("b\0", 2), "b."},
        {"abXYZ", "ab"},
    };
    for (const Case& c : cases) {
        const std::string hash = CryptHash("passwort", c.salt, data);
        const std::string reference = libcrypt("passwort", c.equivalent);
        SCOPED_TRACE("salt " + hex(c.salt));
        EXPECT_EQ(hash.substr(2), reference.substr(2));
        EXPECT_EQ(hash[0], c.salt[0]);
        EXPECT_EQ(hash[1], c.salt.size() > 1 && c.salt[1] != '\0' ? c.salt[1] : c.salt[0]);
    }
}

TEST(CryptHash, KeyBytesBeyondWhatLibcryptSees)
{
    CryptData data;
    struct Case
    {
        std::string password, libcryptPassword;
    };
    const Case cases[] = {
        {std::string("a\0b", 3), "a\x80"
                                 "b"},
        {std::string("\0\0\0\0\0\0\0z", 8), "\x80\x80\x80\x80\x80\x80\x80z"},
        {std::string(8, '\0'), ""},
        {"\xE4\xF6\xFC\xDF", "dv|_"},
        {"abcdefghXYZ", "abcdefgh"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CryptHash(c.password, "x7", data), libcrypt(c.libcryptPassword, "x7"))
            << "password " << hex(c.password);
}

TEST(CryptHash, EmptySaltHashesAsDotDot)
{
    CryptData data;
    for (const std::string password : {"", "test", "\xE4pfel"}) {
        const std::string hash = CryptHash(password, "", data);
        EXPECT_EQ(hash, libcrypt(password, "..")) << password;
        for (char c : hash)
            EXPECT_NE(Alphabet.find(c), std::string_view::npos) << hash;
    }
}

TEST(CryptHash, AlternatingSaltsGiveFreshEngineResults)
{
    CryptData data;
    const char* const salts[] = {"&&", "..", "&&", "ab", "ab", "Zz", "ab",       "[a", "aa",
                                 "a",  "a.", "&&", "zz", "./", "zz", "\xff\xff", ".."};
    for (const char* salt : salts) {
        for (const std::string password : {"", "a", "Kennwort", "\x01\x7f\x80\xff"})
            EXPECT_EQ(CryptHash(password, salt, data), expectedByRule(password, salt))
                << "salt " << hex(salt) << " password " << hex(password);
    }
}

// A context holds the tables its salts rewrite: threads that hash at once, each switching between
// two salts of its own with every hash, get what each would get alone.
TEST(CryptHash, ContextsOnThreadsHashAtTheSameTime)
{
    struct Run
    {
        explicit Run(std::string first, std::string second) : salts{first, second} {}
        std::string salts[2];
        std::vector<std::string> passwords, expected, hashes;
    };
    std::vector<Run> runs = {Run("ab", "Zz"), Run("./", "q9"), Run("K1", "x."), Run("&&", "Mm")};
    std::mt19937 rng(4242);
    std::uniform_int_distribution<int> printable(33, 126);
    for (Run& run : runs) {
        for (int i = 0; i < 400; ++i) {
            std::string password(8, '\0');
            for (char& c : password)
                c = static_cast<char>(printable(rng));
            run.expected.push_back(expectedByRule(password, run.salts[i % 2]));
            run.passwords.push_back(std::move(password));
        }
    }

    std::latch start(std::ptrdiff_t(runs.size()));
    std::vector<std::thread> threads;
    for (Run& run : runs) {
        threads.emplace_back([&start, &run] {
            CryptData data;
            start.arrive_and_wait();
            for (std::size_t i = 0; i < run.passwords.size(); ++i)
                run.hashes.push_back(CryptHash(run.passwords[i], run.salts[i % 2], data));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (const Run& run : runs)
        EXPECT_EQ(run.hashes, run.expected) << run.salts[0] << " " << run.salts[1];
}

} // namespace
