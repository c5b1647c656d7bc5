#include "TestSupport.h"

#include "LibcryptOracle.h"
#include "UDESCryp.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>
#include <string_view>

namespace {

const std::string_view Alphabet = CryptAlphabet;

std::string hex(const std::string& bytes)
{
    std::string out;
    for (unsigned char c : bytes) {
        static const char digits[] = "0123456789abcdef";
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

TEST(CryptHash, PublishedVectors)
{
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
        EXPECT_EQ(CryptHash(c.password, c.salt), c.hash) << c.password;
}

TEST(CryptHash, MatchesLibcryptOnRandomPasswordsAndSalts)
{
    std::mt19937 rng(20240531);
    std::uniform_int_distribution<int> length(0, 8);
    std::uniform_int_distribution<int> byte(1, 255);
    std::uniform_int_distribution<int> saltChar(0, 63);
    for (int i = 0; i < 30000; ++i) {
        std::string password(length(rng), '\0');
        for (char& c : password)
            c = static_cast<char>(byte(rng));
        const std::string salt = {Alphabet[saltChar(rng)], Alphabet[saltChar(rng)]};
        ASSERT_EQ(CryptHash(password, salt), libcrypt(password, salt))
            << "password " << hex(password) << " salt " << salt;
    }
}

TEST(CryptHash, EveryTwoByteSaltFollowsTheMappingRule)
{
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            const std::string salt = {static_cast<char>(first), static_cast<char>(second)};
            ASSERT_EQ(CryptHash("Geheim1", salt), expectedByRule("Geheim1", salt))
                << "salt " << hex(salt);
        }
    }
}

TEST(CryptHash, SaltsHashLikeTheirAlphabetEquivalents)
{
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
        const std::string hash = CryptHash("passwort", c.salt);
        const std::string reference = libcrypt("passwort", c.equivalent);
        SCOPED_TRACE("salt " + hex(c.salt));
        EXPECT_EQ(hash.substr(2), reference.substr(2));
        EXPECT_EQ(hash[0], c.salt[0]);
        EXPECT_EQ(hash[1], c.salt.size() > 1 && c.salt[1] != '\0' ? c.salt[1] : c.salt[0]);
    }
}

TEST(CryptHash, KeyBytesBeyondWhatLibcryptSees)
{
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
        EXPECT_EQ(CryptHash(c.password, "x7"), libcrypt(c.libcryptPassword, "x7"))
            << "password " << hex(c.password);
}

TEST(CryptHash, EmptySaltHashesAsDotDot)
{
    for (const std::string password : {"", "test", "\xE4pfel"}) {
        const std::string hash = CryptHash(password, "");
        EXPECT_EQ(hash, libcrypt(password, "..")) << password;
        for (char c : hash)
            EXPECT_NE(Alphabet.find(c), std::string_view::npos) << hash;
    }
}

TEST(CryptHash, AlternatingSaltsGiveFreshEngineResults)
{
    const char* const salts[] = {"&&", "..", "&&", "ab", "ab", "Zz", "ab",       "[a", "aa",
                                 "a",  "a.", "&&", "zz", "./", "zz", "\xff\xff", ".."};
    for (const char* salt : salts) {
        for (const std::string password : {"", "a", "Kennwort", "\x01\x7f\x80\xff"})
            EXPECT_EQ(CryptHash(password, salt), expectedByRule(password, salt))
                << "salt " << hex(salt) << " password " << hex(password);
    }
}

} // namespace
