/*
 * Puts the sessions' questions to the user as yes/no boxes and reports how loads and writes ended.
 * A WindowQuestions object serves one command: the command and user name given at construction
 * choose the wording, ask() joins what happened to the file with what a yes will do, and writing()
 * and written() bracket the busy state. Loads and writes share one free function for the
 * administrator question. A yes there is recorded in the caller's PerFileAccess, which
 * WindowQuestions holds by reference, so it must outlive the object.
 */
#include "Questions.h"

#include "AccessText.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "MainTexts.h"
#include "TextCodec.h"

#include <QSet>

#include <unistd.h>
#include <utility>

namespace {

using Change = platform::FileRecord::Change;

bool confirmed(const QString& text, bool defaultYes)
{
    // Only a Yes result agrees; whatever else the box returns counts as a no.
    return platform::askConfirmation(text, defaultYes ? platform::ModalResult::Yes
                                                      : platform::ModalResult::No) ==
           platform::ModalResult::Yes;
}

// Why the load failed, as the load found it.
QString unloadedReason(const platform::FileRecord& record, const QString& fileName)
{
    using Problem = platform::FileRecord::LoadProblem;
    switch (record.loadProblem(fileName)) {
    case Problem::NotRegular:
        return main_texts::notARegularFile();
    case Problem::TooLarge:
        // Whole MiB, rounded down: a limit of 2.5 MiB would be shown as 2.
        return main_texts::largerThanMiB(htaccess::MemoCapacity / (qint64(1024) * 1024));
    case Problem::None:
    case Problem::Other:
        break;
    }
    return record.loadFailure(fileName);
}

} // namespace

WindowQuestions::WindowQuestions(platform::PerFileAccess& access, Command command, QString user)
    : m_fileAccess(access), m_command(command), m_user(std::move(user))
{}

bool WindowQuestions::useAdministratorRights(const QString& fileName)
{
    return ::useAdministratorRights(m_fileAccess, fileName, true);
}

QString WindowQuestions::whatAYesDoes(Change change) const
{
    // A removed file has nothing to add to or delete from, so a yes then recreates it from what
    // the window shows. For AddUser, Removed offers a new file with the list and the change, while
    // Edited offers to add the entry to the file as it stands.
    const bool removed = change == Change::Removed;
    switch (m_command) {
    case Command::AddUser:
        return removed ? main_texts::recreateWithListAndChange()
                       : main_texts::addToFileAsItIs(m_user);
    case Command::DeleteUser:
        return removed ? main_texts::recreateWithListAndChange()
                       : main_texts::deleteFromFileAsItIs(m_user);
    case Command::SaveList:
        return removed ? main_texts::recreateWithList() : main_texts::overwriteWithList();
    case Command::SaveText:
        break;
    }
    return removed ? main_texts::recreateWithText() : main_texts::overwriteWithText();
}

bool WindowQuestions::ask(const platform::FileQuestion& question)
{
    // Comes before the question, so that the user answers knowing that the file's state may be out
    // of date.
    tellIfMayBeStale(question.fileName, question.status.mayBeStale);
    using Kind = platform::FileQuestion::Kind;
    switch (question.kind) {
    case Kind::DroppedAfterNul:
        return confirmed(main_texts::droppedAfterNul(question.fileName), question.defaultYes);
    case Kind::Exists:
    case Kind::ChangedOutside:
        break;
    }
    return confirmed(main_texts::changedSinceLoad(question.fileName, question.status) + u'\n' +
                         whatAYesDoes(question.status.change),
                     question.defaultYes);
}

bool WindowQuestions::replacePassword(QByteArrayView user)
{
    return confirmed(main_texts::replacePassword(platform::text::toUnicode(user)), true);
}

bool WindowQuestions::replaceWindows1252Entry(QByteArrayView user)
{
    return confirmed(main_texts::replaceWindows1252Entry(platform::text::toUnicode(user)), true);
}

void WindowQuestions::writing()
{
    // The optional lets the busy state begin here instead of at construction. If written() is
    // never called, the state ends with this object.
    m_busy.emplace(platform::BusyState::Work::Saving);
}

void WindowQuestions::written()
{
    m_busy.reset();
}

bool useAdministratorRights(platform::PerFileAccess& access, const QString& fileName, bool writing)
{
    // Root reads and writes every file itself; a file that goes through the helper already was
    // denied to it.
    if (::geteuid() == 0 || access.usesHelper(fileName))
        return false;
    if (!confirmed(writing ? main_texts::writeAsAdministrator(fileName)
                           : main_texts::readAsAdministrator(fileName),
                   false))
        return false;
    // Must precede the true result: the caller repeats its load on that answer and needs the
    // helper chosen by then.
    access.useHelperFor(fileName);
    return true;
}

void loadWithAdministratorRights(platform::PerFileAccess& access, const QString& fileName,
                                 const std::function<void()>& load)
{
    try {
        load();
    } catch (const platform::Exception& failure) {
        // The cause is tested first, so a failure unrelated to rights raises no question. The bare
        // throw passes on the original exception.
        if (!platform::deniedForLackOfRights(failure) ||
            !useAdministratorRights(access, fileName, false))
            throw;
        // Runs inside the handler, so a second failure goes straight to the caller without another
        // question. The load must therefore bear being run twice.
        load();
    }
}

void tellIfMayBeStale(const QString& fileName, bool mayBeStale)
{
    static QSet<QString> told;
    if (!mayBeStale)
        return;
    const QString pinned = platform::FileRecord::pinned(fileName);
    if (told.contains(pinned))
        return;
    // Noted before the box opens, so a call for the same file while it is showing opens no second
    // one.
    told.insert(pinned);
    platform::showMessage(main_texts::mayBeStale(pinned));
}

bool reportOutcome(platform::WriteOutcome outcome, const QString& fileName,
                   const platform::FileRecord& record)
{
    using Outcome = platform::WriteOutcome;
    switch (outcome) {
    case Outcome::Written:
        return true;
    case Outcome::Declined:
    case Outcome::NothingToWrite:
        return false;
    case Outcome::NotLoaded:
        platform::showMessage(
            main_texts::notOverwrittenUnloaded(fileName, unloadedReason(record, fileName)));
        return false;
    case Outcome::ChangedMeanwhile:
        platform::showMessage(main_texts::changedMeanwhile(fileName));
        return false;
    }
    // Reached only by a value that no case names; it counts as not written.
    return false;
}

QString loadFailureText(const platform::FileRecord& record, const QString& fileName)
{
    if (record.loadProblem(fileName) == platform::FileRecord::LoadProblem::NotRegular)
        return main_texts::notRegularFile(fileName);
    return main_texts::notFound(fileName);
}
