#pragma once

#include <QString>

// How the file layer reads the system's errno: a refusal or a failed medium, a mount whose server
// or device is gone, and the exception a failed write or look becomes.
namespace platform::detail {

// Denied, or the medium failed: the system's reason is the message.
bool deniedOrBroken(int error);

// The errors a mounted folder gives when its server or device is gone, as opposed to a file that
// is not there or may not be touched.
bool unreachable(int error);

// A write's failure as the user reads it: a full disk or a size limit as a write error, a
// connection lost midway named as such, with the file, any other by the system's reason.
[[noreturn]] void throwWriteFailure(int error, const QString& fileName);

// Why a name could not be examined, where a missing file is not the reason: such a name is
// never taken for a free one.
[[noreturn]] void throwUnexamined(const QString& fileName, int error);

} // namespace platform::detail
