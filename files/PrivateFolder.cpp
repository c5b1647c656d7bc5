/*
 * Finds or makes a folder that only the user may enter and returns it as a Place, ready for a file
 * to be created in it. The state folder is tried before the cache folder, and a candidate that
 * fails at one step is passed over for the next. What decides is the status of the opened
 * descriptor, and that same descriptor is returned, so the folder checked is the folder used.
 */
#include "PrivateFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <initializer_list>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::detail {

namespace {

// The program's user's home: under sudo HOME may still be the invoking user's.
QByteArray ownHome()
{
    QByteArray home = qgetenv("HOME");
    struct stat st{};
    if (home.startsWith('/') && ::stat(home.constData(), &st) == 0 && st.st_uid == ::geteuid())
        return home;
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found &&
        found->pw_dir)
        return found->pw_dir;
    return {};
}

// The base folder a variable names where it is the user's own, else the default below the home.
QByteArray baseFolder(const char* variable, const char* belowHome, const QByteArray& home)
{
    QByteArray set = qgetenv(variable);
    struct stat st{};
    if (set.startsWith('/') && ::stat(set.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
        st.st_uid == ::geteuid())
        return set;
    return home.isEmpty() ? QByteArray() : home + belowHome;
}

} // namespace

std::optional<Place> privateFolder(const QByteArray& leaf)
{
    const QByteArray home = ownHome();
    for (const QByteArray& base : {baseFolder("XDG_STATE_HOME", "/.local/state", home),
                                   baseFolder("XDG_CACHE_HOME", "/.cache", home)}) {
        if (base.isEmpty() || !QDir().mkpath(QFile::decodeName(base)))
            continue;
        const QByteArray folder = base + "/pfortwerk";
        // An entry already there is accepted for now, whatever it is: the open refuses a link or a
        // plain file, and the fstat judges owner and mode.
        if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
            continue;
        Place place;
        place.folder =
            Descriptor(::open(folder.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        // One right for group or others is enough to rule the folder out: 0700 & 077 is 0, but
        // 0750 & 077 is 050.
        if (!place.folder.valid() || ::fstat(place.folder.get(), &place.folderStat) != 0 ||
            place.folderStat.st_uid != ::geteuid() || (place.folderStat.st_mode & 077) != 0)
            continue;
        place.folderPath = folder;
        place.leaf = leaf;
        return place;
    }
    return std::nullopt;
}

} // namespace platform::detail
