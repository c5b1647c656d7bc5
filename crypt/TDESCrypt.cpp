#include "TDESCrypt.h"

#include "UDESCryp.h"

namespace {

// The key has 8 bytes and only two salt characters count; longer values are cut, not refused.
constexpr qsizetype MaxLength = 8;

} // namespace

TDESCrypt::TDESCrypt(QObject* owner) : QObject(owner) {}

void TDESCrypt::setInput(const QByteArray& input)
{
    m_input = input.left(MaxLength);
}

void TDESCrypt::setSalt(const QByteArray& salt)
{
    m_salt = salt.left(MaxLength);
}

bool TDESCrypt::Execute()
{
    // An empty Salt reaches the engine as it is, which hashes it as "..".
    m_output =
        m_input.isEmpty()
            ? QByteArray()
            : QByteArray::fromStdString(CryptHash(m_input.toStdString(), m_salt.toStdString()));
    return true;
}
