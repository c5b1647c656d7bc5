#include "PasswordHasher.h"

#include "CryptHashers.h"
#include "DesHasher.h"
#include "PasswordCheck.h"
#include "PasswordList.h"
#include "Wipe.h"

#include <cstddef>
#include <initializer_list>

namespace passwords {

namespace {

// The method of one hash, where the panel offers one for it.
std::optional<HashMethod> methodOf(QByteArrayView hash)
{
    if (hashFormat(hash) == HashFormat::Des)
        return HashMethod::Des;
    if (hash.startsWith("$6$"))
        return HashMethod::Sha512;
    if (hashFormat(hash) != HashFormat::Bcrypt)
        return std::nullopt;
    // "$2y$10$...": the cost is two digits; another cost than the panel's counts as plain bcrypt.
    const QByteArrayView cost = hash.size() > 6 ? hash.sliced(4, 2) : QByteArrayView();
    if (cost == "10")
        return HashMethod::Bcrypt10;
    if (cost == "12")
        return HashMethod::Bcrypt12;
    return HashMethod::Bcrypt;
}

bool isBcrypt(HashMethod method)
{
    return bcryptCost(method) > 0;
}

} // namespace

int bcryptCost(HashMethod method)
{
    switch (method) {
    case HashMethod::Bcrypt:
        // Apache's htpasswd -B default: each request re-hashes, and this keeps it at a few ms.
        return 5;
    case HashMethod::Bcrypt10:
        return 10;
    case HashMethod::Bcrypt12:
        return 12;
    case HashMethod::Des:
    case HashMethod::Sha512:
        break;
    }
    return 0;
}

void wipeOwnedBytes(QByteArray& bytes)
{
    if (!bytes.isEmpty() && bytes.isDetached())
        pfw_wipe(bytes.data(), std::size_t(bytes.size()));
}

Hasher::Hasher(QObject* owner) : QObject(owner)
{
    m_methods[int(HashMethod::Des)] = std::make_unique<DesHasher>(this);
    for (HashMethod bcrypt : {HashMethod::Bcrypt, HashMethod::Bcrypt10, HashMethod::Bcrypt12})
        m_methods[int(bcrypt)] = std::make_unique<BcryptHasher>(bcryptCost(bcrypt));
    m_methods[int(HashMethod::Sha512)] = std::make_unique<Sha512Hasher>();
}

Hasher::~Hasher() = default;

HashResult Hasher::hash(QByteArrayView password, HashMethod method)
{
    if (password.isEmpty())
        return {};
    return m_methods[int(method)]->hash(password);
}

HashMethod methodOfEntries(const PasswordList& list)
{
    std::optional<HashMethod> common;
    for (int row = 0; row < list.count(); ++row) {
        const QByteArray line = list.line(row);
        const QByteArrayView hash = entryHash(line);
        // An entry without a password says nothing of the file's method.
        if (hash.isEmpty())
            continue;
        const std::optional<HashMethod> method = methodOf(hash);
        if (!method)
            return HashMethod::Bcrypt;
        if (!common) {
            common = method;
        } else if (*common != *method) {
            // Mixed methods, or bcrypt at several costs: whoever reads the file reads bcrypt.
            if (!isBcrypt(*common) || !isBcrypt(*method))
                return HashMethod::Bcrypt;
            common = HashMethod::Bcrypt;
        }
    }
    return common.value_or(HashMethod::Bcrypt);
}

} // namespace passwords
