#include "PasswordFile.h"

#include "Exceptions.h"
#include "PasswordList.h"

#include <QByteArray>

#include <new>
#include <utility>

namespace passwords {

void PasswordFile::load(const QString& fileName, PasswordList& list)
{
    take(fileName, list, m_record.load(fileName));
}

void PasswordFile::load(const QString& fileName, PasswordList& list,
                        const platform::FileRecord::Status& seen)
{
    take(fileName, list, m_record.load(fileName, seen));
}

void PasswordFile::take(const QString& fileName, PasswordList& list, QByteArray bytes)
{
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
