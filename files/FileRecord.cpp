#include "FileRecord.h"

#include "Exceptions.h"
#include "FileIO.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace platform {

namespace {

bool sameIdentity(const FileStamp& a, const FileStamp& b)
{
    return a.device == b.device && a.inode == b.inode && a.isSymlink == b.isSymlink &&
           a.linkTarget == b.linkTarget;
}

} // namespace

QString FileRecord::pinned(const QString& fileName)
{
    // Absolute, not canonical: a symbolic link stays the name the user chose.
    return fileName.isEmpty() ? QString() : QFileInfo(fileName).absoluteFilePath();
}

bool FileRecord::covers(const QString& fileName) const
{
    return !m_fileName.isEmpty() && pinned(fileName) == m_fileName;
}

QByteArray FileRecord::load(const QString& fileName, qint64 maxSize)
{
    m_fileName = pinned(fileName);
    m_cutAtNul = false;
    try {
        LoadedFile file = readFile(fileName, maxSize);
        m_stamp = file.stamp;
        m_loadFailure.clear();
        m_cutAtNul = file.bytes.contains('\0');
        return std::move(file.bytes);
    } catch (const Exception& failure) {
        // Whether a file is there, without reading it: it may be far too large to be read.
        if (QFileInfo::exists(fileName)) {
            loadFailed(fileName, failure.message());
            struct stat st
            {
            };
            if (::stat(QFile::encodeName(fileName).constData(), &st) == 0) {
                if (!S_ISREG(st.st_mode))
                    m_loadProblem = LoadProblem::NotRegular;
                else if (maxSize >= 0 && st.st_size > maxSize)
                    m_loadProblem = LoadProblem::TooLarge;
            }
        } else {
            m_stamp = stampOf(fileName);
            m_loadFailure.clear();
        }
        throw;
    }
}

void FileRecord::loadFailed(const QString& fileName, const QString& why)
{
    m_fileName = pinned(fileName);
    m_stamp.reset();
    m_cutAtNul = false;
    m_loadFailure = why;
    m_loadProblem = LoadProblem::Other;
}

FileRecord::Status FileRecord::status(const QString& fileName) const
{
    if (!covers(fileName)) {
        const FileStamp now = stampOf(fileName);
        return {now.exists ? Change::Unknown : Change::None, now};
    }
    if (!m_stamp)
        return {Change::NotLoaded, {}};
    if (sameAsRecorded(fileName, *m_stamp))
        return {Change::None, *m_stamp};
    const FileStamp now = stampOf(fileName);
    if (!m_stamp->exists)
        return {now.exists ? Change::Appeared : Change::None, now};
    if (!now.exists)
        return {Change::Removed, now};
    return {sameIdentity(now, *m_stamp) ? Change::Edited : Change::Replaced, now};
}

bool FileRecord::cutAtNul(const QString& fileName) const
{
    return covers(fileName) && m_cutAtNul;
}

QString FileRecord::loadFailure(const QString& fileName) const
{
    return covers(fileName) ? m_loadFailure : QString();
}

FileRecord::LoadProblem FileRecord::loadProblem(const QString& fileName) const
{
    return covers(fileName) && !m_stamp ? m_loadProblem : LoadProblem::None;
}

void FileRecord::write(const QString& fileName, QByteArrayView bytes, const Status& agreed)
{
    if (covers(fileName) && !m_stamp)
        throw EFCreateError(fileName);
    const FileStamp written = writeFileSafely(fileName, bytes, agreed.now);
    m_fileName = pinned(fileName);
    m_stamp = written;
    m_cutAtNul = false;
    m_loadFailure.clear();
}

} // namespace platform
