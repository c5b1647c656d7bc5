#include "PasswordFile.h"

#include "Exceptions.h"
#include "FileIO.h"
#include "PasswordList.h"

#include <QFileInfo>

namespace passwords {

namespace {

QString canonicalPath(const QString& fileName)
{
    return fileName.isEmpty() ? QString() : QFileInfo(fileName).canonicalFilePath();
}

} // namespace

void PasswordFile::load(const QString& fileName, PasswordList& list)
{
    try {
        list.setText(platform::readWholeFile(fileName));
    } catch (...) {
        if (platform::fileExists(fileName))
            m_unreadFile = canonicalPath(fileName);
        throw;
    }
    if (canonicalPath(fileName) == m_unreadFile)
        m_unreadFile.clear();
}

void PasswordFile::save(const QString& fileName, const PasswordList& list)
{
    if (!m_unreadFile.isEmpty() && canonicalPath(fileName) == m_unreadFile)
        throw platform::EFCreateError(fileName);
    platform::writeFileSafely(fileName, list.text());
}

} // namespace passwords
