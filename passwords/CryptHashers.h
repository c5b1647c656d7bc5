#pragma once

#include "PasswordHasher.h"

namespace passwords {

// A method of the system's crypt(3) (libxcrypt): the library makes the setting from its prefix
// and cost, with random bytes of the operating system's, and the hash.
class CryptHasher : public PasswordHasher
{
public:
    HashResult hash(QByteArrayView password) override;

protected:
    // count 0 is the library's default cost for the method.
    CryptHasher(const char* prefix, unsigned long count) : m_prefix(prefix), m_count(count) {}

private:
    const char* m_prefix;
    unsigned long m_count;
};

// "$2y$", as Apache's own tools write it; only the first 72 bytes of a password count.
class BcryptHasher : public CryptHasher
{
public:
    explicit BcryptHasher(int cost) : CryptHasher("$2y$", static_cast<unsigned long>(cost)) {}
};

// "$6$" with the library's default rounds, which it then leaves out of the hash.
class Sha512Hasher : public CryptHasher
{
public:
    Sha512Hasher() : CryptHasher("$6$", 0) {}
};

} // namespace passwords
