// Stands in for pkexec in the window's tests. "126" and "127" answer as pkexec does for a dismissed
// password prompt and for rights not granted. "run PROGRAM ARGS..." runs the program as root for
// the calling user, named in PKEXEC_UID, in an empty environment, as pkexec does after the
// password: the test runs as root with nobody's effective ids, so root can be had back.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "126") == 0)
        return 126;
    if (argc < 3 || std::strcmp(argv[1], "run") != 0)
        return 127;
    char caller[16];
    std::snprintf(caller, sizeof caller, "%u", unsigned(::geteuid()));
    if (::clearenv() != 0 || ::setenv("PKEXEC_UID", caller, 1) != 0 || ::setresgid(0, 0, 0) != 0 ||
        ::setresuid(0, 0, 0) != 0 || ::setgroups(0, nullptr) != 0)
        return 127;
    ::execv(argv[2], argv + 2);
    return 127;
}
