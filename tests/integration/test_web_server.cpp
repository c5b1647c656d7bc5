// What the window writes, read by the real web server: Apache httpd serves the project folder with
// the project's own .htaccess and .htpasswd, and apache2-utils' htpasswd checks each entry.

#include "TestSupport.h"

#include "AccessText.h"
#include "ApacheServer.h"
#include "MainWindowFixture.h"
#include "new_project.h"
#include "PasswordHasher.h"
#include "TextCodec.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>

#include <optional>
#include <utility>

using namespace testing_support;

namespace {

using Credentials = std::optional<std::pair<QByteArray, QByteArray>>;

// htpasswd's exit codes.
constexpr int Verified = 0;
constexpr int Mismatch = 3;
constexpr int NoSuchUser = 6;
constexpr int EmptyHash = 7;

// Users as typed into the window; what is beyond ASCII is stored in UTF-8, as browsers send it.
const struct
{
    QString name;
    QString password;
    passwords::HashMethod method;
} Users[] = {
    {"anna", "Sommer24", passwords::HashMethod::Des},
    {"bernd", "Geheimnis2024", passwords::HashMethod::Des},
    {"carla", "Bergsee-77", passwords::HashMethod::Bcrypt},
    {"dora", "Winterfrost", passwords::HashMethod::Sha512},
    {QStringLiteral("jürgen"), QStringLiteral("Tänne"), passwords::HashMethod::Des},
    {QStringLiteral("łukasz"), QStringLiteral("Dvořák-5€"), passwords::HashMethod::Bcrypt},
    {QStringLiteral("zoë"), QStringLiteral("Schnee\U0001F511"), passwords::HashMethod::Sha512},
    {"leer", "", passwords::HashMethod::Des},
};

// Each row is one login, as the server sees it and as htpasswd -vb checks it.
const struct
{
    const char* row;
    Credentials credentials;
    int status;
    int htpasswdExit;
} Logins[] = {
    {"no credentials", std::nullopt, 401, -1},
    {"ordinary", {{"anna", "Sommer24"}}, 200, Verified},
    {"wrong password", {{"anna", "Sommer25"}}, 401, Mismatch},
    {"long password", {{"bernd", "Geheimnis2024"}}, 200, Verified},
    {"its first 8 characters", {{"bernd", "Geheimni"}}, 200, Verified},
    {"its first 7 characters", {{"bernd", "Geheimn"}}, 401, Mismatch},
    {"bcrypt", {{"carla", "Bergsee-77"}}, 200, Verified},
    {"bcrypt, wrong password", {{"carla", "Bergsee-78"}}, 401, Mismatch},
    {"SHA-512", {{"dora", "Winterfrost"}}, 200, Verified},
    {"SHA-512, wrong password", {{"dora", "Winterfrust"}}, 401, Mismatch},
    {"SHA-512, its first 8 characters", {{"dora", "Winterfr"}}, 401, Mismatch},
    // As a browser sends them, and as an older client that sends Windows-1252 would.
    {"umlauts as UTF-8", {{"j\xc3\xbcrgen", "T\xc3\xa4nne"}}, 200, Verified},
    {"umlauts as UTF-8, wrong password", {{"j\xc3\xbcrgen", "T\xc3\xa4nnf"}}, 401, Mismatch},
    {"umlaut name as Windows-1252", {{"j\xfcrgen", "T\xc3\xa4nne"}}, 401, NoSuchUser},
    {"umlaut password as Windows-1252", {{"j\xc3\xbcrgen", "T\xe4nne"}}, 401, Mismatch},
    {"beyond Windows-1252, bcrypt",
     {{"\xc5\x82ukasz", "Dvo\xc5\x99\xc3\xa1k-5\xe2\x82\xac"}},
     200,
     Verified},
    {"beyond the BMP, SHA-512", {{"zo\xc3\xab", "Schnee\xf0\x9f\x94\x91"}}, 200, Verified},
    {"beyond the BMP, wrong password", {{"zo\xc3\xab", "Schnee"}}, 401, Mismatch},
    {"empty password, sent empty", {{"leer", ""}}, 401, EmptyHash},
    {"empty password, sent another", {{"leer", "leer"}}, 401, EmptyHash},
};

// A blank and an umlaut in the project folder's path (the server's file system names it in
// UTF-8) and, in the area's name, what Apache's configuration would otherwise read differently:
// the server must take both as typed.
const QString ProjectFolder = QStringLiteral("Grüner Verein");
const QString AreaName = QStringLiteral("Verein \"Grün-Weiß\" 100%{x} $1 C:\\Daten");

class WebServer : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(QDir(folder->path()).mkdir(ProjectFolder));
        site = QFileInfo(folder->file(ProjectFolder)).canonicalFilePath();
        ASSERT_FALSE(site.isEmpty());
        // The folder the program was started in: a new project lands there.
        ASSERT_TRUE(QDir::setCurrent(site));

        createProject(AreaName, site + '/');
        ASSERT_FALSE(HasFatalFailure());
        for (const auto& user : Users)
            addUser(user.name, user.password, user.method);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(messages(), QStringList());
        EXPECT_EQ(errors(), QStringList());
        QList<QByteArray> names;
        for (const QByteArray& line : readBytes(passwordFile()).split('\n'))
            names << line.left(line.indexOf(':'));
        ASSERT_EQ(names, (QList<QByteArray>{"anna", "bernd", "carla", "dora", "j\xc3\xbcrgen",
                                            "leer", "\xc5\x82ukasz", "zo\xc3\xab", ""}));
        // The page behind the shield.
        writeBytes(site + "/index.html", "<p>Willkommen</p>\n");
    }

    QString passwordFile() const { return site + "/.htpasswd"; }

    // "Neues &Projekt", the two fields typed, "&Erstellen".
    void createProject(const QString& name, const QString& serverPath)
    {
        window().SpeedButton1Click();
        ASSERT_TRUE(new_project_form->isVisible());
        type(new_project_form->name, name);
        type(new_project_form->pfad, serverPath);
        new_project_form->SpeedButton1->click();
        ASSERT_TRUE(new_project_form->isHidden());
        ASSERT_EQ(readBytes(passwordFile()), "");
        ASSERT_EQ(countLabel(), "0  Benutzer");
    }

    // "&Neuer Benutzer", the two fields typed, the method chosen, "Übernehmen".
    void addUser(const QString& name, const QString& password,
                 passwords::HashMethod method = passwords::HashMethod::Des)
    {
        window().neu->click();
        window().verfahren->setCurrentIndex(int(method));
        type(window().benutzer, name);
        type(window().passwort, password);
        window().ok_button->click();
    }

    static void type(QLineEdit* field, const QString& text)
    {
        field->clear();
        typeKeys(field, text);
        ASSERT_EQ(field->text(), text);
    }

    QString site;
};

// Runs htpasswd -vb with the user and password as raw bytes: QProcess would convert arguments
// with the locale, and a lone 0xFC is no UTF-8. The shell's printf makes them from octal escapes.
int htpasswdVerify(const QString& htpasswd, const QString& file, const QByteArray& user,
                   const QByteArray& password)
{
    const auto octal = [](const QByteArray& bytes) {
        QString escaped;
        for (char c : bytes)
            escaped += QStringLiteral("\\%1").arg(uint(static_cast<unsigned char>(c)), 3, 8,
                                                  QLatin1Char('0'));
        return escaped;
    };
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start("/bin/sh", {"-c", R"sh(exec "$0" -vb "$1" "$(printf "$2")" "$(printf "$3")")sh",
                           htpasswd, file, octal(user), octal(password)});
    if (!tool.waitForFinished(10000)) {
        tool.kill();
        tool.waitForFinished(2000);
        return -1;
    }
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

} // namespace

TEST_F(WebServer, ApacheLetsInExactlyTheRightPasswords)
{
    const QString apache = ApacheServer::findBinary();
    if (apache.isEmpty())
        GTEST_SKIP() << "apache2 (Debian package apache2) is not installed";

    ApacheServer server(apache, site);
    ASSERT_TRUE(server.start()) << server.diagnostics().toStdString();
    for (const auto& login : Logins) {
        SCOPED_TRACE(login.row);
        const HttpAnswer answer = getIndex(server.port(), login.credentials);
        EXPECT_EQ(answer.status, login.status);
        // The realm the browser shows is the area's name as typed; Apache's header puts a
        // backslash before each of its quotes.
        const QByteArray realm = platform::text::toUtf8(AreaName).replace("\"", "\\\"");
        EXPECT_EQ(answer.authenticate,
                  login.status == 401 ? "Basic realm=\"" + realm + '"' : QByteArray());
    }
    server.stop();
    if (HasFailure())
        ADD_FAILURE() << "What the server logged:" << server.diagnostics().toStdString();
}

TEST_F(WebServer, HtpasswdVerifiesEachEntry)
{
    const QString htpasswd = QStandardPaths::findExecutable("htpasswd");
    if (htpasswd.isEmpty())
        GTEST_SKIP() << "htpasswd (Debian package apache2-utils) is not installed";

    for (const auto& login : Logins) {
        if (!login.credentials)
            continue;
        SCOPED_TRACE(login.row);
        EXPECT_EQ(htpasswdVerify(htpasswd, passwordFile(), login.credentials->first,
                                 login.credentials->second),
                  login.htpasswdExit);
    }
}

TEST_F(WebServer, AChangedPasswordLetsInTheNewOneAndNotTheOld)
{
    const QString apache = ApacheServer::findBinary();
    if (apache.isEmpty())
        GTEST_SKIP() << "apache2 (Debian package apache2) is not installed";

    // The new password in another method than the old one.
    dialogs.answer(ModalResult::Yes);
    addUser("anna", "Herbst25", passwords::HashMethod::Bcrypt10);
    EXPECT_EQ(dialogs.texts(Kind::Confirmation).size(), 1);
    EXPECT_EQ(readBytes(passwordFile()).count("anna:"), 1);
    EXPECT_TRUE(readBytes(passwordFile()).startsWith("anna:$2y$10$"));

    ApacheServer server(apache, site);
    ASSERT_TRUE(server.start()) << server.diagnostics().toStdString();
    EXPECT_EQ(getIndex(server.port(), {{"anna", "Sommer24"}}).status, 401);
    EXPECT_EQ(getIndex(server.port(), {{"anna", "Herbst25"}}).status, 200);
    EXPECT_EQ(getIndex(server.port(), {{"bernd", "Geheimnis2024"}}).status, 200);
    server.stop();

    const QString htpasswd = QStandardPaths::findExecutable("htpasswd");
    if (!htpasswd.isEmpty()) {
        EXPECT_EQ(htpasswdVerify(htpasswd, passwordFile(), "anna", "Sommer24"), Mismatch);
        EXPECT_EQ(htpasswdVerify(htpasswd, passwordFile(), "anna", "Herbst25"), Verified);
    }
}

TEST_F(WebServer, ARefusedNameWritesNothingAndEveryUserStillGetsIn)
{
    const QString apache = ApacheServer::findBinary();
    if (apache.isEmpty())
        GTEST_SKIP() << "apache2 (Debian package apache2) is not installed";

    const QByteArray before = readBytes(passwordFile());
    // Apache would let "bob" in with the password "", nginx and htpasswd would not.
    window().neu->click();
    window().benutzer->clear();
    window().benutzer->insert("bob:");
    EXPECT_EQ(window().benutzer->text(), "");
    type(window().benutzer, " bob");
    type(window().passwort, "geheim");
    window().ok_button->click();
    EXPECT_EQ(messages(),
              QStringList{"Ein Benutzername darf nicht mit einem Leerzeichen beginnen."});
    EXPECT_EQ(readBytes(passwordFile()), before);

    ApacheServer server(apache, site);
    ASSERT_TRUE(server.start()) << server.diagnostics().toStdString();
    EXPECT_EQ(getIndex(server.port(), {{"bob", "geheim"}}).status, 401);
    EXPECT_EQ(getIndex(server.port(), {{"anna", "Sommer24"}}).status, 200);
    server.stop();
}

TEST_F(WebServer, ApacheReadsTheLongestAreaNameTheDialogTakesAndNoLonger)
{
    const QString apache = ApacheServer::findBinary();
    if (apache.isEmpty())
        GTEST_SKIP() << "apache2 (Debian package apache2) is not installed";

    // Over the project of SetUp: a new .htaccess, the users kept.
    const QString longest(htaccess::ApacheLineLength - 11, 'n');
    window().SpeedButton1Click();
    new_project_form->name->setText(longest + 'n');
    new_project_form->SpeedButton1->click();
    EXPECT_EQ(messages().size(), 1);
    ASSERT_TRUE(new_project_form->isVisible());
    new_project_form->name->setText(longest);
    dialogs.answer(ModalResult::Yes);
    dialogs.answer(ModalResult::No);
    new_project_form->SpeedButton1->click();
    ASSERT_TRUE(new_project_form->isHidden());
    const QByteArray access = readBytes(site + "/.htaccess");
    ASSERT_TRUE(access.contains("AuthName \"" + longest.toLatin1() + "\"\r\n"));

    ApacheServer server(apache, site);
    ASSERT_TRUE(server.start()) << server.diagnostics().toStdString();
    const HttpAnswer refused = getIndex(server.port(), std::nullopt);
    EXPECT_EQ(refused.status, 401);
    EXPECT_EQ(refused.authenticate, "Basic realm=\"" + longest.toLatin1() + '"');
    EXPECT_EQ(getIndex(server.port(), {{"anna", "Sommer24"}}).status, 200);

    // One byte more, as the dialog would not write it: the whole folder fails.
    QByteArray tooLong = access;
    tooLong.replace("AuthName \"", "AuthName \"n");
    writeBytes(site + "/.htaccess", tooLong);
    EXPECT_EQ(getIndex(server.port(), {{"anna", "Sommer24"}}).status, 500);
    server.stop();
    EXPECT_TRUE(server.diagnostics().contains("Line too long"));
}
