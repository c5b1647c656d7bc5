#include "CryptHashers.h"

#include "Wipe.h"

#include <crypt.h>
#include <cstring>
#include <memory>

namespace passwords {

static_assert(CryptMaxPasswordLength == CRYPT_MAX_PASSPHRASE_SIZE - 1);

HashResult CryptHasher::hash(QByteArrayView password)
{
    // The library refuses a passphrase this long; one with a NUL it would cut there.
    if (password.size() > CryptMaxPasswordLength)
        return {{}, HashRefusal::TooLong};
    if (password.contains('\0'))
        return {{}, HashRefusal::HoldsNul};

    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    // No bytes of ours: given none, the library draws them from the system (getrandom).
    if (!crypt_gensalt_rn(m_prefix, m_count, nullptr, 0, setting, sizeof setting))
        return {{}, HashRefusal::NoRandomSalt};

    char phrase[CRYPT_MAX_PASSPHRASE_SIZE] = {};
    std::memcpy(phrase, password.data(), std::size_t(password.size()));
    // Zeroed, as the library asks before the first use; 32 KiB, too much for a thread's stack.
    const auto data = std::make_unique<crypt_data>();
    const char* hashed = crypt_rn(phrase, setting, data.get(), sizeof *data);
    HashResult result;
    if (hashed && hashed[0] != '*')
        result.hash = QByteArray(hashed);
    else
        result.refusal = HashRefusal::Failed;
    wipe(phrase);
    wipe(*data);
    return result;
}

} // namespace passwords
