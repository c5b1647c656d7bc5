#include "Salt.h"

#include <cerrno>
#include <sys/random.h>
#include <system_error>

namespace passwords {

static_assert(sizeof SaltAlphabet == 64 + 1);

QByteArray randomSalt()
{
    unsigned char bytes[2];
    ssize_t got = 0;
    // Up to 256 bytes come whole once the pool is ready; before that a signal may interrupt.
    do {
        got = getrandom(bytes, sizeof bytes, 0);
    } while (got < 0 && errno == EINTR);
    if (got != ssize_t(sizeof bytes))
        throw std::system_error(got < 0 ? errno : EIO, std::generic_category(), "getrandom");
    // 256 is a multiple of 64, so the low six bits of a byte are even over the alphabet.
    QByteArray salt(2, Qt::Uninitialized);
    salt[0] = SaltAlphabet[bytes[0] & 63];
    salt[1] = SaltAlphabet[bytes[1] & 63];
    return salt;
}

} // namespace passwords
