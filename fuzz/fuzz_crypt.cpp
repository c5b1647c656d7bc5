// CryptHash on any password and any salt.
#include "FuzzCheck.h"
#include "LibcryptOracle.h"
#include "UDESCryp.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

const std::string_view Alphabet = CryptAlphabet;

bool inAlphabet(char c)
{
    return c != '\0' && Alphabet.find(c) != std::string_view::npos;
}

// The same bytes in a string with room to spare, the room filled with filler: a hash that changes
// with the filler has read beyond the string's end, where AddressSanitizer cannot see it.
std::string withFiller(const std::string& bytes, char filler)
{
    std::string s(bytes.size() + 32, filler);
    // Keeps the capacity and leaves the filler behind the terminator.
    s.assign(bytes.data(), bytes.size());
    return s;
}

} // namespace

// Input: one byte giving the salt's length (modulo the input's size), the salt, the password.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto* bytes = reinterpret_cast<const char*>(data);
    const std::size_t saltLength = size == 0 ? 0 : data[0] % size;
    const std::string salt = size == 0 ? std::string() : std::string(bytes + 1, saltLength);
    const std::string password =
        size == 0 ? std::string() : std::string(bytes + 1 + saltLength, size - 1 - saltLength);

    // One context for the run, as a caller keeps it: a salt it still holds from an earlier input
    // must hash alike.
    static CryptData context;
    const std::string hash = CryptHash(password, salt, context);
    FUZZ_CHECK(hash.size() == 13, "13 characters");
    for (std::size_t i = 2; i < hash.size(); ++i)
        FUZZ_CHECK(inAlphabet(hash[i]), "characters 3 to 13 from the crypt alphabet");
    // 64 bits in 11 characters: the last carries 4 bits and two zeros.
    FUZZ_CHECK(Alphabet.find(hash[12]) % 4 == 0, "the last character's two low bits are zero");

    if (salt.empty()) {
        FUZZ_CHECK(hash.compare(0, 2, "..") == 0, "an empty salt hashes as \"..\"");
    } else {
        FUZZ_CHECK(hash[0] == salt[0], "the first character is the salt's");
        const char second = salt.size() > 1 && salt[1] != '\0' ? salt[1] : salt[0];
        FUZZ_CHECK(hash[1] == second, "the second character is the salt's, or its first again");
    }

    FUZZ_CHECK(CryptHash(withFiller(password, '\x55'), withFiller(salt, 'A'), context) == hash &&
                   CryptHash(withFiller(password, '\xAA'), withFiller(salt, 'z'), context) == hash,
               "nothing beyond the password's or the salt's end counts");

    // libcrypt itself where it takes the input as it is: at most 8 password bytes without NUL and
    // a salt of two alphabet characters (it refuses a longer salt with odd bytes after the two).
    // Elsewhere through the rules libcrypt is known to differ by: only the first 8 bytes count, a
    // NUL counts as 0x80 (no key bits, not the end), a salt hashes as the alphabet equivalent of
    // its first two characters, an empty salt as "..".
    const bool libcryptTakesItAsItIs =
        password.size() <= 8 && password.find('\0') == std::string::npos && salt.size() == 2 &&
        inAlphabet(salt[0]) && inAlphabet(salt[1]);
    std::string expected;
    if (libcryptTakesItAsItIs) {
        expected = libcrypt(password, salt);
    } else {
        std::string key = password.substr(0, 8);
        for (char& c : key) {
            if (c == '\0')
                c = '\x80';
        }
        expected = salt.empty() ? libcrypt(key, "..") : expectedByRule(key, salt);
    }
    FUZZ_CHECK(hash == expected, "the hash is libcrypt's");
    return 0;
}
