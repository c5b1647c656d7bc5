#pragma once

#include <QByteArray>
#include <QObject>

#include <array>
#include <memory>
#include <optional>

// How the hash of a new entry is made: one class per method behind one interface, and the hasher
// that the main window owns, which picks the class for the method the user chose.
namespace passwords {

class PasswordList;

// In the order the add-user panel offers them. bcrypt at cost 5 is what a new file gets.
enum class HashMethod { Des, Bcrypt, Bcrypt10, Bcrypt12, Sha512 };
inline constexpr int HashMethodCount = int(HashMethod::Sha512) + 1;

// Why a method made no hash of a password.
enum class HashRefusal {
    TooLong,      // the system's crypt(3) takes no longer passphrase
    HoldsNul,     // crypt(3) would end the password there
    NoRandomSalt, // the system's random source gave no salt
    Failed,       // the library refused for a reason of its own
};

struct HashResult
{
    QByteArray hash;                    // the part of the line after the ':'
    std::optional<HashRefusal> refusal; // set when there is no hash
};

class PasswordHasher
{
public:
    virtual ~PasswordHasher() = default;
    // A new hash of a non-empty password under a fresh random salt. What a method keeps of the
    // password while it works is wiped before this returns.
    virtual HashResult hash(QByteArrayView password) = 0;
};

// How many bytes of a password a method uses: DES its first 8, bcrypt its first 72.
inline constexpr qsizetype DesKeyLength = 8;
inline constexpr qsizetype BcryptKeyLength = 72;
// The longest password that bcrypt and SHA-512 take: the system's crypt(3) refuses longer ones.
inline constexpr qsizetype CryptMaxPasswordLength = 511;

// The bcrypt cost a method stands for; 0 for the others.
int bcryptCost(HashMethod method);

// Overwrites a password's bytes where no other QByteArray shares them, before they are let go.
void wipeOwnedBytes(QByteArray& bytes);

// The window's hasher. One hash at a time: its DES method hashes in a context of its own, which
// serves one hash at a time. It may run on a thread other than its own; another hasher, or a
// password check, may hash meanwhile.
class Hasher : public QObject
{
    Q_OBJECT

public:
    explicit Hasher(QObject* owner = nullptr);
    ~Hasher() override;

    // An empty password gives no hash in every method, as the DES entry always had: no password
    // then lets that user in.
    HashResult hash(QByteArrayView password, HashMethod method);

private:
    std::array<std::unique_ptr<PasswordHasher>, HashMethodCount> m_methods;
};

// The method a loaded file asks for: DES when every entry with a hash is DES (its server reads
// DES, and the file stays of one kind), bcrypt at the cost they all share when every one is
// bcrypt, SHA-512 when every one is SHA-512; otherwise, and for a file without hashes, bcrypt at
// cost 5, which every current server reads and which counts 72 bytes of a password, not 8.
HashMethod methodOfEntries(const PasswordList& list);

} // namespace passwords
