#pragma once

#include "PathWalk.h"

#include <QByteArray>

#include <optional>

namespace platform::detail {

// A folder of the program's in the user's state folder, or else cache folder, for a copy that
// cannot go beside its file: made 0700 where it is missing, taken only where it is the user's
// alone.
std::optional<Place> privateFolder(const QByteArray& leaf);

} // namespace platform::detail
