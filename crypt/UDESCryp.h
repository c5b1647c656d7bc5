#pragma once

#include <string>

// The crypt alphabet, in the order of the 6-bit values its characters stand for.
inline constexpr char CryptAlphabet[] =
    "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The traditional DES-based crypt(3) hash: the password's first 8 characters (low 7 bits each)
// are the key, the salt's first two characters perturb the expansion, and the all-zero block is
// encrypted 25 times. Returns 13 characters: the two salt characters, then 11 of the crypt
// alphabet. Any bytes are accepted; the engine keeps process-wide tables and is not re-entrant.
std::string CryptHash(const std::string& password, const std::string& salt);
