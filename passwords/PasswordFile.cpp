#include "PasswordFile.h"

#include "Exceptions.h"
#include "PasswordList.h"

#include <QByteArray>

#include <new>
#include <utility>

namespace passwords {

void PasswordFile::load(const QString& fileName, PasswordList& list)
{
    QByteArray bytes = m_record.load(fileName);
    try {
        list.setText(std::move(bytes));
    } catch (const platform::Exception& failure) {
        m_record.loadFailed(fileName, failure.message());
        throw;
    } catch (const std::bad_alloc&) {
        m_record.loadFailed(fileName, platform::EOutOfMemory().message());
        throw;
    }
}

} // namespace passwords
