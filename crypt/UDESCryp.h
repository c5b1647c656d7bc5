#pragma once

#include <memory>
#include <string>

// The crypt alphabet, in the order of the 6-bit values its characters stand for.
inline constexpr char CryptAlphabet[] =
    "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

struct CryptState;

// What hashes write while they work, owned by whoever hashes: the tables as the last salt left
// them, and the key schedule, which each hash wipes before it returns. Hashes through two of them
// may run at the same time; one of them serves one hash at a time. Kept from hash to hash, so that
// a salt that stays costs no rewrite of the tables. Its memory (about 130 KiB) is taken at its
// first hash.
class CryptData
{
public:
    CryptData();
    ~CryptData();
    CryptData(CryptData&&) noexcept;
    CryptData& operator=(CryptData&&) noexcept;
    CryptData(const CryptData&) = delete;
    CryptData& operator=(const CryptData&) = delete;

    // The engine's own.
    CryptState& state();

private:
    std::unique_ptr<CryptState> m_state;
};

// The traditional DES-based crypt(3) hash: the password's first 8 characters (low 7 bits each)
// are the key, the salt's first two characters perturb the expansion, and the all-zero block is
// encrypted 25 times. Returns 13 characters: the two salt characters, then 11 of the crypt
// alphabet. Any bytes are accepted.
std::string CryptHash(const std::string& password, const std::string& salt, CryptData& data);
