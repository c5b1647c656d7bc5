/*
 * Sorts errno values into the exceptions a user sees. The two predicates only classify; the two
 * throwing functions never return, and they treat the same error differently: EIO becomes
 * EInOutError after a failed write but EFileUnreachable when a name could not be examined.
 */
#include "FileErrors.h"

#include "Exceptions.h"
#include "FileIO.h"

#include <cerrno>
#include <memory>
#include <utility>

namespace platform {

// Held through a shared_ptr, so copies of the exception share the bytes that were read.
EChangedAtWrite::EChangedAtWrite(const QString& fileName, LoadedFile seen)
    : EFileChanged(fileName), seen(std::make_shared<const LoadedFile>(std::move(seen)))
{}

} // namespace platform

namespace platform::detail {

bool deniedOrBroken(int error)
{
    return error == EACCES || error == EPERM || error == EIO;
}

bool unreachable(int error)
{
    switch (error) {
    case ENOTCONN:
    case ESTALE:
    case ETIMEDOUT:
    case ECONNRESET:
    case ECONNABORTED:
    case ECONNREFUSED:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ENODEV:
    case ENOLINK:
    case EREMOTEIO:
    case ENOMEDIUM:
        return true;
    default:
        return false;
    }
}

[[noreturn]] void throwWriteFailure(int error, const QString& fileName)
{
    // 0 carries no system reason to show, so it counts as a write error too.
    if (error == 0 || error == ENOSPC || error == EFBIG || error == EDQUOT)
        throw EWriteError();
    if (unreachable(error))
        throw EFileUnreachable(fileName, error);
    throw EInOutError(error);
}

[[noreturn]] void throwUnexamined(const QString& fileName, int error)
{
    if (error == EACCES || error == EPERM)
        throw EInOutError(error);
    throw EFileUnreachable(fileName, error);
}

} // namespace platform::detail
