#pragma once

#include "UDESCryp.h"

#include <crypt.h>
#include <string>

// The system's DES crypt(3). crypt_rn takes a whole hash as its setting, so asking it with a hash
// answers that same hash only when the password matches.
inline std::string libcrypt(const std::string& password, const std::string& setting)
{
    crypt_data data{};
    const char* hash = crypt_rn(password.c_str(), setting.c_str(), &data, sizeof data);
    return hash ? std::string(hash) : std::string("(rejected)");
}

inline char alphabetCharFor(char c)
{
    const auto code = static_cast<unsigned char>(c);
    const unsigned value = code >= 'a'   ? code - 59u
                           : code >= 'A' ? code - 53u
                                         : static_cast<unsigned char>(code - 46);
    return CryptAlphabet[value > 63 ? 0 : value];
}

// libcrypt refuses salts outside its alphabet: ask it with the equivalent alphabet salt, then put
// the caller's characters back, the first one twice for a one-character salt.
inline std::string expectedByRule(const std::string& password, const std::string& salt)
{
    const char c1 = salt[0];
    const char c2 = salt.size() > 1 ? salt[1] : '\0';
    std::string hash = libcrypt(password, {alphabetCharFor(c1), alphabetCharFor(c2)});
    hash[0] = c1;
    hash[1] = c2 == '\0' ? c1 : c2;
    return hash;
}
