#pragma once

#include "AskedWrite.h"
#include "PasswordEdit.h"
#include "PasswordFile.h"
#include "PasswordList.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace passwords {

// Answers the password side's questions: the file's, and one of its own.
class PasswordAsker : public platform::FileAsker
{
public:
    // The file holds the user of a line being added: whether its password is to be replaced.
    virtual bool replacePassword(QByteArrayView user) = 0;
    // The file holds that user's entry only in Windows-1252, which no browser sends: whether it
    // is to be replaced by the new one, in UTF-8.
    virtual bool replaceWindows1252Entry(QByteArrayView user) = 0;

protected:
    ~PasswordAsker() = default;
};

struct PasswordResult
{
    platform::WriteOutcome outcome;
    int removedAt = -1; // a delete's line's index before it went, -1 when it was not found
};

// The password list and its file, and what the user's commands do to them: a command puts its
// questions to the asker on the way and ends in a result. The file's name is the caller's,
// given with each command: the window's open dialog keeps it.
class PasswordSession
{
public:
    PasswordList& list() { return m_list; }
    const PasswordList& list() const { return m_list; }

    // Replaces the list by the file's lines; throws the file layer's exception when it cannot.
    // Right after an add written to a file on a remote file system the list is that file as
    // written: read back over the network it would bring the same bytes, and a change made since
    // is found by the next command's look before it writes.
    void load(const QString& fileName);
    // What is known of the file: why its load failed, among others.
    const platform::FileRecord& record() const { return m_file.record(); }
    // Whom the file's reads and writes go through (FileRecord::setAccess).
    void setAccess(platform::FileAccess& access) { m_file.record().setAccess(access); }

    // A command that edited the list and then did not write (a failure, a no, a file changed
    // meanwhile) leaves the list showing the file as it is, not the edit.
    // Adds the line; a user the file holds gets it as the new password after a yes. Where the
    // file holds the user only under windows1252Name (the name's Windows-1252 bytes), that entry
    // is replaced after a yes.
    PasswordResult add(const QString& fileName, const QByteArray& line, PasswordAsker& asker,
                       const std::optional<QByteArray>& windows1252Name = std::nullopt);
    // Deletes the line at that index (in the file as it is now, when it changed outside).
    PasswordResult remove(const QString& fileName, int index, PasswordAsker& asker);
    // Writes the list as shown.
    PasswordResult save(const QString& fileName, PasswordAsker& asker);

private:
    PasswordResult write(const QString& fileName, PasswordEdit edit, int shownAt,
                         PasswordAsker& asker,
                         const std::optional<QByteArray>& windows1252Name = std::nullopt);
    // The lines an edit took out of the list and the one it put in.
    struct EditMade
    {
        std::vector<QByteArray> taken;
        std::optional<QByteArray> added;
    };
    // After an edit that was not written: the file as it is now, or where it cannot be read,
    // the list with the edit taken back.
    void showFileAsItIs(const QString& fileName, const EditMade& made);

    PasswordList m_list;
    PasswordFile m_file;
    QString m_addedTo; // the remote file the last command was an add written to
};

} // namespace passwords
