#pragma once

#include <QByteArray>

// Checks a password against the hash of an entry, by the rule of the server that reads it.
namespace passwords {

enum class HashFormat {
    None,        // no hash at all: no password lets the user in
    Des,         // the 13 characters this program writes
    ApacheMd5,   // $apr1$
    Bcrypt,      // $2y$, $2a$, $2b$
    Sha1,        // {SHA}
    SystemCrypt, // another crypt(3) method of the system's library: $5$, $6$, $1$, $y$ ...
    Unknown,     // nothing a server here could check
};

enum class CheckResult { Match, Mismatch, Unsupported, NoHash };

// The hash of a line: everything after its first ':' (nothing when it has none).
QByteArrayView entryHash(QByteArrayView line);

HashFormat hashFormat(QByteArrayView hash);

CheckResult checkPassword(QByteArrayView password, QByteArrayView hash);

} // namespace passwords
