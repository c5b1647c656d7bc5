#include "AskedWrite.h"

#include "Exceptions.h"
#include "HelperAccess.h"

#include <QScopeGuard>

#include <sys/stat.h>

namespace platform {

WriteOutcome askedWrite(FileRecord& record, const QString& fileName, FileAsker& asker,
                        const WriteSteps& steps)
{
    using Change = FileRecord::Change;
    const bool merges = bool(steps.reload);
    FileRecord::Status status = record.status(fileName, merges);
    switch (status.change) {
    case Change::None:
        break;
    case Change::NotLoaded:
        return WriteOutcome::NotLoaded;
    default: {
        const bool recorded = status.change != Change::Unknown;
        const mode_t type = status.now.exists ? status.now.type : S_IFREG;
        // A folder is no file to replace: the write refuses it without a question.
        if (!recorded && type == S_IFDIR)
            break;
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
            // Taken in from the look's own read, the file is what the write checks against: a
            // second look would read it over the network again.
            const bool taken = bool(status.bytes);
            status = taken ? FileRecord::Status{Change::None, status.now, status.mayBeStale}
                           : record.status(fileName);
            // Changed again since the reload: what the command would write lacks that change.
            if (status.change != Change::None)
                return WriteOutcome::ChangedMeanwhile;
        }
    }
    }
    if (record.cutAtNul(fileName) &&
        !asker.ask({FileQuestion::Kind::DroppedAfterNul, fileName, status, false}))
        return WriteOutcome::Declined;
    if (steps.apply) {
        if (const WriteOutcome applied = steps.apply(); applied != WriteOutcome::Written)
            return applied;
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
    } catch (const EFileChanged&) {
        return WriteOutcome::ChangedMeanwhile;
    }
    return WriteOutcome::Written;
}

} // namespace platform
