#pragma once

#include <QByteArray>

#include <optional>

namespace passwords {

class PasswordList;

// One change a command makes to the password list. Its lines are named by their bytes and its
// user by name, not by their place, so that the same edit applies to the list as shown or, when
// another program changed the file since the load, to the file as it is now: both sides' work
// survives.
struct PasswordEdit
{
    std::optional<QByteArray> removedLine = {};  // exactly this line, once
    std::optional<QByteArray> replacedUser = {}; // every line of this user name
    // Every Windows-1252 line of the user whose name has these bytes there.
    std::optional<QByteArray> replacedWindows1252User = {};
    std::optional<QByteArray> addedLine = {};

    // Applies the edit; a removed line is looked for at `hint` first. Returns the index the
    // removed line had, or -1.
    int applyTo(PasswordList& list, int hint = -1) const;
};

// Whether a line of the list belongs to the user of that name, as the servers compare names.
bool holdsUser(const PasswordList& list, QByteArrayView name);

} // namespace passwords
