#pragma once

#include "FileRecord.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace passwords {

class PasswordList;

// One change a command makes to the password list. It is applied to the list as shown or, when
// another program changed the file since the load, to the file as it is now, so that both sides'
// work survives.
struct PasswordEdit
{
    std::optional<QByteArray> removedLine;  // exactly this line, once
    std::optional<QByteArray> replacedUser; // every line of this user name
    std::optional<QByteArray> addedLine;

    // Applies the edit; a removed line is looked for at `hint` first. Returns the index the
    // removed line had, or -1.
    int applyTo(PasswordList& list, int hint = -1) const;
};

// The user name of a line as the servers read it: the bytes before the first ':'.
QByteArrayView userOf(QByteArrayView line);

// The password file behind the list: the line-list load and save, and what is known of the file
// between the two (platform::FileRecord).
class PasswordFile
{
public:
    using Change = platform::FileRecord::Change;
    using Status = platform::FileRecord::Status;

    // Replaces the list by the file's lines. On failure the list is left as it was and the
    // platform's exception propagates; an existing file that failed to load is not written
    // until a load of it succeeds.
    void load(const QString& fileName, PasswordList& list);

    Status status(const QString& fileName) const { return m_record.status(fileName); }
    bool cutAtNul(const QString& fileName) const { return m_record.cutAtNul(fileName); }

    // Writes the list's lines if the file is still as `agreed` saw it.
    void save(const QString& fileName, const PasswordList& list, const Status& agreed);

private:
    platform::FileRecord m_record;
};

} // namespace passwords
