#include "PasswordHasher.h"

#include "CryptHashers.h"
#include "DesHasher.h"
#include "PasswordCheck.h"
#include "PasswordList.h"
#include "Wipe.h"
#include "Workers.h"

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <vector>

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
    // Where two entries differ, or one has a method the panel does not offer, the answer is
    // bcrypt, and it stays bcrypt whatever else comes: so the pieces of a large list can each be
    // looked at on their own, and their answers joined the same way.
    const auto join = [](std::optional<HashMethod> a,
                         std::optional<HashMethod> b) -> std::optional<HashMethod> {
        if (!a || !b)
            return a ? a : b;
        return *a == *b ? *a : HashMethod::Bcrypt;
    };
    const platform::Workers& workers = list.workers();
    const auto rows = std::size_t(list.count());
    const std::size_t pieces = workers.pieces(rows);
    std::vector<std::optional<HashMethod>> found(pieces);
    workers.run(pieces, [&](std::size_t k) {
        const auto [begin, end] = platform::Workers::range(rows, pieces, k);
        std::optional<HashMethod> common;
        for (std::size_t row = begin; row < end && common != HashMethod::Bcrypt; ++row) {
            // A look at every line of a large file: a copy of each would cost more than the look.
            const QByteArrayView hash = entryHash(list.lineView(int(row)));
            // An entry without a password says nothing of the file's method.
            if (!hash.isEmpty())
                common = join(common, methodOf(hash).value_or(HashMethod::Bcrypt));
        }
        found[k] = common;
    });
    std::optional<HashMethod> common;
    for (const std::optional<HashMethod>& each : found)
        common = join(common, each);
    return common.value_or(HashMethod::Bcrypt);
}

} // namespace passwords
