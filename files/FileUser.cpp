/*
 * Collects the process's effective ids and supplementary groups, asking for the group count first
 * and leaving the list empty if fetching them fails.
 */
#include "FileUser.h"

#include <unistd.h>

namespace platform {

FileUser FileUser::ofProcess()
{
    FileUser user;
    user.uid = ::geteuid();
    user.gid = ::getegid();
    const int count = ::getgroups(0, nullptr);
    if (count > 0) {
        user.groups.resize(size_t(count));
        const int got = ::getgroups(count, user.groups.data());
        user.groups.resize(size_t(got > 0 ? got : 0));
    }
    return user;
}

} // namespace platform
