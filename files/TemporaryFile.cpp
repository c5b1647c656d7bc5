/*
 * Creates a randomly named file in the target's folder and owns that name until the file is moved,
 * discarded or kept. A non-empty m_name means there is still a name to remove; once it is cleared,
 * the destructor only closes the descriptor. A move leaves the descriptor open, so the caller can
 * still take the file's status through fd(). The Place is held by reference and must outlive the
 * object.
 */
#include "TemporaryFile.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace platform::detail {

TemporaryFile::TemporaryFile(const Place& place, mode_t mode) : m_place(place)
{
    static constexpr char Letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name = place.leaf + '.';
        for (int i = 0; i < 6; ++i)
            name += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
        m_fd = ::openat(place.folder.get(), name.constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
        if (m_fd >= 0) {
            m_name = name;
            return;
        }
        // O_EXCL reports a taken name as EEXIST, the one error another name can cure.
        if (errno != EEXIST)
            return;
    }
}

TemporaryFile::~TemporaryFile()
{
    // The cleanup's own calls may change errno, which the caller may still want to read.
    const int error = errno;
    discard();
    errno = error;
}

QString TemporaryFile::path() const
{
    return QFile::decodeName(m_place.folderPath + '/' + m_name);
}

bool TemporaryFile::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (m_name.isEmpty())
        return true;
    // A name already gone counts as removed; on other errors m_name stays, so path() can still
    // tell the user where the file is.
    if (::unlinkat(m_place.folder.get(), m_name.constData(), 0) != 0 && errno != ENOENT)
        return false;
    m_name.clear();
    return true;
}

bool TemporaryFile::moveTo(bool noReplace)
{
    const int folder = m_place.folder.get();
    const char* target = m_place.leaf.constData();
    bool moved = false;
    if (!noReplace) {
        moved = ::renameat(folder, m_name.constData(), folder, target) == 0;
    } else if (::renameat2(folder, m_name.constData(), folder, target, RENAME_NOREPLACE) == 0) {
        moved = true;
    } else if (errno == EINVAL || errno == ENOSYS) {
        // No such rename on this file system: a hard link also refuses a taken name.
        moved = ::linkat(folder, m_name.constData(), folder, target, 0) == 0;
        if (moved)
            ::unlinkat(folder, m_name.constData(), 0);
    }
    if (moved)
        m_name.clear();
    return moved;
}

} // namespace platform::detail
