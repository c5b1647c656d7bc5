// The window as nobody over files of root's that nobody may read but not write, or neither: each
// command offers the administrator's rights once the system denies it (default no), goes on
// through the helper on a yes, and keeps its questions; a dismissed prompt or rights not granted
// reach the user and write nothing. pkexec is a stand-in that runs the helper or answers as
// pkexec would.

#include "TestSupport.h"

#include "Exceptions.h"
#include "HelperAccess.h"
#include "LinkedSite.h"
#include "MainWindowFixture.h"
#include "TFlatMemo.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing_support;

namespace {

const QByteArray Loaded = "anna:abgOeLfPimXQo\r\n";

QStringList pkexecRunningTheHelper()
{
    return {PFW_FAKE_PKEXEC, "run", PFW_HELPER};
}

class AdministratorRights : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "the helper runs as root, for the window running as nobody";
        MainWindowFixture::SetUp();
        ASSERT_EQ(::chmod(pathOf(folder->path()).constData(), 0755), 0);
        platform::setHelperCommand(pkexecRunningTheHelper());
    }

    void TearDown() override
    {
        if (::geteuid() != 0)
            return;
        as.reset();
        platform::setHelperCommand({});
        controls().flatmemo->setModified(false);
        MainWindowFixture::TearDown();
    }

    // Root's file with that mode; the window then runs as nobody.
    QString rootsFile(const char* name, mode_t mode, const QByteArray& bytes = Loaded)
    {
        const QString file = folder->file(name);
        writeBytes(file, bytes);
        EXPECT_EQ(::chmod(pathOf(file).constData(), mode), 0);
        return file;
    }

    void actAsNobody() { as.emplace(Nobody, NoGroup); }

    // Mode, owner and group, to be kept by every write.
    static std::tuple<mode_t, uid_t, gid_t> kept(const QString& file)
    {
        struct stat st{};
        EXPECT_EQ(::stat(pathOf(file).constData(), &st), 0);
        return {st.st_mode, st.st_uid, st.st_gid};
    }

    QStringList confirmations() const { return dialogs.texts(Kind::Confirmation); }
    ModalResult defaultOf(const QString& part) const
    {
        const auto& records = dialogs.records();
        const auto found = std::find_if(records.begin(), records.end(), [&](const auto& r) {
            return r.kind == Kind::Confirmation && r.text.contains(part);
        });
        EXPECT_NE(found, records.end()) << part.toStdString();
        return found == records.end() ? ModalResult::Cancel : found->defaultAnswer;
    }

    std::optional<ActingAs> as;
};

QString readQuestion(const QString& file)
{
    return QStringLiteral("Sie dürfen die Datei %1 nicht lesen.\nMöchten Sie sie mit "
                          "Administratorrechten öffnen? Dafür wird das Administratorpasswort "
                          "abgefragt.")
        .arg(file);
}

QString writeQuestion(const QString& file)
{
    return QStringLiteral("Sie dürfen die Datei %1 nicht schreiben.\nMöchten Sie sie mit "
                          "Administratorrechten speichern? Dafür wird das Administratorpasswort "
                          "abgefragt.")
        .arg(file);
}

} // namespace

TEST_F(AdministratorRights, AFileTheUserMayNotReadIsOpenedAndSavedThroughTheHelperOnYes)
{
    const QString file = rootsFile(".htpasswd", 0600);
    const auto before = kept(file);
    actAsNobody();

    // No: the load's failure, as ever.
    dialogs.answerQuestion("nicht lesen", ModalResult::No);
    openPasswordFile(file);
    EXPECT_EQ(confirmations(), QStringList{readQuestion(file)});
    EXPECT_EQ(defaultOf("nicht lesen"), ModalResult::No);
    EXPECT_EQ(messages(), QStringList{file + " nicht gefunden"});
    EXPECT_EQ(shownLines(), QStringList());

    // Yes: loaded through the helper; the add that follows asks no second time for the rights.
    dialogs.clear();
    dialogs.answerQuestion("nicht lesen", ModalResult::Yes);
    openPasswordFile(file);
    EXPECT_EQ(confirmations(), QStringList{readQuestion(file)});
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(shownLines(), QStringList{"anna:abgOeLfPimXQo"});
    dialogs.clear();
    addUser("bert", "geheim");
    EXPECT_EQ(confirmations(), QStringList());
    EXPECT_EQ(errors(), QStringList());
    as.reset();
    QList<QByteArray> lines = linesOf(readBytes(file));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "anna:abgOeLfPimXQo");
    EXPECT_TRUE(lines[1].startsWith("bert:"));
    EXPECT_EQ(kept(file), before);

    // Changed outside, where the window cannot read the bytes: the helper's digest tells, the
    // question comes as for any file, and the merge reads the file through the helper.
    writeBytes(file, readBytes(file) + "carl:rqXexS6ZhobKA\r\n");
    actAsNobody();
    dialogs.clear();
    dialogs.answerQuestion("geändert", ModalResult::Yes);
    addUser("dora", "geheim");
    ASSERT_EQ(confirmations().size(), 1) << confirmations().join('|').toStdString();
    EXPECT_TRUE(confirmations()[0].contains("geändert")) << confirmations()[0].toStdString();
    EXPECT_EQ(errors(), QStringList());
    as.reset();
    lines = linesOf(readBytes(file));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[1].startsWith("bert:"));
    EXPECT_EQ(lines[2], "carl:rqXexS6ZhobKA");
    EXPECT_TRUE(lines[3].startsWith("dora:"));
    EXPECT_EQ(kept(file), before);
}

TEST_F(AdministratorRights, AWriteTheSystemDeniesIsOfferedOnceAndKeepsTheCommandsQuestions)
{
    const QString file = rootsFile(".htpasswd", 0644);
    const auto before = kept(file);
    actAsNobody();
    openPasswordFile(file);
    EXPECT_EQ(confirmations(), QStringList());

    // Changed outside meanwhile: the merge's question first, then the rights; both sides' lines
    // survive, written by the helper.
    as.reset();
    writeBytes(file, Loaded + "carl:rqXexS6ZhobKA\r\n");
    actAsNobody();
    dialogs.answerQuestion("geändert", ModalResult::Yes);
    dialogs.answerQuestion("nicht schreiben", ModalResult::Yes);
    addUser("bert", "geheim");
    ASSERT_EQ(confirmations().size(), 2) << confirmations().join('|').toStdString();
    EXPECT_TRUE(confirmations()[0].contains("geändert")) << confirmations()[0].toStdString();
    EXPECT_EQ(confirmations()[1], writeQuestion(file));
    EXPECT_EQ(defaultOf("nicht schreiben"), ModalResult::No);
    EXPECT_EQ(errors(), QStringList());
    as.reset();
    QList<QByteArray> lines = linesOf(readBytes(file));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].startsWith("bert:"));
    EXPECT_EQ(lines[2], "carl:rqXexS6ZhobKA");
    EXPECT_EQ(kept(file), before);

    // Remembered for the run: the next command goes through the helper without a question.
    actAsNobody();
    dialogs.clear();
    controls().speichern->click();
    EXPECT_EQ(confirmations(), QStringList());
    EXPECT_EQ(errors(), QStringList());
    as.reset();
    EXPECT_EQ(linesOf(readBytes(file)).size(), 3);
}

TEST_F(AdministratorRights, ADismissedPromptOrRightsNotGrantedWriteNothing)
{
    const struct
    {
        const char* row;
        QStringList pkexec;
        QString error; // %1: the file
    } cases[] = {
        {"prompt dismissed (126)",
         {PFW_FAKE_PKEXEC, "126"},
         "Die Anmeldung als Administrator wurde abgebrochen. Datei %1 bleibt unverändert."},
        {"rights not granted (127)",
         {PFW_FAKE_PKEXEC, "127"},
         "Administratorrechte wurden nicht erteilt: Es fehlt ein Anmeldedialog (polkit-Agent) "
         "oder pkexec, oder die Regeln des Systems lassen es nicht zu. Datei %1 bleibt "
         "unverändert."},
        {"no pkexec at all",
         {"/nonexistent/pkexec"},
         "Administratorrechte wurden nicht erteilt: Es fehlt ein Anmeldedialog (polkit-Agent) "
         "oder pkexec, oder die Regeln des Systems lassen es nicht zu. Datei %1 bleibt "
         "unverändert."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        dialogs.clear();
        as.reset();
        const QString file =
            rootsFile((std::string(c.row).substr(0, 6) + ".htpasswd").c_str(), 0644);
        platform::setHelperCommand(c.pkexec);
        actAsNobody();
        openPasswordFile(file);
        dialogs.answerQuestion("nicht schreiben", ModalResult::Yes);
        addUser("bert", "geheim");
        EXPECT_EQ(confirmations(), QStringList{writeQuestion(file)});
        // The add's own frame around the helper's message.
        EXPECT_EQ(errors(),
                  QStringList{QString(c.error).arg(file) + " Es wurde nichts gespeichert."});
        as.reset();
        EXPECT_EQ(readBytes(file), Loaded);
    }
}

TEST_F(AdministratorRights, AnOpenThroughTheHelperThatFailsSaysWhyAndAsksAgainNextTime)
{
    const QString refusingHelper =
        QStringLiteral("echo 'pfortwerk-file-helper: Nein, heute nicht' >&2; exit 2");
    const struct
    {
        const char* row;
        QStringList pkexec;
        QString error; // %1: the file
    } cases[] = {
        {"prompt dismissed (126)",
         {PFW_FAKE_PKEXEC, "126"},
         "Die Anmeldung als Administrator wurde abgebrochen. Datei %1 wurde nicht geöffnet."},
        {"rights not granted (127)",
         {PFW_FAKE_PKEXEC, "127"},
         "Administratorrechte wurden nicht erteilt: Es fehlt ein Anmeldedialog (polkit-Agent) "
         "oder pkexec, oder die Regeln des Systems lassen es nicht zu. Datei %1 wurde "
         "nicht geöffnet."},
        {"no pkexec at all",
         {"/nonexistent/pkexec"},
         "Administratorrechte wurden nicht erteilt: Es fehlt ein Anmeldedialog (polkit-Agent) "
         "oder pkexec, oder die Regeln des Systems lassen es nicht zu. Datei %1 wurde "
         "nicht geöffnet."},
        {"refused by the helper",
         {PFW_FAKE_PKEXEC, "run", "/bin/sh", "-c", refusingHelper},
         "Datei %1 wurde auch mit Administratorrechten nicht geöffnet: Nein, heute nicht."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        as.reset();
        const QString file =
            rootsFile((std::string(c.row).substr(0, 6) + ".htpasswd").c_str(), 0600);
        platform::setHelperCommand(c.pkexec);
        actAsNobody();
        // Not marked for the helper by the failed run: the second open asks again.
        for (int open = 0; open < 2; ++open) {
            dialogs.clear();
            dialogs.answerQuestion("nicht lesen", ModalResult::Yes);
            openPasswordFile(file);
            EXPECT_EQ(confirmations(), QStringList{readQuestion(file)});
            EXPECT_EQ(errors(), QStringList{QString(c.error).arg(file)});
        }
        EXPECT_EQ(shownLines(), QStringList());
    }
}

TEST_F(AdministratorRights, TheAccessEditorOpensAndSavesThroughTheHelperToo)
{
    const QString file = rootsFile(".htaccess", 0640, "AuthType Basic\r\n");
    const auto before = kept(file);
    actAsNobody();
    dialogs.answerQuestion("nicht lesen", ModalResult::Yes);
    openAccessFile(file);
    EXPECT_EQ(confirmations(), QStringList{readQuestion(file)});
    EXPECT_EQ(controls().flatmemo->toPlainText(), "AuthType Basic\n");
    typeAtEndOfAccessText("Require valid-user");
    dialogs.clear();
    controls().SpeedButton3->click();
    EXPECT_EQ(confirmations(), QStringList());
    EXPECT_EQ(errors(), QStringList());
    as.reset();
    EXPECT_EQ(readBytes(file), "AuthType Basic\r\nRequire valid-user");
    EXPECT_EQ(kept(file), before);
}
