#pragma once

#include <sys/types.h>
#include <vector>

namespace platform {

// The user a read or write is for: the one whose links the link rule trusts and whose rights
// decide whether a file is theirs to write. Mostly the program's own user; a privileged helper
// passes the user who called it.
struct FileUser
{
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups; // the supplementary ones

    // The process's effective user, group and supplementary groups.
    static FileUser ofProcess();

    bool operator==(const FileUser&) const = default;
};

} // namespace platform
