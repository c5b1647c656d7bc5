#include "FileMetadata.h"

#include <QByteArray>
#include <QByteArrayList>

#include <cerrno>
#include <optional>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform::detail {

namespace {

// Asks an *xattr call the way they want: first for the size, then for the value, again if the
// value grew meanwhile.
template <typename Query> std::optional<QByteArray> queried(Query query)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = query(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        QByteArray value(size, Qt::Uninitialized);
        const ssize_t got = size == 0 ? 0 : query(value.data(), size_t(size));
        if (got >= 0) {
            value.truncate(got);
            return value;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
    return std::nullopt;
}

// A list of NUL-ended names; an empty one where the file system keeps no attributes.
std::optional<QByteArrayList> attributeNames(const std::optional<QByteArray>& list)
{
    if (!list)
        return errno == ENOTSUP ? std::optional(QByteArrayList()) : std::nullopt;
    QByteArrayList names = list->split('\0');
    names.removeAll(QByteArray());
    return names;
}

// The temporary file gets exactly the target's extended attributes: those it inherited from the
// folder (a default ACL) go, the target's (its ACL among them) are copied.
bool copyAttributes(int source, int fd)
{
    const auto wanted = attributeNames(
        queried([&](char* buffer, size_t size) { return ::flistxattr(source, buffer, size); }));
    const auto inherited = attributeNames(
        queried([&](char* buffer, size_t size) { return ::flistxattr(fd, buffer, size); }));
    if (!wanted || !inherited)
        return false;
    for (const QByteArray& name : *inherited) {
        if (!wanted->contains(name) && ::fremovexattr(fd, name.constData()) != 0)
            return false;
    }
    for (const QByteArray& name : *wanted) {
        const auto value = queried([&](char* buffer, size_t size) {
            return ::fgetxattr(source, name.constData(), buffer, size);
        });
        if (!value ||
            ::fsetxattr(fd, name.constData(), value->constData(), size_t(value->size()), 0) != 0)
            return false;
    }
    return true;
}

} // namespace

bool takeOver(int fd, int source, const struct stat& original)
{
    struct stat st{};
    if (::fstat(fd, &st) != 0)
        return false;
    if ((st.st_uid != original.st_uid || st.st_gid != original.st_gid) &&
        ::fchown(fd, original.st_uid, original.st_gid) != 0)
        return false;
    if (!copyAttributes(source, fd) || ::fchmod(fd, original.st_mode & 07777) != 0 ||
        ::fstat(fd, &st) != 0)
        return false;
    return st.st_uid == original.st_uid && st.st_gid == original.st_gid &&
           (st.st_mode & 07777) == (original.st_mode & 07777);
}

} // namespace platform::detail
