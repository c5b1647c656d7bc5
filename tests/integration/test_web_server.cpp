// What the window writes, read by the real web server: Apache httpd serves the project folder with
// the project's own .htaccess and .htpasswd, and apache2-utils' htpasswd checks each entry.

#include "AnsiCodec.h"
#include "ApacheServer.h"
#include "MainWindowFixture.h"

#include <optional>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

using namespace testing_support;

namespace {

using Credentials = std::optional<std::pair<QByteArray, QByteArray>>;

// htpasswd's exit codes.
constexpr int Verified = 0;
constexpr int Mismatch = 3;
constexpr int NoSuchUser = 6;
constexpr int EmptyHash = 7;

// Users as typed into the window; the umlaut is stored as its Windows-1252 byte.
const struct
{
    QString name;
    QString password;
} Users[] = {
    {"anna", "Sommer24"},
    {"bernd", "Geheimnis2024"},
    {"jürgen", "Tanne"},
    {"leer", ""},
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
    {"umlaut as Windows-1252", {{"j\xfcrgen", "Tanne"}}, 200, Verified},
    {"umlaut as UTF-8", {{"j\xc3\xbcrgen", "Tanne"}}, 401, NoSuchUser},
    {"empty password, sent empty", {{"leer", ""}}, 401, EmptyHash},
    {"empty password, sent another", {{"leer", "leer"}}, 401, EmptyHash},
};

class WebServer : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        site = QFileInfo(folder->path()).canonicalFilePath();
        ASSERT_FALSE(site.isEmpty());
        createProject(site + '/');
        ASSERT_FALSE(HasFatalFailure());
        for (const auto& user : Users)
            addUser(user.name, user.password);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(errors(), QStringList());
        QList<QByteArray> names;
        for (const QByteArray& line : readBytes(folder->file(".htpasswd")).split('\n'))
            names << line.left(line.indexOf(':'));
        ASSERT_EQ(names, (QList<QByteArray>{"anna", "bernd", "j\xfcrgen", "leer", ""}));
        // The page behind the shield.
        writeBytes(folder->file("index.html"), "<p>Willkommen</p>\n");
    }

    // The project laid down with the four lines the new-project dialog writes, its empty password
    // file opened in the window.
    void createProject(const QString& serverPath)
    {
        writeBytes(folder->file(".htaccess"),
                   platform::ansi::fromUnicode("AuthType Basic\r\nAuthName \"Mitglieder\"\r\n"
                                               "AuthUserFile " +
                                               serverPath + ".htpasswd\r\nrequire valid-user\r\n"));
        writeBytes(folder->file(".htpasswd"), "");
        openPasswordFile(".htpasswd");
    }

    // "&Neuer Benutzer", the two fields typed one key per character, "Übernehmen".
    void addUser(const QString& name, const QString& password)
    {
        window().neu->click();
        for (const auto& [field, text] :
             {std::pair{window().benutzer, name}, std::pair{window().passwort, password}}) {
            field->clear();
            for (QChar c : text)
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
            ASSERT_EQ(field->text(), text);
        }
        window().ok_button->click();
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
        // The realm the browser shows is the area's name.
        EXPECT_EQ(answer.authenticate, login.status == 401 ? "Basic realm=\"Mitglieder\"" : "");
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
        EXPECT_EQ(htpasswdVerify(htpasswd, folder->file(".htpasswd"), login.credentials->first,
                                 login.credentials->second),
                  login.htpasswdExit);
    }
}
