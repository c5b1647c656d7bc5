#include "PasswordSession.h"

#include "UserName.h"

#include <optional>

namespace passwords {

using platform::WriteOutcome;

void PasswordSession::load(const QString& fileName)
{
    const bool asWritten =
        !m_addedTo.isEmpty() && platform::FileRecord::pinned(fileName) == m_addedTo;
    m_addedTo.clear();
    if (asWritten)
        m_list.keepAsLoaded();
    else
        m_file.load(fileName, m_list);
}

PasswordResult PasswordSession::add(const QString& fileName, const QByteArray& line,
                                    PasswordAsker& asker,
                                    const std::optional<QByteArray>& windows1252Name)
{
    m_addedTo.clear();
    const PasswordResult result = write(fileName, {.addedLine = line}, -1, asker, windows1252Name);
    if (result.outcome == WriteOutcome::Written && m_file.record().remote(fileName))
        m_addedTo = platform::FileRecord::pinned(fileName);
    return result;
}

PasswordResult PasswordSession::remove(const QString& fileName, int index, PasswordAsker& asker)
{
    m_addedTo.clear();
    return write(fileName, {.removedLine = m_list.line(index)}, index, asker);
}

PasswordResult PasswordSession::save(const QString& fileName, PasswordAsker& asker)
{
    m_addedTo.clear();
    const WriteOutcome outcome =
        platform::askedWrite(m_file.record(), fileName, asker,
                             {.content = [this] { return platform::ownedBytes(m_list.text()); }});
    return {outcome};
}

PasswordResult PasswordSession::write(const QString& fileName, PasswordEdit edit, int shownAt,
                                      PasswordAsker& asker,
                                      const std::optional<QByteArray>& windows1252Name)
{
    int removedAt = -1;
    // What the edit took out of the list and put in, for a command that then did not write.
    std::optional<EditMade> made;
    const platform::WriteSteps steps{
        // The file as it is now, with the other side's work, takes the list's place; the edit
        // names its lines by their bytes, so it applies there too.
        .reload =
            [&](const platform::FileRecord::Status& seen) {
                m_file.load(fileName, m_list, seen);
                // The shown index means nothing in the file as it is now, and the list holds
                // nothing of an edit applied before.
                shownAt = -1;
                made.reset();
            },
        .apply = [&]() -> WriteOutcome {
            // The servers use the first line of a name: a second one would change nothing, so
            // a name the file holds means a new password for that user. Applied again to a file
            // taken in anew, the edit asks what that file calls for: an answer about other lines
            // stands only where the same question would come again.
            if (edit.addedLine) {
                const QByteArrayView user = entryName(*edit.addedLine);
                const bool held = holdsUser(m_list, user);
                // The same user to a person, written by an older tool: a browser sends the
                // UTF-8 name, so the old entry is replaced rather than kept beside it.
                const bool heldInWindows1252 =
                    !held && windows1252Name && m_list.holdsWindows1252User(*windows1252Name);
                if (!held)
                    edit.replacedUser.reset();
                if (!heldInWindows1252)
                    edit.replacedWindows1252User.reset();
                if (held && !edit.replacedUser) {
                    if (!asker.replacePassword(user))
                        return WriteOutcome::Declined;
                    edit.replacedUser = user.toByteArray();
                } else if (heldInWindows1252 && !edit.replacedWindows1252User) {
                    if (!asker.replaceWindows1252Entry(user))
                        return WriteOutcome::Declined;
                    edit.replacedWindows1252User = *windows1252Name;
                }
            }
            // Not a copy of the list: an add to a large one would then need room for two.
            made.emplace();
            for (int i = 0; i < m_list.count(); ++i) {
                if ((edit.replacedUser && m_list.isUsersLine(i, *edit.replacedUser)) ||
                    (edit.replacedWindows1252User &&
                     m_list.isWindows1252UsersLine(i, *edit.replacedWindows1252User)))
                    made->taken.push_back(m_list.line(i));
            }
            removedAt = edit.applyTo(m_list, shownAt);
            if (removedAt >= 0)
                made->taken.push_back(*edit.removedLine);
            made->added = edit.addedLine;
            // Already gone from the file as it is now: there is nothing to write.
            if (removedAt < 0 && edit.removedLine && !edit.addedLine)
                return WriteOutcome::NothingToWrite;
            return WriteOutcome::Written;
        },
        .content = [this] { return platform::ownedBytes(m_list.text()); },
    };
    WriteOutcome outcome;
    try {
        outcome = platform::askedWrite(m_file.record(), fileName, asker, steps);
    } catch (...) {
        if (made)
            showFileAsItIs(fileName, *made);
        throw;
    }
    if (outcome != WriteOutcome::Written && made)
        showFileAsItIs(fileName, *made);
    return {outcome, removedAt};
}

void PasswordSession::showFileAsItIs(const QString& fileName, const EditMade& made)
{
    // A record of its own: the session's still holds the file as loaded or last written, so that
    // a change made outside since is still asked about before the next write.
    PasswordFile now;
    try {
        now.load(fileName, m_list);
    } catch (...) {
        // Out of reach: the edit is taken back, and the list shows the file as last read.
        if (made.added) {
            for (int i = 0; i < m_list.count(); ++i) {
                if (m_list.line(i) == *made.added) {
                    m_list.removeAt(i);
                    break;
                }
            }
        }
        for (const QByteArray& line : made.taken)
            m_list.add(line);
    }
}

} // namespace passwords
