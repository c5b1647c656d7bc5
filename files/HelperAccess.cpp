/*
 * Reads, writes and stamps files through a separate helper process, started anew for each request,
 * and decides per file whether it is used. A request passes a verb, an absolute name and sometimes
 * a size limit or digest as arguments, with new content on standard input; the answer is a stamp
 * line, followed on a read by the bytes. Exit codes and malformed answers become exceptions. For
 * names marked for the helper, reads and writes still try the program's own access first and turn
 * to the helper only after a denial.
 */
#include "HelperAccess.h"

#include "Exceptions.h"

#include <QProcess>

#include <cerrno>
#include <sys/stat.h>
#include <utility>

#ifndef PFORTWERK_HELPER_PATH
#error "PFORTWERK_HELPER_PATH names the installed helper"
#endif

namespace platform {

namespace {

// The helper's exit codes (README.md); pkexec's own are 126 and 127.
constexpr int HelperChanged = 3;
constexpr int PromptCancelled = 126;
constexpr int NotAuthorized = 127;

struct Run
{
    QByteArray output;
};

using Use = EHelperFailed::Use;

Use useOf(const QStringList& arguments)
{
    // value(0) gives an empty string for an empty list, which counts as reading. The result only
    // labels the exceptions of run().
    return arguments.value(0) == QLatin1String("write") ? Use::Writing : Use::Reading;
}

Run run(const QStringList& command, const QStringList& arguments, const QString& fileName,
        QByteArrayView input = {})
{
    const Use use = useOf(arguments);
    QProcess process;
    process.setProgram(command.value(0));
    process.setArguments(command.mid(1) + arguments);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QIODevice::ReadWrite | QIODevice::Unbuffered);
    if (!process.waitForStarted(-1))
        throw EHelperFailed(EHelperFailed::Reason::NotGranted, use, fileName);
    if (!input.isEmpty())
        process.write(input.data(), input.size());
    // Signals the end of the input once the written data is out. A helper that reads to the end
    // would otherwise wait for more while this side waits for it to finish.
    process.closeWriteChannel();
    // No time limit, here or at the start: pkexec may be waiting for the user to answer a prompt.
    // The calling thread blocks until then.
    process.waitForFinished(-1);
    Run result{process.readAllStandardOutput()};
    // After a crash the exit code means nothing, so the status is checked first.
    if (process.exitStatus() != QProcess::NormalExit)
        throw EHelperFailed(EHelperFailed::Reason::Refused, use, fileName, process.errorString());
    switch (process.exitCode()) {
    case 0:
        return result;
    case HelperChanged:
        throw EFileChanged(fileName);
    case PromptCancelled:
        throw EHelperFailed(EHelperFailed::Reason::Cancelled, use, fileName);
    case NotAuthorized:
        throw EHelperFailed(EHelperFailed::Reason::NotGranted, use, fileName);
    default: {
        // One line of the helper's: "pfortwerk-file-helper: " and the reason.
        QString line = QString::fromUtf8(process.readAllStandardError()).section(u'\n', 0, 0);
        const qsizetype colon = line.indexOf(QLatin1String(": "));
        // "pfortwerk-file-helper: disk full" becomes "disk full"; a line without that prefix is
        // passed on whole.
        if (line.startsWith(QLatin1String("pfortwerk-file-helper")) && colon >= 0)
            line = line.mid(colon + 2);
        throw EHelperFailed(EHelperFailed::Reason::Refused, use, fileName, line);
    }
    }
}

struct HelperStamp
{
    FileStamp stamp;
    qsizetype headerLength = 0;
};

// The helper's stamp line; its link fields are the program's own look at the name, which need
// not read the file.
HelperStamp parsedStamp(const QByteArray& output, const FileStamp& own, const QString& fileName,
                        Use use)
{
    // The line holds seven fields separated by single spaces: size, device, inode, modification
    // time, change time, folder device and digest. Without a newline end is -1, which max() turns
    // into an empty header that fails the check.
    const qsizetype end = output.indexOf('\n');
    const QList<QByteArray> fields = output.left(std::max<qsizetype>(end, 0)).split(' ');
    bool ok = end > 0 && fields.size() == 7;
    FileStamp stamp = own;
    // After the first bad field ok stays false and nothing more is parsed, so fields is indexed
    // only when it has seven entries and one check at the end covers them all.
    const auto number = [&](int i) {
        bool good = false;
        const qlonglong value = ok ? fields[i].toLongLong(&good) : 0;
        ok = ok && good;
        return value;
    };
    stamp.exists = true;
    stamp.type = S_IFREG;
    stamp.size = number(0);
    stamp.device = dev_t(number(1));
    stamp.inode = ino_t(number(2));
    stamp.mtimeNs = number(3);
    stamp.ctimeNs = number(4);
    stamp.folderDevice = dev_t(number(5));
    stamp.digest = ok ? digestFromText(fields[6]) : QByteArray();
    stamp.error = 0;
    stamp.remote = false;
    stamp.mayBeStale = false;
    // Only the first 80 bytes go into the message, since the output may hold a whole file.
    if (!ok || stamp.digest.isEmpty())
        throw EHelperFailed(EHelperFailed::Reason::Refused, use, fileName,
                            QString::fromUtf8(output.left(80)));
    // The newline belongs to the header: found at index 120, it makes a header of 121 bytes, and
    // the content starts at index 121.
    return {stamp, end + 1};
}

// Compares identity only. Size, times and digest are left to the callers, which differ: same()
// accepts changed times when the digest matches, while write() insists on equal times before it
// fetches a missing digest.
bool sameFile(const FileStamp& a, const FileStamp& b)
{
    return a.exists == b.exists && a.device == b.device && a.inode == b.inode &&
           a.isSymlink == b.isSymlink && a.linkTarget == b.linkTarget &&
           a.folderDevice == b.folderDevice;
}

} // namespace

HelperAccess::HelperAccess(QStringList command) : m_command(std::move(command)) {}

QStringList HelperAccess::pkexecCommand()
{
    return {QStringLiteral("pkexec"), QStringLiteral(PFORTWERK_HELPER_PATH)};
}

QStringList HelperAccess::command() const
{
    // A command given to the constructor comes first, then the one set for the whole program, then
    // pkexec.
    return m_command.isEmpty() ? helperCommand() : m_command;
}

namespace {

QStringList& chosenCommand()
{
    // Built on first use, so it does not depend on the order in which static objects of other
    // files are initialized.
    static QStringList command;
    return command;
}

} // namespace

QStringList helperCommand()
{
    return chosenCommand().isEmpty() ? HelperAccess::pkexecCommand() : chosenCommand();
}

void setHelperCommand(QStringList command)
{
    chosenCommand() = std::move(command);
}

LoadedFile HelperAccess::read(const QString& fileName, qint64 maxSize)
{
    // The helper refuses a larger file before it reads a byte of it.
    QStringList arguments{QStringLiteral("read"), absoluteName(fileName)};
    // A negative limit means none and is left out of the arguments.
    if (maxSize >= 0)
        arguments << QString::number(maxSize);
    Run result = run(command(), arguments, fileName);
    const HelperStamp header =
        parsedStamp(result.output, detail::examine(fileName, false), fileName, Use::Reading);
    const qint64 got = result.output.size() - header.headerLength;
    // The bytes that arrived must match the size in the stamp line, so a cut-off answer is not
    // taken for the whole file.
    if (got != header.stamp.size)
        throw EReadError();
    // The limit is checked on this side too, so it holds for the caller whatever the helper sent.
    if (maxSize >= 0 && got > maxSize)
        throw EReadError();
    result.output.remove(0, header.headerLength);
    return {std::move(result.output), header.stamp};
}

FileStamp HelperAccess::read(const QString& fileName, qint64 maxSize, const ReadWholeTaker& take)
{
    LoadedFile file = read(fileName, maxSize);
    take(std::move(file.bytes));
    return file.stamp;
}

// The helper's stamp carries the digest it made of what it sent; known bytes change nothing here.
FileStamp HelperAccess::read(const QString& fileName, qint64 maxSize, const ReadPieceTaker& take,
                             const KnownBytes*)
{
    const LoadedFile file = read(fileName, maxSize);
    const qint64 size = file.bytes.size();
    // The content is already in memory and is handed out as views into it, with the running total
    // and the full size. The last piece may be shorter; for an empty file take is not called.
    for (qint64 done = 0; done < size;) {
        const qint64 piece = std::min<qint64>(ReadPieceBytes, size - done);
        take(QByteArrayView(file.bytes).sliced(done, piece), done + piece, size);
        done += piece;
    }
    return file.stamp;
}

FileStamp HelperAccess::stamp(const QString& fileName)
{
    FileStamp own = stampOf(fileName);
    // The helper is asked only about an existing regular file that could be examined but not read.
    // For a folder, a missing file, an error or a refused link, the program's own stamp is the
    // answer.
    if (!own.exists || own.type != S_IFREG || !own.digest.isEmpty() || own.error != 0 ||
        !own.refusedLink.isEmpty())
        return own;
    const Run result = run(command(), {QStringLiteral("read"), absoluteName(fileName)}, fileName);
    // Only the stamp line is used; the content sent after it is dropped.
    return parsedStamp(result.output, own, fileName, Use::Reading).stamp;
}

bool HelperAccess::same(const QString& fileName, const FileStamp& recorded)
{
    if (sameAsRecorded(fileName, recorded))
        return true;
    // A mismatch above may only mean that the times differ and the program may not read the bytes,
    // so the digest is fetched through stamp() and decides. Two empty digests do not count as
    // equal.
    const FileStamp now = stamp(fileName);
    return sameFile(now, recorded) && !now.digest.isEmpty() && now.digest == recorded.digest;
}

FileStamp HelperAccess::write(const QString& fileName, ByteSource& bytes,
                              const std::optional<FileStamp>& expected)
{
    // The helper edits files that are there; it makes none.
    FileStamp agreed = expected ? *expected : stamp(fileName);
    if (!agreed.exists)
        throw EFCreateError(fileName);
    // The caller's stamp has no digest where the bytes could not be read. One is fetched now, but
    // accepted only if identity, size and both times still match; otherwise it would vouch for
    // content the caller never agreed to replace.
    if (agreed.digest.isEmpty()) {
        const FileStamp now = stamp(fileName);
        if (!sameFile(now, agreed) || now.size != agreed.size || now.mtimeNs != agreed.mtimeNs ||
            now.ctimeNs != agreed.ctimeNs)
            throw EFileChanged(fileName);
        agreed.digest = now.digest;
    }
    QByteArray all;
    // The program's own attempt may already have taken bytes from this source before the helper
    // was tried, so reading starts over.
    bytes.rewind();
    if (const std::optional<QByteArrayView> whole = bytes.whole()) {
        all = whole->toByteArray();
    } else {
        // Each round grows the buffer by one piece, reads into the new part and trims it to what
        // came. The first short count ends the loop, so content that fills exactly one piece takes
        // a second read that yields 0.
        for (qsizetype count = ReadPieceBytes; count == ReadPieceBytes;) {
            const qsizetype at = all.size();
            all.resize(at + ReadPieceBytes);
            count = bytes.read(all.data() + at, ReadPieceBytes);
            all.truncate(at + count);
        }
    }
    // The agreed digest goes along as hex so the helper can compare it with the file; its exit
    // code for a changed file becomes EFileChanged in run().
    const Run result = run(command(),
                           {QStringLiteral("write"), absoluteName(fileName),
                            QString::fromLatin1(digestText(agreed.digest))},
                           fileName, all);
    return parsedStamp(result.output, detail::examine(fileName, false), fileName, Use::Writing)
        .stamp;
}

void PerFileAccess::useHelperFor(const QString& fileName)
{
    // Stored under the absolute name, as usesHelper() and throughHelper() look it up.
    m_helped.insert(absoluteName(fileName));
}

bool PerFileAccess::usesHelper(const QString& fileName) const
{
    return !fileName.isEmpty() && m_helped.contains(absoluteName(fileName));
}

// An EHelperFailed, which includes a cancelled prompt, removes the mark: later calls use the
// program's own access alone until useHelperFor() is called again. The exception still reaches the
// caller.
template <typename Call>
auto PerFileAccess::throughHelper(const QString& fileName, Call call) -> decltype(call())
{
    try {
        return call();
    } catch (const EHelperFailed&) {
        m_helped.remove(absoluteName(fileName));
        throw;
    }
}

// An unmarked name never reaches the helper, so a denial there goes to the caller. For a marked
// one, only a lack of rights leads on to the helper; other failures are rethrown. The helper may
// run after own() has started, so own() must fail before it hands over or changes anything.
template <typename Own, typename Helped>
auto PerFileAccess::ownOrHelped(const QString& fileName, Own own, Helped helper) -> decltype(own())
{
    if (!usesHelper(fileName))
        return own();
    try {
        return own();
    } catch (const Exception& failure) {
        if (!deniedForLackOfRights(failure))
            throw;
    }
    return throughHelper(fileName, helper);
}

LoadedFile PerFileAccess::read(const QString& fileName, qint64 maxSize)
{
    return ownOrHelped(
        fileName, [&] { return ownAccess().read(fileName, maxSize); },
        [&] { return m_helper.read(fileName, maxSize); });
}

FileStamp PerFileAccess::read(const QString& fileName, qint64 maxSize, const ReadWholeTaker& take)
{
    // The denial comes at the open, before the bytes are handed over.
    return ownOrHelped(
        fileName, [&] { return ownAccess().read(fileName, maxSize, take); },
        [&] { return m_helper.read(fileName, maxSize, take); });
}

FileStamp PerFileAccess::read(const QString& fileName, qint64 maxSize, const ReadPieceTaker& take,
                              const KnownBytes* known)
{
    // The denial comes at the open, before a piece is handed over.
    return ownOrHelped(
        fileName, [&] { return ownAccess().read(fileName, maxSize, take, known); },
        [&] { return m_helper.read(fileName, maxSize, take, known); });
}

FileStamp PerFileAccess::write(const QString& fileName, ByteSource& bytes,
                               const std::optional<FileStamp>& expected)
{
    // The denial comes at the open, before a byte is written or a temporary file made.
    return ownOrHelped(
        fileName, [&] { return ownAccess().write(fileName, bytes, expected); },
        [&] { return m_helper.write(fileName, bytes, expected); });
}

FileStamp PerFileAccess::stamp(const QString& fileName)
{
    if (!usesHelper(fileName))
        return ownAccess().stamp(fileName);
    // Goes straight to the helper's class, which looks with the program's own rights first: an
    // unreadable file shows there as an empty digest, not as an exception that ownOrHelped() could
    // catch.
    return throughHelper(fileName, [&] { return m_helper.stamp(fileName); });
}

bool PerFileAccess::same(const QString& fileName, const FileStamp& recorded)
{
    if (!usesHelper(fileName))
        return ownAccess().same(fileName, recorded);
    return throughHelper(fileName, [&] { return m_helper.same(fileName, recorded); });
}

bool deniedForLackOfRights(const Exception& failure)
{
    // The cast gives null for other kinds of exception, so they count as no denial, as does an I/O
    // error with another code such as ENOENT.
    const auto* denied = dynamic_cast<const EInOutError*>(&failure);
    return denied && (denied->errorCode() == EACCES || denied->errorCode() == EPERM);
}

} // namespace platform
