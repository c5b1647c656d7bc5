#include "FileIO.h"

#include "Exceptions.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A file without any write bit counts as read-only even for root, who could write it anyway:
// the user marked it so, and replacing it would ignore that.
bool mayReplace(const QFileInfo& target)
{
    const QByteArray path = QFile::encodeName(target.absoluteFilePath());
    struct stat st
    {
    };
    if (::stat(path.constData(), &st) != 0)
        return true;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
           ::access(path.constData(), W_OK) == 0;
}

bool folderTakesNewFiles(const QFileInfo& target)
{
    const QString folder = QFileInfo(target.canonicalFilePath()).absolutePath();
    return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

// There is no other place to write: a failure part-way leaves the file part-written.
void writeInPlace(const QString& fileName, QByteArrayView bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw EFCreateError(fileName);
    const bool written = file.write(bytes.data(), bytes.size()) == bytes.size();
    file.close();
    if (!written || file.error() != QFileDevice::NoError)
        throw EWriteError();
}

} // namespace

bool fileExists(const QString& fileName)
{
    if (fileName.isEmpty())
        return false;
    const QFileInfo info(fileName);
    return info.exists() && !info.isDir();
}

QByteArray readWholeFile(const QString& fileName, qint64 maxSize)
{
    const QFileInfo info(fileName);
    // Only regular files: a FIFO or a device would block or never end.
    if (fileName.isEmpty() || !info.isFile())
        throw EFOpenError(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(fileName);
    if (maxSize >= 0 && file.size() > maxSize)
        throw EReadError();
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EReadError();
    return bytes;
}

void writeFileSafely(const QString& fileName, QByteArrayView bytes)
{
    if (fileName.isEmpty())
        throw EFCreateError(fileName);
    const QFileInfo target(fileName);
    if (target.isDir() || (target.exists() && !mayReplace(target)))
        throw EFCreateError(fileName);

    QSaveFile file(fileName);
    // Unbuffered: Qt's buffered flush takes a short write (a full disk, a file size limit) for
    // success, and the file would be replaced by its first part.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // Not QSaveFile's own fallback: it takes only EACCES, and an immutable or append-only
        // folder refuses new files with EPERM, even to root.
        if (!target.exists() || folderTakesNewFiles(target))
            throw EFCreateError(fileName);
        writeInPlace(fileName, bytes);
        return;
    }
    const bool written = file.write(bytes.data(), bytes.size()) == bytes.size();
    if (!written)
        file.cancelWriting();
    if (!file.commit() || !written)
        throw EWriteError();
}

} // namespace platform
