// The password side's commands without a window: what each asks when the file changed outside,
// and the bytes on disk after either answer.

#include "TestSupport.h"

#include "Exceptions.h"
#include "PasswordSession.h"
#include "ScriptedAsker.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace testing_support;
using passwords::PasswordSession;
using platform::WriteOutcome;
using Change = platform::FileRecord::Change;

namespace {

const QByteArray Loaded = "alice:abgOeLfPimXQo\r\ndave:rqXexS6ZhobKA\r\n";
const QByteArray Edited = Loaded + "carol:abmF1QH4PEr.E\r\n";
const QByteArray Other = "erin:abgOeLfPimXQo\r\n";
const QByteArray Linked = "root:abgOeLfPimXQo\r\n";

QByteArray fileOf(QList<QByteArray> lines)
{
    std::sort(lines.begin(), lines.end());
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// What another program does to the file after the load.
struct Outside
{
    const char* name;
    QByteArray loaded; // the bytes the load found
    std::function<void(const QString& file, const QString& elsewhere)> apply;
    Change asked;     // the change the question names; None: no question
    QByteArray now;   // the bytes the name holds then (a FIFO: none)
    QByteArray shown; // the list the window shows before the command
};

void replaceBy(const QString& file, const QByteArray& bytes)
{
    writeBytes(file + ".new", bytes);
    // Over the old name at once, as an editor saves: QFile::rename() would not overwrite.
    ASSERT_EQ(
        ::rename(QFile::encodeName(file + ".new").constData(), QFile::encodeName(file).constData()),
        0);
}

const Outside outsides[] = {
    {"none", Loaded, [](const QString&, const QString&) {}, Change::None, Loaded, Loaded},
    {"edited", Loaded, [](const QString& file, const QString&) { writeBytes(file, Edited); },
     Change::Edited, Edited, Loaded},
    {"replaced by another file", Loaded,
     [](const QString& file, const QString&) { replaceBy(file, Other); }, Change::Replaced, Other,
     Loaded},
    {"replaced by a link", Loaded,
     [](const QString& file, const QString& elsewhere) {
         writeBytes(elsewhere, Linked);
         ASSERT_TRUE(QFile::remove(file));
         ASSERT_TRUE(QFile::link(elsewhere, file));
     },
     Change::Replaced, Linked, Loaded},
    {"removed",
     Loaded,
     [](const QString& file, const QString&) { QFile::remove(file); },
     Change::Removed,
     {},
     Loaded},
    // Made at once after the removal, the FIFO often gets the file's inode number back.
    {"FIFO swapped in",
     Loaded,
     [](const QString& file, const QString&) {
         ASSERT_TRUE(QFile::remove(file));
         ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
     },
     Change::Replaced,
     {},
     Loaded},
    {"cut at a NUL", Loaded + QByteArray("\0hidden:x\r\n", 11),
     [](const QString&, const QString&) {}, Change::None, Loaded + QByteArray("\0hidden:x\r\n", 11),
     Loaded},
};

bool isFifo(const QString& file)
{
    struct stat st{};
    return ::lstat(QFile::encodeName(file).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// A command, what a yes to an outside change does with it, and the lines it leaves.
struct Command
{
    const char* name;
    bool merges; // applies to the file as it is now rather than replacing it
    std::function<passwords::PasswordResult(PasswordSession&, const QString&, ScriptedAsker&)> run;
    // The lines written, from the lines it applied to; nothing: nothing to write.
    std::function<std::optional<QList<QByteArray>>(QList<QByteArray>)> result;
};

const QByteArray Added = "neu:abmF1QH4PEr.E";
const QByteArray NewDave = "dave:abmF1QH4PEr.E";
const QByteArray Unsaved = "bob:abmF1QH4PEr.E";

bool holdsDave(const QList<QByteArray>& lines)
{
    return std::any_of(lines.begin(), lines.end(),
                       [](const QByteArray& line) { return line.startsWith("dave:"); });
}

const Command commands[] = {
    {"add", true,
     [](PasswordSession& s, const QString& file, ScriptedAsker& a) {
         return s.add(file, Added, a);
     },
     [](QList<QByteArray> lines) -> std::optional<QList<QByteArray>> { return lines << Added; }},
    {"change of password", true,
     [](PasswordSession& s, const QString& file, ScriptedAsker& a) {
         return s.add(file, NewDave, a);
     },
     [](QList<QByteArray> lines) -> std::optional<QList<QByteArray>> {
         lines.erase(
             std::remove_if(lines.begin(), lines.end(),
                            [](const QByteArray& line) { return line.startsWith("dave:"); }),
             lines.end());
         return lines << NewDave;
     }},
    {"delete", true,
     [](PasswordSession& s, const QString& file, ScriptedAsker& a) {
         return s.remove(file, 1, a); // dave
     },
     [](QList<QByteArray> lines) -> std::optional<QList<QByteArray>> {
         if (!lines.removeOne("dave:rqXexS6ZhobKA"))
             return std::nullopt;
         return lines;
     }},
    {"save", false,
     [](PasswordSession& s, const QString& file, ScriptedAsker& a) {
         s.list().add(Unsaved);
         return s.save(file, a);
     },
     [](QList<QByteArray>) -> std::optional<QList<QByteArray>> {
         return linesOf(Loaded) << Unsaved;
     }},
};

} // namespace

TEST(PasswordSession, AsksAboutAChangeOutsideAndWritesOnlyOnYes)
{
    for (const Command& command : commands) {
        for (const Outside& outside : outsides) {
            for (const bool yes : {true, false}) {
                SCOPED_TRACE(std::string(command.name) + ", " + outside.name +
                             (yes ? ", yes" : ", no"));
                ScratchFolder folder;
                const QString file = folder.file(".htpasswd");
                writeBytes(file, outside.loaded);
                PasswordSession session;
                session.load(file);
                outside.apply(file, folder.file("elsewhere"));
                const bool fifo = isFifo(file);

                // The questions a yes leads through, in order; a no ends at the first.
                std::vector<Asked> expected;
                if (outside.asked != Change::None) {
                    const bool sameFile =
                        outside.asked == Change::Edited || outside.asked == Change::Removed;
                    expected.push_back(
                        {"changed outside", outside.asked, command.merges && sameFile});
                }
                const bool nul = outside.loaded.contains('\0');
                if (nul)
                    expected.push_back({"dropped after NUL", Change::None, false});
                // What the command applies to: the file as it is now where it merges and a yes
                // reloaded it; the list as loaded otherwise.
                const bool reloads = command.merges && outside.asked != Change::None &&
                                     outside.asked != Change::Removed;
                const QList<QByteArray> base = linesOf(reloads ? outside.now : outside.shown);
                if (std::string(command.name) == "change of password" && holdsDave(base) && !fifo)
                    expected.push_back({"name held", Change::None, true});
                if (!yes && !expected.empty())
                    expected.resize(1);

                ScriptedAsker asker(yes);
                if (fifo && yes) {
                    // Nothing can be read from it or written to it.
                    EXPECT_THROW(command.run(session, file, asker), platform::Exception);
                    EXPECT_TRUE(isFifo(file));
                    EXPECT_EQ(asker.asked, expected);
                    continue;
                }
                const passwords::PasswordResult result = command.run(session, file, asker);
                EXPECT_EQ(asker.asked, expected);
                if (outside.name == std::string("replaced by a link")) {
                    EXPECT_EQ(asker.linkTarget, QFile::encodeName(folder.file("elsewhere")));
                }

                const std::optional<QList<QByteArray>> written = command.result(base);
                if (!yes && !expected.empty()) {
                    EXPECT_EQ(result.outcome, WriteOutcome::Declined);
                    EXPECT_EQ(fifo, isFifo(file));
                    if (!fifo) {
                        EXPECT_EQ(QFile::exists(file) ? readBytes(file) : QByteArray("gone"),
                                  outside.now.isEmpty() ? QByteArray("gone") : outside.now);
                    }
                } else if (!written) {
                    EXPECT_EQ(result.outcome, WriteOutcome::NothingToWrite);
                    EXPECT_EQ(readBytes(file), outside.now);
                } else {
                    EXPECT_EQ(result.outcome, WriteOutcome::Written);
                    EXPECT_EQ(readBytes(file), fileOf(*written));
                    EXPECT_EQ(session.list().text(), fileOf(*written));
                    EXPECT_EQ(asker.writings, 1);
                    EXPECT_EQ(asker.writtens, 1);
                }
                // Through a link, the file it points to is written and the link stays.
                EXPECT_EQ(QFileInfo(file).isSymLink(),
                          outside.name == std::string("replaced by a link"));
            }
        }
    }
}

TEST(PasswordSession, AChangeWhileAQuestionIsOpenIsNotOverwritten)
{
    const QByteArray meanwhile = Edited + "zoe:abmF1QH4PEr.E\r\n";
    const struct
    {
        const char* row;
        std::function<passwords::PasswordResult(PasswordSession&, const QString&, ScriptedAsker&)>
            run;
        WriteOutcome outcome;
        QByteArray bytes;
    } cases[] = {
        // The yes to a merge reloads after the question: the later change is merged as well.
        {"add",
         [](PasswordSession& s, const QString& file, ScriptedAsker& a) {
             return s.add(file, Added, a);
         },
         WriteOutcome::Written, fileOf(linesOf(meanwhile) << Added)},
        {"save",
         [](PasswordSession& s, const QString& file, ScriptedAsker& a) { return s.save(file, a); },
         WriteOutcome::ChangedMeanwhile, meanwhile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        ScratchFolder folder;
        const QString file = folder.file(".htpasswd");
        writeBytes(file, Loaded);
        PasswordSession session;
        session.load(file);
        writeBytes(file, Edited);
        ScriptedAsker asker(true);
        asker.whileAsked = [&] { writeBytes(file, meanwhile); };
        EXPECT_EQ(c.run(session, file, asker).outcome, c.outcome);
        EXPECT_EQ(readBytes(file), c.bytes);
    }

    // The question about a name the file holds comes after the reload: a change while it is open
    // is not overwritten either.
    ScratchFolder folder;
    const QString file = folder.file(".htpasswd");
    writeBytes(file, Loaded);
    PasswordSession session;
    session.load(file);
    ScriptedAsker asker(true);
    asker.whileAsked = [&] { writeBytes(file, meanwhile); };
    EXPECT_EQ(session.add(file, NewDave, asker).outcome, WriteOutcome::ChangedMeanwhile);
    EXPECT_EQ(asker.asked, (std::vector<Asked>{{"name held", Change::None, true}}));
    EXPECT_EQ(readBytes(file), meanwhile);
}

TEST(PasswordSession, AFileThatFailedToLoadIsNotWrittenAndTheCauseIsTheLoads)
{
    ScratchFolder folder;
    const QString file = folder.file(".htpasswd");
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    PasswordSession session;
    EXPECT_THROW(session.load(file), platform::EFOpenError);
    // A regular file there now does not change why the load failed.
    QFile::remove(file);
    writeBytes(file, Loaded);
    EXPECT_EQ(session.record().loadProblem(file), platform::FileRecord::LoadProblem::NotRegular);
    EXPECT_FALSE(session.record().loadFailure(file).isEmpty());

    ScriptedAsker asker(true);
    EXPECT_EQ(session.add(file, Added, asker).outcome, WriteOutcome::NotLoaded);
    EXPECT_EQ(session.save(file, asker).outcome, WriteOutcome::NotLoaded);
    EXPECT_EQ(asker.asked, std::vector<Asked>());
    EXPECT_EQ(readBytes(file), Loaded);
}

// A command whose write fails where the file cannot be read again either (its folder is gone):
// the edit is taken back, so the list shows the file as last read, not a line it never held.
TEST(PasswordSession, AnEditThatIsNotWrittenIsTakenBackWhereTheFileCannotBeReadAgain)
{
    const struct
    {
        const char* name;
        std::function<platform::WriteOutcome(PasswordSession&, const QString&,
                                             passwords::PasswordAsker&)>
            command;
    } cases[] = {
        {"a new user",
         [](PasswordSession& s, const QString& file, passwords::PasswordAsker& asker) {
             return s.add(file, "carol:abmF1QH4PEr.E", asker).outcome;
         }},
        {"a new password",
         [](PasswordSession& s, const QString& file, passwords::PasswordAsker& asker) {
             return s.add(file, "dave:abmF1QH4PEr.E", asker).outcome;
         }},
        {"a delete",
         [](PasswordSession& s, const QString& file, passwords::PasswordAsker& asker) {
             return s.remove(file, 0, asker).outcome;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const QString file = folder.file("site/.htpasswd");
        ASSERT_TRUE(QDir().mkpath(folder.file("site")));
        writeBytes(file, Loaded);
        PasswordSession session;
        session.load(file);
        ASSERT_TRUE(QDir(folder.file("site")).removeRecursively());
        // Yes to making the deleted file anew, and to the new password.
        ScriptedAsker asker(true);
        EXPECT_THROW(c.command(session, file, asker), platform::EFCreateError);
        EXPECT_EQ(session.list().text(), Loaded);
        EXPECT_EQ(entries(folder.path()), QStringList());
    }
}

// A name the file holds in Windows-1252 is the same user as the one typed, whose entry is UTF-8:
// after a yes its lines give way to the new one; any other line stays byte for byte.
TEST(PasswordSession, AUserTheFileHoldsInWindows1252IsReplacedInUtf8AfterAYes)
{
    const QByteArray added = "m\xc3\xbcller:rqXexS6ZhobKA";
    const QByteArray windows1252 = "m\xfcller";
    const struct
    {
        const char* row;
        QByteArray file;
        QByteArray addedLine;
        std::optional<QByteArray> windows1252Name;
        bool yes;
        std::vector<Asked> asked;
        QByteArray written; // empty: the file stays as it was
    } cases[] = {
        {"held in Windows-1252, yes",
         "bert:1\r\nm\xfcller:abgOeLfPimXQo\r\n",
         added,
         windows1252,
         true,
         {{"name held in Windows-1252", Change::None, true}},
         "bert:1\r\nm\xc3\xbcller:rqXexS6ZhobKA\r\n"},
        {"held in Windows-1252, no",
         "bert:1\r\nm\xfcller:abgOeLfPimXQo\r\n",
         added,
         windows1252,
         false,
         {{"name held in Windows-1252", Change::None, true}},
         ""},
        {"held twice in Windows-1252, yes",
         "m\xfcller:abgOeLfPimXQo\r\nm\xfcller:abmF1QH4PEr.E\r\nz:1\r\n",
         added,
         windows1252,
         true,
         {{"name held in Windows-1252", Change::None, true}},
         "m\xc3\xbcller:rqXexS6ZhobKA\r\nz:1\r\n"},
        // The UTF-8 entry is the one a browser uses: its password is what changes.
        {"held in UTF-8 and in Windows-1252",
         "m\xc3\xbcller:abgOeLfPimXQo\r\nm\xfcller:abmF1QH4PEr.E\r\n",
         added,
         windows1252,
         true,
         {{"name held", Change::None, true}},
         "m\xfcller:abmF1QH4PEr.E\r\nm\xc3\xbcller:rqXexS6ZhobKA\r\n"},
        {"another case is another user",
         "M\xfcller:abgOeLfPimXQo\r\n",
         added,
         windows1252,
         true,
         {},
         "M\xfcller:abgOeLfPimXQo\r\nm\xc3\xbcller:rqXexS6ZhobKA\r\n"},
        // "Ã¼" in Windows-1252 is C3 BC, the UTF-8 of "ü": that line is the user "ü".
        {"the bytes of a UTF-8 line",
         "\xc3\xbc:abgOeLfPimXQo\r\n",
         "\xc3\x83\xc2\xbc:rqXexS6ZhobKA",
         QByteArray("\xc3\xbc"),
         true,
         {},
         "\xc3\x83\xc2\xbc:rqXexS6ZhobKA\r\n\xc3\xbc:abgOeLfPimXQo\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        ScratchFolder folder;
        const QString file = folder.file(".htpasswd");
        writeBytes(file, c.file);
        PasswordSession session;
        session.load(file);
        ScriptedAsker asker(c.yes);
        const passwords::PasswordResult result =
            session.add(file, c.addedLine, asker, c.windows1252Name);
        EXPECT_EQ(asker.asked, c.asked);
        EXPECT_EQ(result.outcome,
                  c.written.isEmpty() ? WriteOutcome::Declined : WriteOutcome::Written);
        EXPECT_EQ(readBytes(file), c.written.isEmpty() ? c.file : c.written);
    }
}
