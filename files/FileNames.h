#pragma once

#include "FileUser.h"
#include "PathWalk.h"

#include <QString>

namespace platform::detail {

// What the name means now: its absolute name walked for the user.
Place placeOf(const QString& fileName, const FileUser& user);

} // namespace platform::detail
