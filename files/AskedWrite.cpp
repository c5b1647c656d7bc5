#include "AskedWrite.h"

#include "Exceptions.h"
#include "HelperAccess.h"

#include <QScopeGuard>

#include <optional>
#include <sys/stat.h>

namespace platform {

namespace {

using Change = FileRecord::Change;

// Asks about the change a look found and, where the command merges, takes the file as it is now
// in (and says so in reloaded); an outcome where the command ends there.
std::optional<WriteOutcome> settle(FileRecord& record, const QString& fileName, FileAsker& asker,
                                   const WriteSteps& steps, FileRecord::Status& status,
                                   bool& reloaded)
{
    const bool merges = bool(steps.reload);
    switch (status.change) {
    case Change::None:
        return std::nullopt;
    case Change::NotLoaded:
        return WriteOutcome::NotLoaded;
    default:
        break;
    }
    const bool recorded = status.change != Change::Unknown;
    const mode_t type = status.now.exists ? status.now.type : S_IFREG;
    // A folder is no file to replace: the write refuses it without a question.
    if (!recorded && type == S_IFDIR)
        return std::nullopt;
    // A FIFO or a folder made under the same inode number is another file all the same.
    if (recorded && type != S_IFREG)
        status.change = Change::Replaced;
    // A yes that would write to another file than the one loaded must be meant.
    const bool sameFile = status.change == Change::Edited || status.change == Change::Removed;
    const bool defaultYes = recorded ? merges && sameFile : !status.now.isSymlink;
    if (!asker.ask({recorded ? FileQuestion::Kind::ChangedOutside : FileQuestion::Kind::Exists,
                    fileName, status, defaultYes}))
        return WriteOutcome::Declined;
    if (merges && status.change != Change::Removed) {
        steps.reload(status);
        reloaded = true;
        // Taken in from the look's own read, the file is what the write checks against: a
        // second look would read it over the network again.
        const bool taken = bool(status.bytes);
        status = taken ? FileRecord::Status{Change::None, status.now, status.mayBeStale}
                       : record.status(fileName);
        // Changed again since the reload: what the command would write lacks that change.
        if (status.change != Change::None)
            return WriteOutcome::ChangedMeanwhile;
    }
    return std::nullopt;
}

} // namespace

WriteOutcome askedWrite(FileRecord& record, const QString& fileName, FileAsker& asker,
                        const WriteSteps& steps)
{
    // On a remote file system a look at the bytes reads the whole file over the network, and the
    // write's own check reads it once more just before the file is overwritten. Where the name
    // still means the recorded file, that check is the command's one look at the bytes: a change
    // it finds is asked about and merged from what it read, and the command applies again.
    const bool checkedAtWrite = record.remote(fileName);
    FileRecord::Status status = checkedAtWrite ? record.statusLeavingBytesToWrite(fileName)
                                               : record.status(fileName, bool(steps.reload));
    bool looked = !checkedAtWrite || status.change != Change::None;
    // The bytes past a NUL the user agreed to drop: a file taken in anew may hold others there.
    QByteArray nulAgreed;
    bool applied = false;
    for (;;) {
        bool reloaded = false;
        if (const std::optional<WriteOutcome> ended =
                settle(record, fileName, asker, steps, status, reloaded))
            return *ended;
        if (record.cutAtNul(fileName) && record.droppedAfterNul(fileName) != nulAgreed) {
            if (!asker.ask({FileQuestion::Kind::DroppedAfterNul, fileName, status, false}))
                return WriteOutcome::Declined;
            nulAgreed = record.droppedAfterNul(fileName);
        }
        // Applied once to the content the write is to hold: again only to a file taken in anew.
        if (steps.apply && (!applied || reloaded)) {
            if (const WriteOutcome outcome = steps.apply(); outcome != WriteOutcome::Written)
                return outcome;
            applied = true;
        }
        const auto write = [&] {
            asker.writing();
            const auto over = qScopeGuard([&asker] { asker.written(); });
            record.write(fileName, *steps.content(), status);
        };
        try {
            try {
                write();
            } catch (const Exception& failure) {
                if (!deniedForLackOfRights(failure) || !asker.useAdministratorRights(fileName))
                    throw;
                write();
            }
        } catch (const EFileChanged& changed) {
            if (looked)
                return WriteOutcome::ChangedMeanwhile;
            looked = true;
            status = record.changeFoundAtWrite(fileName, changed);
            continue;
        }
        return WriteOutcome::Written;
    }
}

} // namespace platform
