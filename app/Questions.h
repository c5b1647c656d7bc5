#pragma once

#include "AskedWrite.h"
#include "BusyState.h"
#include "HelperAccess.h"
#include "PasswordSession.h"

#include <QString>

#include <functional>
#include <optional>

// The sessions' questions in the window's words, asked through the dialog seam; and the busy
// state once the questions are over.
class WindowQuestions final : public passwords::PasswordAsker
{
public:
    // What a yes after a change outside does, as the question says it.
    enum class Command { AddUser, DeleteUser, SaveList, SaveText };

    // access: the window's, which the yes to the administrator's rights changes for the file.
    WindowQuestions(platform::PerFileAccess& access, Command command, QString user = {});

    bool ask(const platform::FileQuestion& question) override;
    bool replacePassword(QByteArrayView user) override;
    bool replaceWindows1252Entry(QByteArrayView user) override;
    void writing() override;
    void written() override;
    bool useAdministratorRights(const QString& fileName) override;

private:
    // The question's second half, after what changed.
    QString whatAYesDoes(platform::FileRecord::Change change) const;

    platform::PerFileAccess& m_fileAccess;
    Command m_command;
    QString m_user;
    std::optional<platform::BusyState> m_busy;
};

// Whether to go through the administrator's helper after the system denied the program's own
// read or write of the file: never for a file that already goes through it, nor when running as
// root; asked of the user (default no), and on a yes the file goes through the helper for the
// rest of the run.
bool useAdministratorRights(platform::PerFileAccess& access, const QString& fileName, bool writing);

// Runs the load; where the system denied it and the user agrees to the administrator's rights,
// runs it once more, through the helper. Throws what the last run threw.
void loadWithAdministratorRights(platform::PerFileAccess& access, const QString& fileName,
                                 const std::function<void()>& load);

// Says once per file and run that another program's change there may go unseen, where the file
// system could not be read past its cache.
void tellIfMayBeStale(const QString& fileName, bool mayBeStale);

// Why a write did not happen where no answer of the user explains it, in a message box. True when
// the file was written.
bool reportOutcome(platform::WriteOutcome outcome, const QString& fileName,
                   const platform::FileRecord& record);

// The message for a load that failed: the name followed by " nicht gefunden", or that it is no
// regular file where the load found one of another kind.
QString loadFailureText(const platform::FileRecord& record, const QString& fileName);
