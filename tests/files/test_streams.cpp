// Reads handed over in pieces and writes that take their bytes from a source as it makes them: the
// same bytes and stamps as the whole read and write, whatever the sizes around the pieces' edges,
// and nothing left behind or recorded where one stops midway. Whole bytes are written in pieces
// too: the same table holds both.

#include "TestSupport.h"

#include "Exceptions.h"
#include "FileIO.h"
#include "FileRecord.h"
#include "MadeBytes.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <initializer_list>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <typeinfo>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace platform;
using namespace testing_support;

namespace {

// Drives the reading, writing, digest and load-record functions against real files in scratch
// folders, mostly from tables whose rows are run at sizes one byte either side of a piece's edge.
// Content comes from a size and a seed, so expected bytes can be made again rather than kept.
// Reads are checked through a collector that stores what each callback got, and compared with the
// one-call read of the same file. Writes are set up so that the file system forces a new file, a
// rename or a write in place, then judged by outcome text, inode, content and folder listing.
// Set-ups that need root or a mount are left out where these can't be had, and the write tests
// then report themselves skipped.
constexpr qsizetype MiB = qsizetype(1) << 20;
// Where a write takes a source's bytes in pieces.
constexpr qsizetype WritePiece = 4 * MiB;
// What one call of the system writes at most.
constexpr qsizetype SystemWrite = MiB;

// Debian's nobody and nogroup.
constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;

// Gives the bytes the system calls take for a Qt file name. The result is a temporary, so its
// constData() lasts only to the end of the full expression: call it inside the system call's
// argument list, or keep the array, as BoundOver does.
QByteArray path(const QString& fileName)
{
    return QFile::encodeName(fileName);
}

// Follows a symbolic link, since it asks stat and not lstat. A failed stat marks the test as
// failed but does not stop it, and the caller then gets a number that means nothing.
ino_t inodeOf(const QString& fileName)
{
    struct stat st{};
    EXPECT_EQ(::stat(path(fileName).constData(), &st), 0) << fileName.toStdString();
    return st.st_ino;
}

struct Piece
{
    // Bytes handed over in this one call.
    qsizetype size;
    // Bytes handed over so far, this piece included: the first piece has done equal to size.
    qint64 done;
    // Size of the whole file, the same in every piece of one read.
    qint64 fileSize;
};

// Takes a streamed read's pieces, keeping their bytes and what came with each.
struct Taken
{
    QByteArray bytes;
    std::vector<Piece> pieces;

    // The callback holds a pointer to this object, so the object must stay in place until the read
    // ends. A temporary, as in readFile(name, -1, Taken().taker()), is enough, because it lives to
    // the end of that full expression. The bytes are copied because the view is only borrowed for
    // the call.
    ReadPieceTaker taker()
    {
        return [this](QByteArrayView piece, qint64 done, qint64 size) {
            bytes.append(piece);
            pieces.push_back({piece.size(), done, size});
        };
    }
};

} // namespace

// Checks the digest against fixed answers in place of the code's own output, so a change of
// algorithm or text form shows here even if writing and parsing still agree with each other.
TEST(PieceDigest, IsTheSha256OfTheBytesThatAnyProcessCanCompute)
{
    const struct
    {
        QByteArray bytes;
        QByteArray sha256;
    } vectors[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {QByteArray(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& v : vectors) {
        // Only the first eight bytes go into the trace, as one input is a million bytes long.
        SCOPED_TRACE(v.bytes.left(8).toStdString());
        EXPECT_EQ(digestText(fileDigest(v.bytes)), v.sha256);
        EXPECT_EQ(digestFromText(v.sha256), fileDigest(v.bytes));
    }
    // Named: a temporary in the list would be gone before the loop reads it.
    const QByteArray notHex(64, 'g');
    // The texts that must be turned down with an empty result: nothing at all, too few digits, the
    // right length without hex digits, a true digest in capitals, and a true digest with a 65th
    // digit. Only the exact lower-case form counts, so one digest has one text.
    for (const QByteArrayView text :
         {QByteArrayView(""), QByteArrayView("abc"), QByteArrayView(notHex),
          QByteArrayView("BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"),
          QByteArrayView("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad0")}) {
        SCOPED_TRACE(text.toByteArray().toStdString());
        EXPECT_TRUE(digestFromText(text).isEmpty());
    }
}

// Feeds the same bytes in differently cut pieces and expects the digest of the single call each
// time, so callers may cut their input wherever they like.
TEST(PieceDigest, IsTheWholeDigestWhateverSizesThePiecesHave)
{
    const QByteArray all = madeBytes(3 * MiB + 17, 1);
    const struct
    {
        const char* row;
        std::vector<qsizetype> pieces; // repeated until the bytes are in
    } splits[] = {
        {"all at once", {3 * MiB + 17}},
        {"pieces of the digest's own size", {MiB}},
        {"one byte short of it", {MiB - 1}},
        {"one byte past it", {MiB + 1}},
        {"a byte, then the rest of a piece", {1, MiB - 1}},
        {"empty and small pieces", {0, 4093, 0}},
        {"two pieces and a half, then three bytes", {2 * MiB + MiB / 2, 3}},
    };
    for (const qsizetype size : {qsizetype(0), qsizetype(1), MiB - 1, MiB, MiB + 1, all.size()}) {
        const QByteArrayView bytes = QByteArrayView(all).first(size);
        for (const auto& split : splits) {
            SCOPED_TRACE(std::to_string(size) + " bytes, " + split.row);
            PieceDigest digest;
            // Cycles through the row's sizes and trims the last piece to what is left. With MiB +
            // 1 bytes and the sizes 1 and MiB - 1, the pieces are 1, MiB - 1 and 1. A size of 0
            // passes an empty piece and leaves the position where it was, so a row needs at least
            // one size above 0 or the loop would not end. With no bytes at all, add is not called
            // and result must still give the digest of nothing.
            for (qsizetype at = 0, i = 0; at < size; ++i) {
                const qsizetype next =
                    std::min(split.pieces[size_t(i) % split.pieces.size()], size - at);
                digest.add(bytes.sliced(at, next));
                at += next;
            }
            EXPECT_EQ(digest.result(), fileDigest(bytes));
        }
    }
}

// Checks three things for each size, by the plain name and through a link: the bytes joined
// together, the numbers that came with each piece, and the stamp against the one from the whole
// read.
TEST(StreamedRead, HandsOverFullPiecesAndTheStampOfTheWholeRead)
{
    for (const qsizetype size : {qsizetype(0), qsizetype(1), MiB - 1, MiB, MiB + 1, 3 * MiB + 17}) {
        for (const bool throughLink : {false, true}) {
            SCOPED_TRACE(std::to_string(size) +
                         (throughLink ? " bytes, through a link" : " bytes"));
            ScratchFolder folder;
            const QByteArray content = madeBytes(size, 2);
            writeBytes(folder.file("file"), content);
            QString name = folder.file("file");
            if (throughLink) {
                // The target is relative, so it is looked up from the link's own folder and not
                // from the test's working directory.
                ASSERT_TRUE(QFile::link("file", folder.file("link")));
                name = folder.file("link");
            }

            Taken taken;
            // A file as large as the limit is read.
            const FileStamp stamp = readFile(name, size, taken.taker());

            EXPECT_TRUE(sameBytes(taken.bytes, content));
            qint64 done = 0;
            for (size_t i = 0; i < taken.pieces.size(); ++i) {
                const Piece& piece = taken.pieces[i];
                // Every piece but the last must be full; the last takes the remainder. Adding up
                // the sizes here also proves that done has no gap or overlap.
                EXPECT_EQ(piece.size, std::min(ReadPieceBytes, size - done)) << "piece " << i;
                done += piece.size;
                EXPECT_EQ(piece.done, done) << "piece " << i;
                EXPECT_EQ(piece.fileSize, size) << "piece " << i;
            }
            // Rounds up, so a last short piece counts: ReadPieceBytes + 1 bytes give two pieces,
            // exactly ReadPieceBytes give one. An empty file gives none, so a taker can't count on
            // being called.
            EXPECT_EQ(taken.pieces.size(), size_t((size + ReadPieceBytes - 1) / ReadPieceBytes));
            EXPECT_EQ(stamp, readFile(name, size).stamp);
            // The bytes come from the target, but the stamp still tells that the name itself was a
            // link.
            EXPECT_EQ(stamp.isSymlink, throughLink);
            EXPECT_TRUE(sameAsRecorded(name, stamp));
        }
    }
}

// A caller may pass bytes it already has with the stamp they were read under, and the read may
// then take over that stamp's digest. This is allowed only if the file still has exactly those
// bytes and the recorded times. Each row breaks one of these conditions, or none, and the returned
// digest shows whether the claim was used.
TEST(StreamedRead, KnownBytesSpareTheDigestOnlyWhereTheyAreTheRecordedFile)
{
    // The claim's digest is a marker that no read makes: it shows where the claim was taken, and
    // every other stamp must carry the digest of the bytes the read handed over.
    const QByteArray marker = fileDigest("not these bytes");
    const struct
    {
        const char* row;
        // Works on a copy of the known bytes. At size 1 the first, middle and last byte are the
        // same one, and the row that is a byte shorter leaves an empty file.
        std::function<void(QByteArray& bytes)> change; // from the known bytes to the file's
        bool touched = false;                          // the file's times moved since the stamp
        bool cutWhileRead = false;                     // shortened once its first piece is read
        // Set only where the claim must be believed, even when its digest is the marker.
        bool claimTaken = false;
    } rows[] = {
        {"the known bytes", [](QByteArray&) {}, false, false, true},
        {"the first byte differs", [](QByteArray& b) { b[0] = char(~b[0]); }},
        {"a byte of the middle piece differs",
         [](QByteArray& b) { b[b.size() / 2] = char(~b[b.size() / 2]); }},
        {"the last byte differs", [](QByteArray& b) { b[b.size() - 1] = char(~b.back()); }},
        {"a byte shorter", [](QByteArray& b) { b.chop(1); }},
        {"a byte longer", [](QByteArray& b) { b += 'x'; }},
        {"the known bytes, touched since", [](QByteArray&) {}, true},
        {"the known bytes, cut short while read", [](QByteArray&) {}, false, true},
    };
    for (const qsizetype size : {qsizetype(1), ReadPieceBytes - 1, ReadPieceBytes,
                                 ReadPieceBytes + 1, 3 * ReadPieceBytes + 17}) {
        const QByteArray known = madeBytes(size, 11);
        for (const auto& row : rows) {
            // A cut after the first piece needs a second piece to lose, so files that fit in one
            // are left out.
            if (row.cutWhileRead && size <= ReadPieceBytes)
                continue;
            SCOPED_TRACE(std::to_string(size) + " bytes, " + row.row);
            ScratchFolder folder;
            const QString name = folder.file(".htpasswd");
            QByteArray content = known;
            row.change(content);
            writeBytes(name, content);
            FileStamp stamp = stampOf(name);
            ASSERT_EQ(stamp.digest, fileDigest(content));
            if (row.touched) {
                // Leaves the access time alone and sets the modification time to a fixed second in
                // the past. The content stays equal, so only the times can give the claim away.
                // The stamp was taken before this, and must be.
                const timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000, 0}};
                ASSERT_EQ(::utimensat(AT_FDCWD, path(name).constData(), times, 0), 0);
            }

            // The true digest catches a claim wrongly taken for changed bytes, since the digests
            // then differ. For equal bytes that were touched it would look right either way, and
            // there only the marker tells the two apart.
            for (const bool trueClaim : {true, false}) {
                SCOPED_TRACE(trueClaim ? "the known bytes' own digest" : "a wrong digest");
                stamp.digest = trueClaim ? fileDigest(known) : marker;
                Taken taken;
                ReadPieceTaker take = taken.taker();
                if (row.cutWhileRead) {
                    // The inner taker is a copy made before take is assigned anew. Captured by
                    // reference, it would be this same callback and would call itself without end.
                    take = [&, inner = take](QByteArrayView piece, qint64 done, qint64 size) {
                        inner(piece, done, size);
                        if (taken.pieces.size() == 1) {
                            // Cuts the file exactly at the end of the piece just delivered, so the
                            // read finds the end of the file where it expected more. The assertion
                            // only leaves this callback, not the test.
                            ASSERT_EQ(::truncate(path(name).constData(), done), 0);
                        }
                    };
                    // The round before has cut the file, so it is written again. The stamp is
                    // renewed too: with old times the claim would fail for that reason and the cut
                    // would not be tested.
                    writeBytes(name, content);
                    stamp = stampOf(name);
                    stamp.digest = trueClaim ? fileDigest(known) : marker;
                }
                const FileStamp read = readFile(name, -1, take, KnownBytes{known, stamp});

                if (row.cutWhileRead) {
                    // The shortened read does not throw; it ends with the first piece, and its
                    // digest must cover just those bytes.
                    EXPECT_TRUE(sameBytes(taken.bytes, known.first(ReadPieceBytes)));
                } else {
                    EXPECT_TRUE(sameBytes(taken.bytes, content));
                }
                EXPECT_EQ(read.digest,
                          !trueClaim && row.claimTaken ? marker : fileDigest(taken.bytes));
                // With the digest set to the right one, all other parts of the stamp must match a
                // fresh read that had no claim. The cut file is left out because it changed during
                // the read.
                FileStamp unclaimed = read;
                unclaimed.digest = fileDigest(taken.bytes);
                if (!row.cutWhileRead) {
                    EXPECT_EQ(unclaimed, readFile(name, -1, Taken().taker()));
                }
            }
        }
    }
}

// Runs each refused file through both forms of the read and expects the same exception type and
// message from both, with no piece handed over first.
TEST(StreamedRead, RefusesWhatTheWholeReadRefusesBeforeAPiece)
{
    const struct
    {
        const char* row;
        std::function<void(const QString& name)> make;
        // A limit of -1 sets none; the limit itself is still allowed, so the row for it uses one
        // byte more.
        qint64 maxSize;
        // A reference, because type_info can't be copied; the objects typeid names last as long as
        // the program.
        const std::type_info& refusal;
        // Giving the link to another user takes root, so the row is passed over for anyone else.
        bool needsRoot = false;
    } cases[] = {
        {"no name", [](const QString&) {}, -1, typeid(EFOpenError)},
        {"no file", [](const QString&) {}, -1, typeid(EFOpenError)},
        {"a folder", [](const QString& name) { ASSERT_TRUE(QDir().mkdir(name)); }, -1,
         typeid(EFOpenError)},
        {"a FIFO",
         [](const QString& name) { ASSERT_EQ(::mkfifo(path(name).constData(), 0600), 0); }, -1,
         typeid(EFOpenError)},
        {"a byte more than the limit",
         [](const QString& name) { writeBytes(name, madeBytes(MiB + 1, 3)); }, MiB,
         typeid(EReadError)},
        {"nobody's link to root's file",
         [](const QString& name) {
             writeBytes(name + ".root", "geheim\r\n");
             ASSERT_TRUE(QFile::link(name + ".root", name));
             // Changes the owner of the link itself; chown would follow it and change the target.
             ASSERT_EQ(::lchown(path(name).constData(), Nobody, NoGroup), 0);
         },
         -1, typeid(ELinkRefused), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        if (c.needsRoot && ::geteuid() != 0)
            continue;
        ScratchFolder folder;
        // Turned into a std::string so that the text is compared and not the address of the
        // literal.
        const QString name = c.row == std::string("no name") ? QString() : folder.file("file");
        c.make(name);

        QString wholeRefusal;
        try {
            readFile(name, c.maxSize);
            ADD_FAILURE() << "the whole read took the file";
        } catch (const Exception& e) {
            // As e is caught by reference, typeid gives the type that was really thrown; a class
            // derived from the expected one does not pass.
            EXPECT_EQ(typeid(e), c.refusal);
            wholeRefusal = e.message();
        }
        Taken taken;
        try {
            readFile(name, c.maxSize, taken.taker());
            ADD_FAILURE() << "the streamed read took the file";
        } catch (const Exception& e) {
            EXPECT_EQ(typeid(e), c.refusal);
            EXPECT_EQ(e.message(), wholeRefusal);
        }
        EXPECT_TRUE(taken.pieces.empty());
    }
}

// The taker's exception must come out with its own type, and the taker must not be called again
// after it. The file is long enough for a third piece, so a read that went on would be seen in the
// count.
TEST(StreamedRead, ATakersExceptionEndsTheRead)
{
    ScratchFolder folder;
    writeBytes(folder.file("file"), madeBytes(3 * MiB, 4));
    int pieces = 0;
    EXPECT_THROW(readFile(folder.file("file"), -1,
                          [&](QByteArrayView, qint64, qint64) {
                              if (++pieces == 2)
                                  throw SourceFailed();
                          }),
                 SourceFailed);
    EXPECT_EQ(pieces, 2);
}

// A load that stops halfway has to wipe out what an earlier load recorded; otherwise a later write
// could replace a file whose content the program never fully received. Each failure is tried with
// the bytes handed over whole and in pieces.
TEST(StreamedLoad, AStopMidwayLeavesNoEarlierStampToWriteOn)
{
    const struct
    {
        const char* row;
        std::function<void()> fail;
    } failures[] = {
        {"out of memory", [] { throw std::bad_alloc(); }},
        {"the program's own failure", [] { throw EOutOfMemory(); }},
        {"any other exception", [] { throw SourceFailed(); }},
    };
    for (const auto& failure : failures) {
        for (const bool whole : {false, true}) {
            SCOPED_TRACE(std::string(failure.row) +
                         (whole ? ", handed over whole" : ", in pieces"));
            ScratchFolder folder;
            const QString name = folder.file(".htaccess");
            const QByteArray content = madeBytes(2 * MiB + 1, 5);
            writeBytes(name, content);
            FileRecord record;
            // An earlier load's cause must not stand for the stopped one.
            EXPECT_THROW(record.load(name, 10), EReadError);
            ASSERT_EQ(record.loadProblem(name), FileRecord::LoadProblem::TooLarge);
            // Then a good load, so there is a valid stamp that the stopped load must take away.
            record.load(name);
            ASSERT_EQ(record.status(name).change, FileRecord::Change::None);

            int pieces = 0;
            try {
                if (whole) {
                    record.load(name, -1, [&](QByteArray) {
                        // The whole form has a single call, so the count is set to 2 to meet the
                        // check that both forms share.
                        pieces = 2;
                        failure.fail();
                    });
                } else {
                    record.load(name, -1, [&](QByteArrayView, qint64, qint64) {
                        if (++pieces == 2)
                            failure.fail();
                    });
                }
                ADD_FAILURE() << "the load went through";
            } catch (...) {
            }
            EXPECT_EQ(pieces, 2);

            const FileRecord::Status status = record.status(name);
            EXPECT_EQ(status.change, FileRecord::Change::NotLoaded);
            EXPECT_EQ(record.loadProblem(name), FileRecord::LoadProblem::Other);
            // All three exceptions end in the same recorded text, the one for lack of memory, also
            // when the cause was another.
            EXPECT_EQ(record.loadFailure(name), EOutOfMemory().message());
            // Even the status just asked for does not allow the write: the record has no load to
            // stand on. The file must then hold its old bytes.
            EXPECT_THROW(record.write(name, "Require all denied\r\n", status), EFCreateError);
            EXPECT_TRUE(sameBytes(readBytes(name), content));

            // A load that goes through records the file again.
            Taken taken;
            record.load(name, -1, taken.taker());
            EXPECT_TRUE(sameBytes(taken.bytes, content));
            EXPECT_EQ(record.status(name).change, FileRecord::Change::None);
            EXPECT_EQ(record.status(name).now, readFile(name).stamp);
            // The same write that was refused above now goes through, so the stopped load has not
            // blocked the name for good.
            record.write(name, "Require all denied\r\n", record.status(name));
            EXPECT_EQ(readBytes(name), "Require all denied\r\n");
        }
    }
}

// Here the callback gets the whole array at once and the read returns only the stamp. The array
// the caller keeps must end up with no other owner, so that changing it later costs no copy of the
// file.
TEST(WholeRead, HandsOverTheBytesAndReturnsTheStampWhenNoCopyIsLeft)
{
    for (const qsizetype size : {qsizetype(0), qsizetype(1), MiB - 1, MiB, 3 * MiB + 17}) {
        SCOPED_TRACE(std::to_string(size) + " bytes");
        ScratchFolder folder;
        const QString name = folder.file("file");
        const QByteArray content = madeBytes(size, 12);
        writeBytes(name, content);

        QByteArray kept;
        const FileStamp stamp = readFile(name, size, [&](QByteArray bytes) { kept = bytes; });

        EXPECT_TRUE(sameBytes(kept, content));
        EXPECT_EQ(stamp, readFile(name).stamp);
        EXPECT_EQ(stamp.digest, fileDigest(content));
        // The digest's own reference to the bytes is gone by the time the read returns.
        if (size > 0) {
            // Checked only above size 0, since an empty array need not have a buffer of its own to
            // be the sole owner of.
            EXPECT_TRUE(kept.isDetached());
            // One byte under the size is refused before the callback runs; the limit of exactly
            // size was accepted above.
            EXPECT_THROW(readFile(name, size - 1, [](QByteArray) { ADD_FAILURE(); }), EReadError);
        }
    }
}

namespace {

// The situations a write is put into. What tells the ways apart from outside is the inode: a
// rename brings a new one, and a write in place keeps it, with its links and owner.
enum class Way {
    NewFile,
    Rename,
    SecondLink,         // in place
    NoNewFiles,         // in place
    AnotherUsersFile,   // in place
    RenameRefusedLater, // streamed to a temporary file, then in place
};

// What a write of the source did, in words a row can expect: how often it made a made source's
// bytes and whether the stamp it returned is that of the file on disk; or why it failed.
QString writeOutcome(const QString& name, ByteSource& source)
{
    try {
        const FileStamp stamp = writeFileSafely(name, source);
        // Compares the returned stamp with a fresh one taken from the disk, so a stamp worked out
        // from the source alone is not enough.
        const bool asOnDisk = stamp == stampOf(name) && sameAsRecorded(name, stamp);
        // The cast gives null for a source that is not a made one; such a source counts no passes
        // and is reported as whole.
        const auto* made = dynamic_cast<const MadeSource*>(&source);
        return QStringLiteral("%1, %2")
            .arg(made ? QStringLiteral("%1 pass(es)").arg(made->passes) : QStringLiteral("whole"))
            .arg(asOnDisk ? "stamped as on disk" : "stamped otherwise");
    } catch (const Exception& e) {
        return e.message();
    } catch (const SourceFailed& e) {
        return QString::fromUtf8(e.what());
    }
}

// A file bound over the name: a rename over it fails with EBUSY, once the bytes have gone to the
// temporary file.
class BoundOver
{
public:
    BoundOver(const QString& file, const QString& name) : m_name(path(name))
    {
        // The bind is tried only if this returns an empty text. Any failure is kept as text rather
        // than thrown, so the test can skip the row and say why.
        m_failure = privateMounts();
        if (m_failure.isEmpty() &&
            ::mount(path(file).constData(), m_name.constData(), nullptr, MS_BIND, nullptr) != 0)
            m_failure = QStringLiteral("cannot bind a file: %1").arg(std::strerror(errno));
    }
    ~BoundOver()
    {
        // Undoes only a bind that was made. MNT_DETACH takes the mount off the name even if
        // something still has it open.
        if (m_failure.isEmpty())
            ::umount2(m_name.constData(), MNT_DETACH);
    }
    // A copy would unmount the same name a second time.
    BoundOver(const BoundOver&) = delete;
    BoundOver& operator=(const BoundOver&) = delete;

    // Empty when the file is bound; check it before relying on the bind.
    const QString& failure() const { return m_failure; }

private:
    QByteArray m_name;
    QString m_failure;
};

} // namespace

// Puts every size, from both kinds of source, through every way, and then looks at the result from
// outside: content, stamp, inode and the names in the folder.
TEST(StreamedWrite, PutsWholeAndMadeBytesOnDiskWithTheirStampOnEveryWay)
{
    const struct
    {
        const char* row;
        Way way;
        // How often a made source has to produce its bytes. A refused rename costs a second pass,
        // as the first one went to the temporary file.
        int passes;
    } ways[] = {
        {"a new file", Way::NewFile, 1},
        {"replaced by a rename", Way::Rename, 1},
        {"in place: a second hard link", Way::SecondLink, 1},
        {"in place: the folder takes no new file", Way::NoNewFiles, 1},
        {"in place: another user's file", Way::AnotherUsersFile, 1},
        {"in place after the rename was refused", Way::RenameRefusedLater, 2},
    };
    const QByteArray old = madeBytes(2 * MiB + 5, 6);
    std::vector<std::pair<qsizetype, bool>> sizesAndSources;
    for (const bool whole : {false, true}) {
        // The largest is 9 MiB + 7 bytes, taken as pieces of 4 MiB, 4 MiB and 1 MiB + 7.
        for (const qsizetype size : {qsizetype(0), qsizetype(1), SystemWrite + 1, WritePiece - 1,
                                     WritePiece, WritePiece + 1, 2 * WritePiece + SystemWrite + 7})
            sizesAndSources.emplace_back(size, whole);
    }
    std::vector<std::string> skipped;
    for (const auto& w : ways) {
        if ((w.way == Way::AnotherUsersFile || w.way == Way::RenameRefusedLater) &&
            ::geteuid() != 0) {
            skipped.push_back(std::string(w.row) + ": only root may");
            continue;
        }
        // The largest crosses the 8 MiB at which a write starts the disk's write-back.
        for (const auto& [size, whole] : sizesAndSources) {
            SCOPED_TRACE(std::string(w.row) + ", " + std::to_string(size) + " bytes" +
                         (whole ? ", whole" : ", made"));
            ScratchFolder scratch;
            // Lets another user pass through the scratch folder to the file; the write as Nobody
            // would otherwise fail on the path.
            ASSERT_EQ(::chmod(path(scratch.path()).constData(), 0755), 0);
            const QString site = scratch.file("site");
            ASSERT_TRUE(QDir().mkdir(site));
            const QString name = site + "/.htaccess";
            // The second name for the same file. The one to be bound lies outside the site folder,
            // so that the listing of the site shows only what the write left there.
            const QString other = w.way == Way::SecondLink           ? site + "/second"
                                  : w.way == Way::RenameRefusedLater ? scratch.file("bound")
                                                                     : QString();
            if (w.way != Way::NewFile)
                writeBytes(w.way == Way::RenameRefusedLater ? other : name, old);
            // Declared after the scratch folder and so destroyed before it: the mount is gone when
            // the folder is cleared away.
            std::optional<BoundOver> bound;
            if (w.way == Way::RenameRefusedLater) {
                // A file can be bound only over a name that exists. The old bytes are in the bound
                // file, which covers this empty one.
                writeBytes(name, "");
                bound.emplace(other, name);
                if (!bound->failure().isEmpty()) {
                    skipped.push_back(std::string(w.row) + ": " + bound->failure().toStdString());
                    // Leaves the loop over sizes, as the bind would fail for the other sizes too;
                    // the next way still runs.
                    break;
                }
            }
            if (w.way == Way::SecondLink) {
                ASSERT_EQ(::link(path(name).constData(), path(other).constData()), 0);
            }
            if (w.way == Way::AnotherUsersFile) {
                // The folder is open to all, so the other user could make a new file there. What
                // sends the write in place is the owner of the file, which the mode 0666 lets him
                // write.
                ASSERT_EQ(::chmod(path(site).constData(), 0777), 0);
                ASSERT_EQ(::chmod(path(name).constData(), 0666), 0);
            }
            // Taken after the bind, so for that way it is the inode of the bound file.
            const ino_t inode = w.way == Way::NewFile ? 0 : inodeOf(name);
            std::optional<NoNewFiles> noNewFiles;
            if (w.way == Way::NoNewFiles) {
                noNewFiles.emplace(site);
                if (!noNewFiles->failure().isEmpty()) {
                    skipped.push_back(std::string(w.row) + ": " +
                                      noNewFiles->failure().toStdString());
                    break;
                }
            }

            const QByteArray expected = madeBytes(size, 7);
            MadeSource made(size, 7);
            const std::unique_ptr<ByteSource> owned = ownedBytes(expected);
            ByteSource& source = whole ? *owned : static_cast<ByteSource&>(made);
            const QString outcome =
                w.way == Way::AnotherUsersFile
                    ? runAsUser(Nobody, NoGroup, [&] { return writeOutcome(name, source); })
                    : writeOutcome(name, source);
            // Lifts the block on the folder before the results are looked at.
            noNewFiles.reset();

            EXPECT_EQ(outcome,
                      whole ? QStringLiteral("whole, stamped as on disk")
                            : QStringLiteral("%1 pass(es), stamped as on disk").arg(w.passes));
            EXPECT_TRUE(sameBytes(readBytes(name), expected));
            // Both names must show the new bytes; a write that replaced one name would leave the
            // old bytes under the other.
            if (w.way == Way::SecondLink || w.way == Way::RenameRefusedLater) {
                EXPECT_TRUE(sameBytes(readBytes(other), expected));
            }
            if (w.way != Way::NewFile) {
                EXPECT_EQ(inodeOf(name) == inode, w.way != Way::Rename);
            }
            // The full listing also proves that no temporary file stayed behind.
            const QStringList names = w.way == Way::SecondLink ? QStringList{".htaccess", "second"}
                                                               : QStringList{".htaccess"};
            EXPECT_EQ(entries(site), names);
        }
    }
    // Comes last so that every row that can run has been checked before the test reports a skip.
    if (!skipped.empty())
        GTEST_SKIP() << testing::PrintToString(skipped);
}

// Stops a write by a size limit, a failing source or a full disk, for each of three ways.
// Afterwards the old content must be there as before, in place as well, and a new file must not
// exist at all.
TEST(StreamedWrite, AWriteThatStopsShortLeavesTheOldBytesAndNoTemporaryFile)
{
    const QByteArray refused = EWriteError().message().toUtf8();
    const struct
    {
        const char* row;
        qsizetype size;
        // Largest file size the process may write, in force for the write alone. At 2 * WritePiece
        // + 3, or 8388611 bytes, a file of that size goes through and one of 8388612 is refused.
        std::optional<rlim_t> limit;
        // Offset at which the source fails. WritePiece + 5 lies in the second piece, so a full
        // piece has already been taken by then.
        std::optional<qsizetype> failAt;
        QByteArray outcome; // "written" for a write that goes through
        bool outOfMemory = false;
        const char* disk = nullptr; // the size of a small disk the file is on
    } cases[] = {
        {"as large as the size limit", 2 * WritePiece + 3, 2 * WritePiece + 3, {}, "written"},
        {"a byte past the size limit", 2 * WritePiece + 4, 2 * WritePiece + 3, {}, refused},
        {"a byte past the size limit at a piece's end", WritePiece + 1, WritePiece, {}, refused},
        {"far past the size limit", 2 * WritePiece + MiB, WritePiece + MiB, {}, refused},
        {"the source fails in its second piece",
         2 * WritePiece,
         {},
         WritePiece + 5,
         "the source failed"},
        {"the source runs out of memory in its second piece",
         2 * WritePiece,
         {},
         WritePiece + 5,
         EOutOfMemory().message().toUtf8(),
         true},
        {"the disk fills in the first piece", 2 * WritePiece + 3, {}, {}, refused, false, "3m"},
    };
    // Made from another seed than the new bytes, so that the two can't be mistaken for each other,
    // and small enough to fit on the 3m disk before the write begins.
    const QByteArray old = madeBytes(MiB + 9, 8);
    std::vector<std::string> skipped;
    for (const Way way : {Way::NewFile, Way::Rename, Way::SecondLink}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(way == Way::NewFile  ? "a new file, "
                                     : way == Way::Rename ? "by a rename, "
                                                          : "in place, ") +
                         c.row);
            ScratchFolder folder;
            const QString site = folder.file("site");
            ASSERT_TRUE(QDir().mkdir(site));
            // Declared after the folder it is set up in, so it is taken down first.
            std::optional<SmallDisk> disk;
            if (c.disk) {
                disk.emplace(site, c.disk);
                if (!disk->failure().isEmpty()) {
                    skipped.push_back(std::string(c.row) + ": " + disk->failure().toStdString());
                    // Only this row needs the disk, so the loop goes on with the next one.
                    continue;
                }
            }
            const QString name = site + "/.htaccess";
            if (way != Way::NewFile)
                writeBytes(name, old);
            if (way == Way::SecondLink) {
                ASSERT_EQ(::link(path(name).constData(), path(site + "/second").constData()), 0);
            }
            // Listed after the set-up and before the write, so it is what a stopped write has to
            // leave.
            const QStringList before = entries(site);

            MadeSource source(c.size, 9, c.failAt, c.outOfMemory);
            QString outcome;
            {
                // The inner block ends the limit before the checks, which must not run under it.
                std::optional<FileSizeLimit> limit;
                if (c.limit)
                    limit.emplace(*c.limit);
                try {
                    writeFileSafely(name, source);
                    outcome = "written";
                } catch (const Exception& e) {
                    outcome = e.message();
                } catch (const SourceFailed& e) {
                    outcome = QString::fromUtf8(e.what());
                }
            }

            EXPECT_EQ(outcome, QString::fromUtf8(c.outcome));
            if (outcome == "written") {
                EXPECT_TRUE(sameBytes(readBytes(name), madeBytes(c.size, 9)));
            } else if (way == Way::NewFile) {
                EXPECT_FALSE(QFile::exists(name));
            } else {
                EXPECT_TRUE(sameBytes(readBytes(name), old));
            }
            if (way == Way::SecondLink) {
                // The hard link must still be the same file in effect: whatever one name shows,
                // old or new, the other shows too.
                EXPECT_TRUE(sameBytes(readBytes(site + "/second"), readBytes(name)));
            }
            // Only a new file that was written adds a name. In all other cases the listing stays
            // as it was, which also rules out a temporary file.
            EXPECT_EQ(entries(site),
                      before.isEmpty() && outcome == "written" ? QStringList{".htaccess"} : before);
        }
    }
    if (!skipped.empty())
        GTEST_SKIP() << testing::PrintToString(skipped);
}
