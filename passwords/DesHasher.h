#pragma once

#include "PasswordHasher.h"

class TDESCrypt;

namespace passwords {

// Traditional DES crypt through the one TDESCrypt, under a fresh two-character salt: the first 8
// characters of the password count.
class DesHasher : public PasswordHasher
{
public:
    // The component is created with the given owner, which frees it.
    explicit DesHasher(QObject* owner);

    HashResult hash(QByteArrayView password) override;

private:
    TDESCrypt* m_des;
};

} // namespace passwords
