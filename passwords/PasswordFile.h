#pragma once

#include <QString>

namespace passwords {

class PasswordList;

// The password file behind the list: the line-list load and save, and what the program must
// remember about the file between the two.
class PasswordFile
{
public:
    // Replaces the list by the file's lines. On failure the list is left as it was and the
    // platform's exception propagates.
    void load(const QString& fileName, PasswordList& list);

    // Writes the list's lines through the safe writer. A file that existed but could not be read
    // at its last load is not replaced until a load of it succeeds: its users were never shown.
    void save(const QString& fileName, const PasswordList& list);

private:
    QString m_unreadFile; // canonical path of a file that exists but failed to load
};

} // namespace passwords
