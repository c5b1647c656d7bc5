#include "TDESCrypt.h"

#include "UDESCryp.h"
#include "Wipe.h"

#include <cstddef>
#include <string>

namespace {

// The key has 8 bytes and only two salt characters count; longer values are cut, not refused.
constexpr qsizetype MaxLength = 8;

// A password's bytes that no one else holds are overwritten before they are let go.
void wipeOwned(QByteArray& bytes)
{
    if (!bytes.isEmpty() && bytes.isDetached())
        pfw_wipe(bytes.data(), std::size_t(bytes.size()));
}

} // namespace

TDESCrypt::TDESCrypt(QObject* owner) : QObject(owner) {}

TDESCrypt::~TDESCrypt()
{
    wipeOwned(m_input);
}

void TDESCrypt::setInput(const QByteArray& input)
{
    wipeOwned(m_input);
    m_input = input.left(MaxLength);
}

void TDESCrypt::setSalt(const QByteArray& salt)
{
    m_salt = salt.left(MaxLength);
}

bool TDESCrypt::Execute()
{
    if (m_input.isEmpty()) {
        m_output = QByteArray();
        return true;
    }
    // An empty Salt reaches the engine as it is, which hashes it as "..".
    std::string key = m_input.toStdString();
    const WipeOnExit wipeKey(key);
    m_output = QByteArray::fromStdString(CryptHash(key, m_salt.toStdString(), m_data));
    return true;
}
