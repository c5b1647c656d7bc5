#pragma once

#include <sys/stat.h>

// What a replacement takes over from the file it replaces, besides its bytes.
namespace platform::detail {

// Owner and group first (a change of owner clears set-id bits), the attributes, the mode last
// (it also sets an ACL's mask); then whether all of it took.
bool takeOver(int fd, int source, const struct stat& original);

} // namespace platform::detail
