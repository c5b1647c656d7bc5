#pragma once

#include "Exceptions.h"
#include "PathWalk.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace platform::detail {

// A new file beside the target that goes again unless it took the target's place.
class TemporaryFile
{
public:
    // valid() is false, with errno saying why, when the folder takes no new file.
    TemporaryFile(const Place& place, mode_t mode);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool valid() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    QString path() const;

    // Whether it is gone (or was never made).
    bool discard();
    // It stays where it is, for the user.
    void keep() { m_name.clear(); }

    // Renames it over the target, or with noReplace only onto a free name (EEXIST otherwise).
    bool moveTo(bool noReplace);

private:
    const Place& m_place;
    int m_fd = -1;
    QByteArray m_name;
};

// Runs a step of a write that has a temporary file: when it fails, the file goes, or the
// message names it where it cannot.
template <typename Step> auto cleaningUp(TemporaryFile& file, Step step)
{
    try {
        return step();
    } catch (Exception& failure) {
        if (!file.discard())
            failure.addNote(temporaryFileLeftNote(file.path()));
        throw;
    }
}

} // namespace platform::detail
