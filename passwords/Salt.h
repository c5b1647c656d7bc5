#pragma once

#include "UDESCryp.h"

#include <QByteArray>

namespace passwords {

// The 64 characters of a crypt salt, in the order of their 6-bit values.
inline constexpr const auto& SaltAlphabet = CryptAlphabet;

// Two characters, each drawn evenly from SaltAlphabet by the operating system's random source
// (QRandomGenerator::system(), which does not fail).
QByteArray randomSalt();

} // namespace passwords
