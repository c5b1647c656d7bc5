#include "PasswordFile.h"

#include "PasswordList.h"

namespace passwords {

void PasswordFile::load(const QString& fileName, PasswordList& list)
{
    list.setText(m_record.load(fileName));
}

void PasswordFile::save(const QString& fileName, const PasswordList& list, const Status& agreed)
{
    m_record.write(fileName, list.text(), agreed);
}

} // namespace passwords
