#include "DesHasher.h"

#include "Salt.h"
#include "TDESCrypt.h"

namespace passwords {

DesHasher::DesHasher(QObject* owner) : m_des(new TDESCrypt(owner)) {}

HashResult DesHasher::hash(QByteArrayView password)
{
    QByteArray input = password.toByteArray();
    m_des->setInput(input);
    m_des->setSalt(randomSalt());
    HashResult result;
    if (m_des->Execute())
        result.hash = m_des->Output();
    // The component keeps its Input until the next write: this one leaves nothing behind.
    m_des->setInput(QByteArray());
    wipeOwnedBytes(input);
    return result;
}

} // namespace passwords
