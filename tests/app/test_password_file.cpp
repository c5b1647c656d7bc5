#include "TestSupport.h"

#include "FileIO.h"
#include "LineRuleCases.h"
#include "MainWindowFixture.h"
#include "new_project.h"
#include "PasswordList.h"
#include "Startup.h"
#include "TextCodec.h"
#include "TOpenDialog.h"

#include <QScopeGuard>

#include <initializer_list>

using namespace testing_support;

namespace {

class PasswordFile : public MainWindowFixture
{
};

} // namespace

TEST_F(PasswordFile, OpensSortsCountsAndSavesBackByTheLineRules)
{
    for (const LineRuleCase& c : lineRuleCases()) {
        SCOPED_TRACE(c.name);
        QStringList shown;
        for (const QByteArray& line : c.sorted)
            shown << platform::text::toUnicode(line);
        writeBytes(folder->file(".htpasswd"), c.file);
        openPasswordFile(".htpasswd");
        EXPECT_EQ(shownLines(), shown);
        EXPECT_EQ(countLabel(), QStringLiteral("%1  Benutzer").arg(c.sorted.size()));
        EXPECT_EQ(selectedIndex(), -1);
        // What stood after a NUL was never shown: the save asks before it drops it.
        const bool cut = c.file.contains('\0');
        dialogs.clear();
        if (cut)
            dialogs.answer(ModalResult::Yes);
        window().speichern->click();
        EXPECT_EQ(readBytes(folder->file(".htpasswd")), crLf(c.sorted));
        EXPECT_EQ(dialogs.texts(Kind::Confirmation).size(), cut ? 1 : 0);
        // Loaded again, the saved file gives the same lines.
        window().refresh->click();
        EXPECT_EQ(shownLines(), shown);
    }
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(errors(), QStringList());
}

TEST_F(PasswordFile, APickBecomesTheCurrentFileAndTheWorkingFolder)
{
    QDir(folder->path()).mkpath("site/protected");
    const QString file = folder->file("site/protected/.htpasswd");
    writeBytes(file, "a:1\r\n");

    openPasswordFile(file);
    const platform::OpenFileRequest& asked = dialogs.records().back().request;
    EXPECT_EQ(asked.title, "htpasswd öffnen");
    EXPECT_EQ(asked.filterDescription, "htpasswd Dateien");
    EXPECT_EQ(asked.filterPattern, ".htpasswd*");
    EXPECT_EQ(asked.defaultExt, "htpasswd");
    EXPECT_EQ(window().open_passwd->FileName(), file);
    EXPECT_EQ(platform::workingFolder(), folder->file("site/protected"));
    EXPECT_EQ(QDir::currentPath(), folder->path());
    EXPECT_EQ(dialogs.records().back().request.fileName, QString());

    // Cancelled: nothing changes, the count is set again, the dialog offered the current name.
    window().passwordList().add("b:2");
    dialogs.cancelFile();
    window().offnenClick();
    EXPECT_EQ(window().open_passwd->FileName(), file);
    EXPECT_EQ(shownLines(), (QStringList{"a:1", "b:2"}));
    EXPECT_EQ(countLabel(), "2  Benutzer");
    EXPECT_EQ(dialogs.records().back().request.fileName, file);
}

TEST_F(PasswordFile, TheStartFolderIsKeptByNameWhileTheProgramStandsInTheRoot)
{
    QDir(folder->path()).mkpath("site");
    const QString site = folder->file("site");
    ASSERT_TRUE(QDir::setCurrent(site));
    leaveStartFolder();
    const auto back = qScopeGuard([] { platform::setWorkingFolder(QString()); });
    EXPECT_EQ(QDir::currentPath(), "/");
    EXPECT_EQ(platform::workingFolder(), site);

    // The new project's files and a name typed without a folder are the start folder's.
    new_project_form->name->setText("Bereich");
    new_project_form->SpeedButton1->click();
    EXPECT_EQ(entries(site), QStringList({".htaccess", ".htpasswd"}));
    EXPECT_FALSE(QFile::exists("/.htpasswd"));
    writeBytes(site + "/.htpasswd", "a:1\r\n");
    openPasswordFile(".htpasswd");
    EXPECT_EQ(window().open_passwd->FileName(), site + "/.htpasswd");
    EXPECT_EQ(shownLines(), QStringList{"a:1"});
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(QDir::currentPath(), "/");
}

TEST_F(PasswordFile, AMissingFileIsReportedAndCreatedByTheNextSave)
{
    writeBytes(folder->file(".htpasswd"), "a:1\r\n");
    openPasswordFile(".htpasswd");

    openPasswordFile("neu");
    const QString missing = folder->file("neu.htpasswd");
    EXPECT_EQ(messages(), QStringList{missing + " nicht gefunden"});
    EXPECT_EQ(dialogs.records().back().title, "Pfortwerk");
    EXPECT_EQ(shownLines(), QStringList());
    EXPECT_EQ(countLabel(), "0  Benutzer");
    EXPECT_EQ(window().open_passwd->FileName(), missing);

    window().speichernClick();
    EXPECT_EQ(readBytes(missing), "");
}

TEST_F(PasswordFile, TheListKeepsItsLinesUntilTheFailureMessageIsClosed)
{
    writeBytes(folder->file(".htpasswd"), "a:1\r\nb:2\r\n");
    openPasswordFile(".htpasswd");
    QFile::remove(folder->file(".htpasswd"));

    QStringList shownDuringMessage;
    dialogs.onShow = [&](const auto&) { shownDuringMessage = shownLines(); };
    window().refreshClick();

    EXPECT_EQ(shownDuringMessage, (QStringList{"a:1", "b:2"}));
    EXPECT_EQ(shownLines(), QStringList());
    EXPECT_EQ(countLabel(), "0  Benutzer");
}

TEST_F(PasswordFile, RefreshAndSaveBeforeAnyFile)
{
    window().refreshClick();
    window().speichernClick();
    EXPECT_EQ(messages(),
              (QStringList{" nicht gefunden", "Eingabe konnte nicht gespeichert werden!"}));
    EXPECT_EQ(countLabel(), "0  Benutzer");
}

TEST_F(PasswordFile, LoadFailuresOfEveryKindShowTheSameMessage)
{
    QDir(folder->path()).mkdir("folder.htpasswd");
    writeBytes(folder->file("binary.bin"), bytes("\0\x01\x02\xff"));
    for (const char* name : {"folder.htpasswd", "no/such/folder/.htpasswd"}) {
        dialogs.clear();
        openPasswordFile(name);
        EXPECT_EQ(messages(), QStringList{folder->file(name) + " nicht gefunden"}) << name;
        EXPECT_EQ(countLabel(), "0  Benutzer");
        QDir::setCurrent(folder->path());
    }
    // A binary file is read like any other: it holds no line before its first NUL.
    dialogs.clear();
    openPasswordFile(folder->file("binary.bin"));
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(shownLines(), QStringList());
}

TEST_F(PasswordFile, ASaveThatFailsPartWayLeavesTheOldFile)
{
    const QByteArray old = "a:1\r\nb:2\r\n";
    writeBytes(folder->file(".htpasswd"), old);
    openPasswordFile(".htpasswd");
    for (int i = 0; i < 200; ++i)
        window().passwordList().add(QByteArray("user") + QByteArray::number(i) + ":xxxxxxxxxxxxx");
    {
        FileSizeLimit limit(1024);
        window().speichernClick();
    }
    EXPECT_EQ(messages(), QStringList{"Eingabe konnte nicht gespeichert werden!"});
    EXPECT_EQ(readBytes(folder->file(".htpasswd")), old);
    EXPECT_EQ(entries(folder->path()), QStringList{".htpasswd"});
    EXPECT_EQ(countLabel(), "2  Benutzer"); // the save does not touch it
}
