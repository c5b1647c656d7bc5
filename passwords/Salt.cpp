#include "Salt.h"

#include <QRandomGenerator>

namespace passwords {

static_assert(sizeof SaltAlphabet == 64 + 1);

QByteArray randomSalt()
{
    // Six bits each from one draw of the system's source: every 6-bit field of a uniform 32-bit
    // value is uniform over the alphabet, and independent of the others.
    const quint32 draw = QRandomGenerator::system()->generate();
    QByteArray salt(2, Qt::Uninitialized);
    salt[0] = SaltAlphabet[draw & 63];
    salt[1] = SaltAlphabet[(draw >> 6) & 63];
    return salt;
}

} // namespace passwords
