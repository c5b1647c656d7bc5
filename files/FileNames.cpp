// The working folder, absolute names, and what a name means.
#include "FileNames.h"

#include "FileIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace platform {

namespace {

// Empty means that no folder was chosen, and workingFolder() then follows the process's current
// directory.
QString& chosenFolder()
{
    static QString folder;
    return folder;
}

} // namespace

namespace detail {

Place placeOf(const QString& fileName, const FileUser& user)
{
    return detail::walk(QFile::encodeName(absoluteName(fileName)), user.uid);
}

} // namespace detail

using detail::Place;
using detail::placeOf;

QString workingFolder()
{
    return chosenFolder().isEmpty() ? QDir::currentPath() : chosenFolder();
}

void setWorkingFolder(const QString& folder)
{
    // A relative folder is resolved now, against the current directory of this moment, so a later
    // change of directory does not move it. An empty string undoes the choice.
    chosenFolder() = folder.isEmpty() ? QString() : QDir(folder).absolutePath();
}

QString absoluteName(const QString& fileName)
{
    // An empty name stays empty; joined to the folder it would name the folder itself.
    if (fileName.isEmpty())
        return {};
    if (QDir::isAbsolutePath(fileName))
        return QFileInfo(fileName).absoluteFilePath();
    const QString folder = workingFolder();
    // Qt resolves against "/" where the current directory has no name.
    if (folder.isEmpty())
        throw EFileUnreachable::startFolderGone(fileName);
    return QFileInfo(QDir(folder), fileName).absoluteFilePath();
}

std::optional<ELinkedFileRefused> linkedFileRefusal(const QString& fileName)
{
    if (fileName.isEmpty())
        return std::nullopt;
    // The walk is made just for what it throws; its result is dropped. The narrower handler has to
    // come first, or the general one would swallow the refusal.
    try {
        placeOf(fileName, FileUser::ofProcess());
    } catch (const ELinkedFileRefused& refusal) {
        return refusal;
        // NOLINTNEXTLINE(bugprone-empty-catch): the command itself meets and reports any other.
    } catch (const Exception&) {
    }
    return std::nullopt;
}

void agreeToLinkedFile(const ELinkedFileRefused& refusal)
{
    const ELinkedFileRefused::Identity& file = refusal.identity();
    // The consent is tied to the file's identity and the user, not to its name.
    detail::agreeToLinkedFile(dev_t(file.device), ino_t(file.inode), file.born, uid_t(file.owner),
                              uid_t(file.user));
}

bool fileExists(const QString& fileName, const FileUser& user)
{
    if (fileName.isEmpty())
        return false;
    try {
        const Place place = placeOf(fileName, user);
        // A directory counts as no file here, and so does a name whose walk ended in an error.
        return place.error == 0 && place.exists && !S_ISDIR(place.st.st_mode);
    } catch (const ELinkRefused&) {
        return false;
    }
}

} // namespace platform
