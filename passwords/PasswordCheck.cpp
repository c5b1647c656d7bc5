#include "PasswordCheck.h"

#include "Salt.h"
#include "UDESCryp.h"
#include "Wipe.h"

#include <QByteArrayView>

#include <apr_md5.h>
#include <array>
#include <crypt.h>
#include <string>

namespace passwords {

namespace {

// A table of the alphabet, since the choice of a method for a new entry looks at every character
// of every hash in the file: a search of the alphabet for each cost more than the file's sort.
bool inSaltAlphabet(char c)
{
    static const std::array<bool, 256> table = [] {
        std::array<bool, 256> member{};
        for (const char a : QByteArrayView(SaltAlphabet))
            member[static_cast<unsigned char>(a)] = true;
        return member;
    }();
    return table[static_cast<unsigned char>(c)];
}

bool isDes(QByteArrayView hash)
{
    if (hash.size() != 13)
        return false;
    for (char c : hash) {
        if (!inSaltAlphabet(c))
            return false;
    }
    return true;
}

} // namespace

QByteArrayView entryHash(QByteArrayView line)
{
    const qsizetype colon = line.indexOf(':');
    // Later colons stay in the hash: "joe:ab:c" gives "ab:c". The result points into the caller's
    // bytes and must not outlive them.
    return colon < 0 ? QByteArrayView() : line.sliced(colon + 1);
}

HashFormat hashFormat(QByteArrayView hash)
{
    if (hash.isEmpty())
        return HashFormat::None;
    if (isDes(hash))
        return HashFormat::Des;
    if (hash.startsWith("$apr1$"))
        return HashFormat::ApacheMd5;
    if (hash.startsWith("$2y$") || hash.startsWith("$2a$") || hash.startsWith("$2b$"))
        return HashFormat::Bcrypt;
    if (hash.startsWith("{SHA}"))
        return HashFormat::Sha1;
    // Apache hands any other hash to the system's crypt(3); what that library takes, it checks.
    if (hash.startsWith('$')) {
        // A view need not end in NUL, but crypt_checksalt() reads a C string, hence the copy.
        const std::string setting(hash.data(), hash.size());
        const int state = crypt_checksalt(setting.c_str());
        if (state == CRYPT_SALT_OK || state == CRYPT_SALT_METHOD_LEGACY)
            return HashFormat::SystemCrypt;
    }
    return HashFormat::Unknown;
}

CheckResult checkPassword(QByteArrayView password, QByteArrayView hash)
{
    std::string pass(password.data(), password.size());
    const WipeOnExit wipePass(pass);
    const std::string stored(hash.data(), hash.size());
    switch (hashFormat(hash)) {
    case HashFormat::None:
        return CheckResult::NoHash;
    case HashFormat::Unknown:
        return CheckResult::Unsupported;
    case HashFormat::Des: {
        CryptData data;
        return CryptHash(pass, stored.substr(0, 2), data) == stored ? CheckResult::Match
                                                                    : CheckResult::Mismatch;
    }
    default:
        // apr-util's own check, the one Apache's authn_file calls.
        return apr_password_validate(pass.c_str(), stored.c_str()) == APR_SUCCESS
                   ? CheckResult::Match
                   : CheckResult::Mismatch;
    }
}

} // namespace passwords
