// The link rule as the windows show it: run as root over a site folder of nobody's, a link that
// nobody planted to a file nobody could not have written is never read or written through, and
// the box names the link, its owner and its target. A link the rule follows is asked about where
// it was swapped in after the load, and written on a yes. Every row checks the target's bytes.

#include "TestSupport.h"

#include "AccessText.h"
#include "FileIO.h"
#include "LinkedSite.h"
#include "MainWindowFixture.h"
#include "new_project.h"
#include "PasswordList.h"
#include "TFlatMemo.h"

#include <QFile>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing_support;

namespace {

enum class Place { Load, Add, Delete, Save, EditorSave, ProjectAccess, ProjectPasswords };

const struct
{
    const char* name;
    Place place;
} places[] = {
    {"load", Place::Load},
    {"add", Place::Add},
    {"delete", Place::Delete},
    {"save", Place::Save},
    {"access save", Place::EditorSave},
    {"new project's .htaccess", Place::ProjectAccess},
    {"new project's .htpasswd", Place::ProjectPasswords},
};

const QByteArray Loaded = "a:1\r\n";
const QByteArray LoadedAccess = "AuthType Basic\r\n";

class LinksInWindows : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root can make files of nobody and a folder only root may enter";
        MainWindowFixture::SetUp();
        // For the rows where the program runs as nobody.
        ASSERT_EQ(::chmod(pathOf(folder->path()).constData(), 0755), 0);
    }

    void TearDown() override
    {
        if (::geteuid() != 0)
            return;
        new_project_form->hide();
        window().flatmemo->setModified(false);
        MainWindowFixture::TearDown();
        platform::setWorkingFolder(QString());
    }

    // Runs the place's command with the link planted where that command meets it: before the
    // load or the new project, or swapped in for the loaded file.
    void run(Place place, const QString& name, const std::function<void()>& plant,
             std::optional<ActingAs>& as, uid_t user)
    {
        const auto acting = [&] { as.emplace(user, user == 0 ? 0 : NoGroup); };
        const auto swap = [&] {
            as.reset();
            ASSERT_TRUE(QFile::remove(name));
            plant();
            acting();
        };
        acting();
        switch (place) {
        case Place::Load:
            as.reset();
            plant();
            acting();
            openPasswordFile(name);
            break;
        case Place::Add:
            openPasswordFile(name);
            swap();
            addUser("neu", "geheim");
            break;
        case Place::Delete:
            openPasswordFile(name);
            swap();
            window().ListBox1->setCurrentIndex(window().ListBox1->model()->index(0, 0));
            window().loschen->click();
            break;
        case Place::Save:
            openPasswordFile(name);
            swap();
            window().speichern->click();
            break;
        case Place::EditorSave:
            openAccessFile(name);
            typeAtEndOfAccessText("Require valid-user");
            swap();
            window().SpeedButton3->click();
            break;
        case Place::ProjectAccess:
        case Place::ProjectPasswords:
            as.reset();
            plant();
            acting();
            platform::setWorkingFolder(QFileInfo(name).absolutePath());
            new_project_form->name->setText("Bereich");
            new_project_form->SpeedButton1->click();
            break;
        }
        as.reset();
    }
};

} // namespace

TEST_F(LinksInWindows, AreFollowedOnlyWhereTheirOwnerCouldHaveWrittenTheTarget)
{
    const QString root = folder->file("t");
    for (const LinkCase& c : linkCases) {
        for (const auto& place : places) {
            SCOPED_TRACE(std::string(c.name) + ", " + place.name);
            dialogs.clear();
            layOutLinkedSite(root);
            if (HasFatalFailure())
                return;
            const bool editor = place.place == Place::EditorSave;
            const bool projectAccess = place.place == Place::ProjectAccess;
            const QString name =
                root + (editor || projectAccess ? "/site/.htaccess" : "/site/.htpasswd");
            const QString target = root + '/' + c.target;
            const std::optional<QByteArray> before =
                QFile::exists(target) ? std::optional(readBytes(target)) : std::nullopt;
            if (place.place != Place::Load && place.place != Place::ProjectAccess &&
                place.place != Place::ProjectPasswords)
                writeBytes(name, editor ? LoadedAccess : Loaded);
            dialogs.answerQuestion(QFileInfo(name).fileName(), ModalResult::Yes);

            std::optional<ActingAs> as;
            run(
                place.place, name, [&] { plantLink(name, target, c.owner); }, as,
                c.asNobody ? Nobody : 0);
            if (HasFatalFailure())
                return;
            EXPECT_TRUE(QFileInfo(name).isSymLink());
            const std::optional<QByteArray> after =
                QFile::exists(target) ? std::optional(readBytes(target)) : std::nullopt;

            if (!c.followed) {
                // One box, naming link, owner and target; nothing read, written or made.
                // An add says too that nothing was saved.
                EXPECT_EQ(errors(),
                          QStringList{
                              refusedLink(name, target, before.has_value()) + u'.' +
                              (place.place == Place::Add ? " Es wurde nichts gespeichert." : "")});
                EXPECT_EQ(messages(), QStringList());
                EXPECT_EQ(dialogs.texts(Kind::Confirmation), QStringList());
                EXPECT_EQ(after, before);
                EXPECT_EQ(entries(root + "/root-only"), QStringList{"secret"});
                // The list shows what it showed: none of the target's lines.
                if (place.place == Place::Load) {
                    EXPECT_EQ(shownLines(), QStringList());
                } else if (place.place != Place::EditorSave &&
                           place.place != Place::ProjectAccess &&
                           place.place != Place::ProjectPasswords) {
                    EXPECT_EQ(shownLines(), QStringList{"a:1"});
                }
                continue;
            }

            EXPECT_EQ(errors(), QStringList());
            EXPECT_EQ(messages(), QStringList());
            const QStringList asked = dialogs.texts(Kind::Confirmation);
            if (place.place == Place::Load) {
                EXPECT_EQ(asked, QStringList());
            } else {
                // The question names the target, and its default is no.
                ASSERT_EQ(asked.size(), 1) << asked.join('|').toStdString();
                EXPECT_TRUE(asked[0].contains(target)) << asked[0].toStdString();
                const auto question =
                    std::find_if(dialogs.records().begin(), dialogs.records().end(),
                                 [](const auto& r) { return r.kind == Kind::Confirmation; });
                EXPECT_EQ(question->defaultAnswer, ModalResult::No);
            }
            ASSERT_TRUE(before && after);
            const QList<QByteArray> was = linesOf(*before);
            const QList<QByteArray> now = linesOf(*after);
            switch (place.place) {
            case Place::Load:
                EXPECT_EQ(after, before);
                EXPECT_EQ(shownLines().size(), was.size());
                EXPECT_EQ(window().passwordList().text(), *before);
                break;
            case Place::Add:
                // Into the file as it is now: its lines and the new one.
                expectOneLineAdded(now, was);
                EXPECT_TRUE(after->contains("\r\nneu:") || after->startsWith("neu:"));
                break;
            case Place::Delete: {
                QList<QByteArray> expected = was;
                expected.removeAll("a:1");
                EXPECT_EQ(now, expected);
                break;
            }
            case Place::Save:
                EXPECT_EQ(after, Loaded);
                break;
            case Place::EditorSave:
                EXPECT_EQ(after, LoadedAccess + "Require valid-user");
                break;
            case Place::ProjectAccess:
                EXPECT_EQ(after,
                          htaccess::projectAccessFile(u"Bereich", new_project_form->pfad->text()));
                break;
            case Place::ProjectPasswords:
                EXPECT_EQ(after, QByteArray());
                break;
            }
        }
    }
}

// A second hard link that nobody made in their folder to root's root-only file (as
// fs.protected_hardlinks=0 allows; staged by root): every command asks first, "&Nein" the default,
// and on no reads and writes nothing of it; on yes it is used like any other file.
TEST_F(LinksInWindows, AHardLinkToAnotherUsersFileIsUsedOnlyAfterAYes)
{
    const QString root = folder->file("t");
    const QByteArray secret = "a:1\r\nroot:geheim\r\n";
    const Place asked[] = {Place::Load, Place::Add, Place::EditorSave, Place::ProjectPasswords};
    for (const Place place : asked) {
        for (const bool yes : {false, true}) {
            SCOPED_TRACE(std::to_string(int(place)) + (yes ? ", yes" : ", no"));
            dialogs.clear();
            window().flatmemo->setModified(false);
            layOutLinkedSite(root);
            if (HasFatalFailure())
                return;
            const bool editor = place == Place::EditorSave;
            const QString name = root + (editor ? "/site/.htaccess" : "/site/.htpasswd");
            const QString target = root + "/root-only/secret";
            if (place == Place::Add || editor)
                writeBytes(name, editor ? LoadedAccess : Loaded);
            const QString question =
                "Die Datei " + name +
                " hat 2 harte Links und gehört root, ihr Ordner aber nobody. Unter diesem Namen "
                "kann nobody jede Datei von root abgelegt haben, auch eine, die nur root lesen "
                "darf.\nMöchten Sie diese Datei trotzdem lesen und schreiben?";
            dialogs.answerQuestion("harte Links", yes ? ModalResult::Yes : ModalResult::No);
            // The project finds its .htpasswd there on a yes: kept, not emptied. A file swapped
            // in after the load is asked about as such, and taken on a yes.
            dialogs.answerQuestion("existiert bereits", ModalResult::No);
            dialogs.answerQuestion("inzwischen", ModalResult::Yes);

            std::optional<ActingAs> as;
            run(
                place, name,
                [&] { ASSERT_EQ(::link(pathOf(target).constData(), pathOf(name).constData()), 0); },
                as, 0);
            if (HasFatalFailure())
                return;

            const QStringList questions = dialogs.texts(Kind::Confirmation).filter("harte Links");
            ASSERT_EQ(questions, QStringList{question});
            const auto box = std::find_if(dialogs.records().begin(), dialogs.records().end(),
                                          [&](const auto& r) { return r.text == question; });
            EXPECT_EQ(box->defaultAnswer, ModalResult::No);
            EXPECT_EQ(::access(pathOf(name).constData(), F_OK), 0);
            if (!yes) {
                const QString refused = "Datei " + name +
                                        " wird weder gelesen noch geschrieben: Sie hat 2 harte "
                                        "Links und gehört root, ihr Ordner aber nobody.";
                EXPECT_EQ(errors(), QStringList{refused + (place == Place::Add
                                                               ? " Es wurde nichts gespeichert."
                                                               : "")});
                EXPECT_EQ(readBytes(target), secret);
                if (place == Place::Load || place == Place::Add) {
                    EXPECT_EQ(shownLines().filter("root:"), QStringList());
                }
                continue;
            }
            EXPECT_EQ(errors(), QStringList());
            switch (place) {
            case Place::Add: {
                // Merged into the file as it is now.
                const QList<QByteArray> lines = linesOf(readBytes(target));
                ASSERT_EQ(lines.size(), 3);
                EXPECT_EQ(lines[0], "a:1");
                EXPECT_TRUE(lines[1].startsWith("neu:"));
                EXPECT_EQ(lines[2], "root:geheim");
                break;
            }
            case Place::EditorSave:
                EXPECT_EQ(readBytes(target), LoadedAccess + "Require valid-user");
                break;
            default:
                EXPECT_EQ(readBytes(target), secret);
                EXPECT_EQ(shownLines(), (QStringList{"a:1", "root:geheim"}));
                break;
            }
        }
    }
}
