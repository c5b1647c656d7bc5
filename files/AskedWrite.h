#pragma once

#include "FileRecord.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace platform {

// A question a command must have answered before it writes a file.
struct FileQuestion
{
    enum class Kind {
        ChangedOutside,  // the name no longer means the file as loaded or last written
        DroppedAfterNul, // the load showed nothing past a NUL: the write drops it
        Exists,          // a file the program never loaded stands under the name
    };
    Kind kind;
    QString fileName;
    FileRecord::Status status; // what the name means now: the change, a link and its target
    bool defaultYes = true;
};

// The one who answers, usually a window through its boxes.
class FileAsker
{
public:
    virtual bool ask(const FileQuestion& question) = 0;
    // The questions are over and the write begins: the time for a busy state, until written()
    // (which comes on failure too, before the failure is shown).
    virtual void writing() {}
    virtual void written() {}
    // The program's own write was denied for lack of rights: whether to write through the
    // administrator's helper instead (which the answer arranges), after the user's yes.
    virtual bool useAdministratorRights(const QString& fileName)
    {
        (void)fileName;
        return false;
    }

protected:
    ~FileAsker() = default;
};

enum class WriteOutcome {
    Written,
    Declined,         // the user said no
    NothingToWrite,   // the command found nothing to do in the file as it is now
    NotLoaded,        // the file exists but its last load failed: its content was never shown
    ChangedMeanwhile, // the file changed after its check (mostly while a question was open)
};

// What a command adds to the protocol. Without `reload`, a yes to an outside change replaces what
// is there; with it, the file as it is now is taken in first and the command applies to it. The
// reload gets the look that found the change: where it kept the bytes it read (a remote file), the
// reload takes those in (FileRecord::load with the status), and the write checks against them.
struct WriteSteps
{
    std::function<void(const FileRecord::Status& seen)> reload = {};
    // Changes the content (it may ask more); anything but Written ends the command unwritten.
    std::function<WriteOutcome()> apply = {};
    // The bytes to write, asked for once the command has applied.
    std::function<std::unique_ptr<ByteSource>()> content;
};

// The one way a command writes a file it works on: check the record, ask about a change made
// outside, reload where the command merges, ask about bytes a NUL cut off, apply, write; where the
// system denies that write, ask whether to write through the administrator's helper, and write
// the same bytes, against the same look at the file, that way. Read and write failures propagate
// as the file layer's exceptions.
WriteOutcome askedWrite(FileRecord& record, const QString& fileName, FileAsker& asker,
                        const WriteSteps& steps);

} // namespace platform
