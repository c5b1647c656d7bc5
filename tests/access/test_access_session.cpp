// The access side's writes without a window: the editor's save and the new project's two files,
// what each asks and the bytes on disk after either answer.

#include "TestSupport.h"

#include "AccessSession.h"
#include "AccessText.h"
#include "Exceptions.h"
#include "MadeBytes.h"
#include "ScriptedAsker.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

using namespace testing_support;
using htaccess::AccessSession;
using platform::WriteOutcome;
using Change = platform::FileRecord::Change;

namespace {

// A load as the editor makes it, the pieces left to no memo.
void load(AccessSession& session, const QString& file)
{
    // The callback receives a piece, the bytes done so far and the file's size. These tests look
    // only at what the session remembers of the load, so all three are ignored.
    session.load(file, [](QByteArrayView, qint64, qint64) {});
}

// Loaded is what stands on disk at the load and Typed what a save would put there. Both are 14
// bytes long, so a check by size alone could not tell them apart.
const QByteArray Loaded = "AuthName alt\r\n";
const QByteArray Typed = "AuthName neu\r\n";
// The length is given because the literal starts with a NUL and would otherwise be taken as empty:
// 1 for the NUL, 18 for the words and 2 for CR LF make 21.
const QByteArray Hidden("\0Require all denied\r\n", 21);

QByteArray nowIn(const QString& file)
{
    struct stat st{};
    if (::lstat(QFile::encodeName(file).constData(), &st) != 0)
        return "nothing";
    if (S_ISFIFO(st.st_mode))
        return "FIFO";
    return readBytes(file);
}

// Writes the bytes beside the file and renames the result over it, so the name then holds a
// different file. Writing to the name directly is what the "edited" row does, and the two are
// expected to be reported as different changes.
void replaceBy(const QString& file, const QByteArray& bytes)
{
    writeBytes(file + ".new", bytes);
    ASSERT_EQ(
        ::rename(QFile::encodeName(file + ".new").constData(), QFile::encodeName(file).constData()),
        0);
}

} // namespace

// Each row loads a file, changes what stands at its name and saves, once with an asker that says
// yes and once with one that says no. A no must leave exactly what the change put there.
TEST(AccessSession, ASaveAfterAChangeOutsideReplacesItOnlyOnYes)
{
    const struct
    {
        const char* row;
        QByteArray loaded;
        std::function<void(const QString& file, const QString& elsewhere)> apply;
        std::vector<Asked> asked; // the questions a yes leads through
        QByteArray now;           // what the name holds before the save
    } cases[] = {
        {"none", Loaded, [](const QString&, const QString&) {}, {}, Loaded},
        {"edited",
         Loaded,
         [](const QString& file, const QString&) { writeBytes(file, "AuthName anders\r\n"); },
         {{"changed outside", Change::Edited, false}},
         "AuthName anders\r\n"},
        {"replaced by another file",
         Loaded,
         [](const QString& file, const QString&) { replaceBy(file, "Require all denied\r\n"); },
         {{"changed outside", Change::Replaced, false}},
         "Require all denied\r\n"},
        {"replaced by a link",
         Loaded,
         [](const QString& file, const QString& elsewhere) {
             // The target lies beside the file in the same scratch folder. Its text differs from
             // Loaded and Typed, so the final read shows whether the save reached it.
             writeBytes(elsewhere, "geheim\r\n");
             ASSERT_TRUE(QFile::remove(file));
             ASSERT_TRUE(QFile::link(elsewhere, file));
         },
         {{"changed outside", Change::Replaced, false}},
         "geheim\r\n"},
        {"removed",
         Loaded,
         [](const QString& file, const QString&) { QFile::remove(file); },
         {{"changed outside", Change::Removed, false}},
         "nothing"},
        {"FIFO swapped in",
         Loaded,
         [](const QString& file, const QString&) {
             // mkfifo() fails on a name that exists, so the loaded file has to go first.
             ASSERT_TRUE(QFile::remove(file));
             ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
         },
         {{"changed outside", Change::Replaced, false}},
         "FIFO"},
        {"cut at a NUL",
         Loaded + Hidden,
         [](const QString&, const QString&) {},
         {{"dropped after NUL", Change::None, false}},
         Loaded + Hidden},
    };
    for (const auto& c : cases) {
        // Folder, file and session are made anew for either answer, since a written save would
        // change the starting point of the next run.
        for (const bool yes : {true, false}) {
            SCOPED_TRACE(std::string(c.row) + (yes ? ", yes" : ", no"));
            ScratchFolder folder;
            const QString file = folder.file(".htaccess");
            writeBytes(file, c.loaded);
            AccessSession session;
            load(session, file);
            c.apply(file, folder.file("elsewhere"));

            ScriptedAsker asker(yes);
            const auto save = [&] { return session.save(file, asker, [] { return Typed; }); };
            // A yes cannot help here: the question is asked as for other replacements, but the
            // write then throws and the FIFO stays. With a no, this row takes the common path
            // below and ends as Declined.
            if (yes && c.now == "FIFO") {
                EXPECT_THROW(save(), platform::Exception);
                EXPECT_EQ(asker.asked, c.asked);
                EXPECT_EQ(nowIn(file), "FIFO");
                continue;
            }
            const WriteOutcome outcome = save();
            EXPECT_EQ(asker.asked, c.asked);
            // A row without a question is written even with the asker set to no, as nobody was
            // asked. That is the "none" row alone.
            const bool written = yes || c.asked.empty();
            EXPECT_EQ(outcome, written ? WriteOutcome::Written : WriteOutcome::Declined);
            EXPECT_EQ(nowIn(file), written ? Typed : c.now);
            // The link is still a link after a yes, so the typed bytes went through it into the
            // other file. The std::string makes this a comparison of text and not of pointers.
            EXPECT_EQ(QFileInfo(file).isSymLink(), c.row == std::string("replaced by a link"));
        }
    }
}

// A yes covers only the state that was asked about. The file goes from Loaded to "anders", which
// raises the question, and to "zuletzt" while it is open; the save must then leave that last text
// alone.
TEST(AccessSession, ASaveRefusedByAChangeWhileItsQuestionWasOpenSaysSo)
{
    ScratchFolder folder;
    const QString file = folder.file(".htaccess");
    writeBytes(file, Loaded);
    AccessSession session;
    load(session, file);
    writeBytes(file, "AuthName anders\r\n");
    ScriptedAsker asker(true);
    // Has to be set before the save, because the change must fall between the question and the
    // write.
    asker.whileAsked = [&] { writeBytes(file, "AuthName zuletzt\r\n"); };
    EXPECT_EQ(session.save(file, asker, [] { return Typed; }), WriteOutcome::ChangedMeanwhile);
    EXPECT_EQ(readBytes(file), "AuthName zuletzt\r\n");
}

TEST(AccessSession, AFileThatFailedToLoadKeepsTheCauseTheLoadFound)
{
    using Problem = platform::FileRecord::LoadProblem;
    const struct
    {
        const char* row;
        std::function<void(const QString&)> make;
        Problem problem;
    } cases[] = {
        {"too big",
         [](const QString& file) {
             QFile big(file);
             ASSERT_TRUE(big.open(QIODevice::WriteOnly));
             ASSERT_TRUE(big.resize(htaccess::MemoCapacity + 1));
         },
         Problem::TooLarge},
        {"a FIFO",
         [](const QString& file) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
         },
         Problem::NotRegular},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        ScratchFolder folder;
        const QString file = folder.file(".htaccess");
        c.make(file);
        AccessSession session;
        EXPECT_THROW(load(session, file), platform::Exception);
        // What stands there by the time of the save does not change why the load failed.
        QFile::remove(file);
        writeBytes(file, Loaded);
        EXPECT_EQ(session.record().loadProblem(file), c.problem);

        ScriptedAsker asker(true);
        EXPECT_EQ(session.save(file, asker, [] { return Typed; }), WriteOutcome::NotLoaded);
        EXPECT_EQ(asker.asked, std::vector<Asked>());
        EXPECT_EQ(readBytes(file), Loaded);
    }
}

TEST(AccessSession, ALoadInPiecesHandsOverWhatTheMemoShowsAndASourceSavesOverIt)
{
    constexpr qsizetype MiB = qsizetype(1) << 20;
    constexpr qsizetype Size = 2 * MiB + 100;
    const struct
    {
        const char* row;
        std::vector<qsizetype> nuls;
    } cases[] = {
        {"no NUL", {}},
        {"a NUL first", {0}},
        {"a NUL ending the first piece", {MiB - 1}},
        {"a NUL starting the second piece", {MiB}},
        {"two NULs in later pieces", {MiB + 10, 2 * MiB + 2}},
        {"a NUL last", {Size - 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        ScratchFolder folder;
        const QString file = folder.file(".htaccess");
        QByteArray content = madeBytes(Size, 12).replace('\0', 'x');
        for (const qsizetype at : c.nuls)
            content[at] = '\0';
        writeBytes(file, content);

        AccessSession session;
        QByteArray shown;
        std::vector<std::pair<qint64, qint64>> counts; // done, size
        session.load(file, [&](QByteArrayView piece, qint64 done, qint64 size) {
            shown.append(piece);
            counts.emplace_back(done, size);
        });

        EXPECT_TRUE(sameBytes(shown, htaccess::memoPartOfFile(content).toByteArray()));
        EXPECT_EQ(counts, (std::vector<std::pair<qint64, qint64>>{
                              {MiB, Size}, {2 * MiB, Size}, {Size, Size}}));
        EXPECT_EQ(session.record().cutAtNul(file), !c.nuls.empty());

        ScriptedAsker asker(true);
        EXPECT_EQ(
            session.save(file, asker, [] { return std::make_unique<MadeSource>(3 * MiB + 1, 13); }),
            WriteOutcome::Written);
        const std::vector<Asked> asked = {{"dropped after NUL", Change::None, false}};
        EXPECT_EQ(asker.asked, c.nuls.empty() ? std::vector<Asked>() : asked);
        EXPECT_TRUE(sameBytes(readBytes(file), madeBytes(3 * MiB + 1, 13)));
        EXPECT_EQ(session.record().status(file).change, Change::None);
    }
}

// The first load succeeds and the second breaks off. The session must not fall back on the earlier
// success, as a save would then replace a file that was only partly shown.
TEST(AccessSession, ALoadStoppedMidwayIsNeverSavedOver)
{
    ScratchFolder folder;
    const QString file = folder.file(".htaccess");
    const QByteArray content = madeBytes(3 * (qsizetype(1) << 20), 14);
    writeBytes(file, content);
    AccessSession session;
    load(session, file);
    int pieces = 0;
    EXPECT_THROW(session.load(file,
                              [&](QByteArrayView, qint64, qint64) {
                                  // The content is three pieces long, so throwing at the second
                                  // leaves one piece delivered and one still to come.
                                  if (++pieces == 2)
                                      throw std::bad_alloc();
                              }),
                 std::bad_alloc);

    ScriptedAsker asker(true);
    EXPECT_EQ(session.save(file, asker, [] { return Typed; }), WriteOutcome::NotLoaded);
    EXPECT_EQ(asker.asked, std::vector<Asked>());
    EXPECT_TRUE(sameBytes(readBytes(file), content));
}

TEST(ProjectFiles, AreWrittenWhereTheNameIsFreeOrAfterAYes)
{
    const struct
    {
        const char* row;
        std::function<void(const QString& file, const QString& elsewhere)> make;
        std::vector<Asked> asked;
        QByteArray before; // what the name (or the link's target) holds before
        bool link = false;
    } cases[] = {
        {"free", [](const QString&, const QString&) {}, {}, "nothing"},
        {"a file",
         [](const QString& file, const QString&) { writeBytes(file, Loaded); },
         {{"exists", Change::Unknown, true}},
         Loaded},
        // The yes writes another file than the one named: it must be meant.
        {"a link to a file",
         [](const QString& file, const QString& elsewhere) {
             writeBytes(elsewhere, "geheim\r\n");
             ASSERT_TRUE(QFile::link(elsewhere, file));
         },
         {{"exists", Change::Unknown, false}},
         "geheim\r\n",
         true},
    };
    for (const auto& c : cases) {
        for (const bool yes : {true, false}) {
            SCOPED_TRACE(std::string(c.row) + (yes ? ", yes" : ", no"));
            ScratchFolder folder;
            const QString file = folder.file(".htaccess");
            c.make(file, folder.file("elsewhere"));
            ScriptedAsker asker(yes);
            const WriteOutcome outcome = htaccess::writeProjectFile(file, Typed, asker);
            EXPECT_EQ(asker.asked, c.asked);
            const bool written = yes || c.asked.empty();
            EXPECT_EQ(outcome, written ? WriteOutcome::Written : WriteOutcome::Declined);
            EXPECT_EQ(nowIn(file), written ? Typed : c.before);
            EXPECT_EQ(QFileInfo(file).isSymLink(), c.link);
            if (c.link) {
                EXPECT_EQ(asker.linkTarget, QFile::encodeName(folder.file("elsewhere")));
            }
        }
    }
}

TEST(ProjectFiles, ANameTakenMeanwhileOrAFolderIsNotWritten)
{
    ScratchFolder folder;
    const QString file = folder.file(".htpasswd");
    writeBytes(file, "a:1\r\n");
    ScriptedAsker asker(true);
    asker.whileAsked = [&] { writeBytes(file, "a:1\r\nb:2\r\n"); };
    EXPECT_EQ(htaccess::writeProjectFile(file, {}, asker), WriteOutcome::ChangedMeanwhile);
    EXPECT_EQ(readBytes(file), "a:1\r\nb:2\r\n");

    // A folder is no file to ask about: the write refuses it.
    ASSERT_TRUE(QDir().mkdir(folder.file(".htaccess")));
    ScriptedAsker none(true);
    EXPECT_THROW(htaccess::writeProjectFile(folder.file(".htaccess"), Typed, none),
                 platform::EFCreateError);
    EXPECT_EQ(none.asked, std::vector<Asked>());
    EXPECT_TRUE(QFileInfo(folder.file(".htaccess")).isDir());
}
