/*
 * Runs a private Apache for a test and sends it single requests. start() picks a port, writes the
 * configuration into the temporary folder, launches the binary and polls the port until it
 * connects or the process ends. Each failing step leaves its reason in a member that diagnostics()
 * later joins with the process output and the error log. getIndex() stands apart from the class:
 * it needs just a port and speaks HTTP over a plain socket.
 */
#include "ApacheServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <csignal>
#include <initializer_list>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

namespace {

// Debian's apache2 keeps its loadable modules here.
const QString ModuleDir = QStringLiteral("/usr/lib/apache2/modules");

// A port that nothing listens on right now: the system hands one out for port 0.
quint16 freeLoopbackPort()
{
    // The probe gives the port back when it goes out of scope, so Apache can bind it afterwards;
    // nothing reserves it in between.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// A completed TCP connection is enough, no request is sent.
bool answers(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(200);
}

// A temporary folder is its owner's alone, but nobody must reach the served one: those on its way
// that are temporary get the search bit for others; nothing outside the temporary folder changes.
void letOthersPass(const QString& folder)
{
    // Both paths are canonical, since a symbolic link in either would defeat the prefix test. The
    // added slash keeps out the temporary folder itself and siblings: with /tmp, the folder
    // /tmp/a/site leads to /tmp/a/site, then /tmp/a, then stops.
    const QString temp = QDir(QDir::tempPath()).canonicalPath();
    for (QString dir = QDir(folder).canonicalPath(); dir.startsWith(temp + '/');
         dir = QFileInfo(dir).path()) {
        const QByteArray path = QFile::encodeName(dir);
        struct stat st{};
        // The mask drops the file type bits from st_mode. A folder of mode 0700 becomes 0711:
        // others can pass through it but not list it.
        if (::stat(path.constData(), &st) == 0)
            ::chmod(path.constData(), (st.st_mode & 07777) | S_IXGRP | S_IXOTH);
    }
}

QString quoted(const QString& path)
{
    return '"' + path + '"';
}

} // namespace

QString ApacheServer::findBinary()
{
    // The binary lives in sbin, which a user's PATH often leaves out.
    QString binary = QStandardPaths::findExecutable(QStringLiteral("apache2"));
    if (binary.isEmpty())
        binary = QStandardPaths::findExecutable(QStringLiteral("apache2"),
                                                {QStringLiteral("/usr/sbin")});
    return binary;
}

ApacheServer::ApacheServer(QString binary, QString documentRoot)
    : m_binary(std::move(binary)), m_documentRoot(std::move(documentRoot))
{}

ApacheServer::~ApacheServer()
{
    // Runs before the members are destroyed, so the server has been stopped by the time its
    // temporary folder is removed.
    stop();
}

QString ApacheServer::configuration() const
{
    // Uses m_port, so start() has to choose the port before it asks for this text.
    QStringList lines{
        "ServerRoot " + quoted(m_dir.path()),
        "DefaultRuntimeDir " + quoted(m_dir.path()),
        "PidFile " + quoted(m_dir.filePath("httpd.pid")),
        "ErrorLog " + quoted(m_dir.filePath("error.log")),
        "ServerName 127.0.0.1",
        QStringLiteral("Listen 127.0.0.1:%1").arg(m_port),
        "Timeout 10",
        "StartServers 1",
        "MinSpareServers 1",
        "MaxSpareServers 2",
        "MaxRequestWorkers 4",
    };
    // Both %1 take the same name: auth_basic gives "LoadModule auth_basic_module
    // /usr/lib/apache2/modules/mod_auth_basic.so".
    for (const char* module :
         {"mpm_prefork", "authn_core", "authn_file", "authz_core", "authz_user", "auth_basic"}) {
        lines << QStringLiteral("LoadModule %1_module %2/mod_%1.so")
                     .arg(QLatin1String(module), ModuleDir);
    }
    // Apache refuses to serve as root: its workers then run as nobody.
    if (::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        if (nobody) {
            lines << QStringLiteral("User #%1").arg(nobody->pw_uid)
                  << QStringLiteral("Group #%1").arg(nobody->pw_gid);
        }
    }
    // AllowOverride AuthConfig makes Apache honour the authentication directives of an .htaccess
    // in the served folder. Apache reads that file on each request, so a test may rewrite it while
    // the server runs.
    lines << "DocumentRoot " + quoted(m_documentRoot)
          << "<Directory " + quoted(m_documentRoot) + ">" << "    AllowOverride AuthConfig"
          << "</Directory>";
    return lines.join('\n') + '\n';
}

bool ApacheServer::start(int timeoutMs)
{
    if (!m_dir.isValid()) {
        m_failure = QStringLiteral("no temporary folder for the server");
        return false;
    }
    if (!QFile::exists(ModuleDir + "/mod_auth_basic.so")) {
        m_failure = "no Apache modules in " + ModuleDir;
        return false;
    }
    m_port = freeLoopbackPort();
    if (m_port == 0) {
        m_failure = QStringLiteral("no free port on 127.0.0.1");
        return false;
    }
    if (::geteuid() == 0) {
        if (!::getpwnam("nobody")) {
            m_failure = QStringLiteral("running as root, but there is no user nobody to serve as");
            return false;
        }
        // Only needed as root: otherwise the workers keep the user who started the test.
        letOthersPass(m_documentRoot);
    }

    const QString config = m_dir.filePath("httpd.conf");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write(configuration().toUtf8()) < 0) {
        m_failure = "cannot write " + config;
        return false;
    }
    // Closing flushes the buffered text, which has to be on disk before Apache opens the file.
    file.close();

    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // A group of its own, so that a last SIGKILL reaches its workers too.
    m_process.setChildProcessModifier([] { ::setpgid(0, 0); });
    // With -DFOREGROUND the server does not detach, so m_process stays the server itself and its
    // state and process id can be relied on below.
    m_process.start(m_binary, {"-DFOREGROUND", "-f", config});
    if (!m_process.waitForStarted(5000)) {
        m_failure = "cannot start " + m_binary + ": " + m_process.errorString();
        return false;
    }
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // Without an event loop, QProcess notices an exit only inside a wait call; the zero
        // timeout checks without blocking.
        if (m_process.state() != QProcess::Running || m_process.waitForFinished(0)) {
            m_failure = QStringLiteral("the server ended at start");
            return false;
        }
        if (answers(m_port))
            return true;
        QThread::msleep(50);
    }
    m_failure = QStringLiteral("the server did not answer within %1 ms").arg(timeoutMs);
    return false;
}

void ApacheServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Read before the wait, because processId() is 0 once the process has finished.
    const qint64 pid = m_process.processId();
    if (pid > 0)
        ::kill(pid_t(pid), SIGTERM);
    if (!m_process.waitForFinished(5000)) {
        // A negative id addresses the whole process group, whose id equals the child's since
        // setpgid(0, 0).
        if (pid > 0)
            ::kill(-pid_t(pid), SIGKILL);
        m_process.waitForFinished(2000);
    }
}

QString ApacheServer::diagnostics()
{
    QString text = m_failure;
    // Only what the process already said: reading more would wait.
    const QByteArray output = m_process.readAll();
    if (!output.isEmpty())
        text += "\napache2 said:\n" + QString::fromLocal8Bit(output);
    QFile log(m_dir.filePath("error.log"));
    if (log.open(QIODevice::ReadOnly))
        text += "\nerror.log:\n" + QString::fromLocal8Bit(log.readAll());
    return text;
}

HttpAnswer getIndex(quint16 port,
                    const std::optional<std::pair<QByteArray, QByteArray>>& credentials)
{
    QByteArray request = "GET /index.html HTTP/1.0\r\nHost: 127.0.0.1\r\n";
    if (credentials) {
        request += "Authorization: Basic " +
                   (credentials->first + ':' + credentials->second).toBase64() + "\r\n";
    }
    request += "\r\n";

    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(2000))
        return {};
    socket.write(request);
    QByteArray response;
    // HTTP/1.0: the server closes the connection after the answer.
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired() && socket.state() == QAbstractSocket::ConnectedState) {
        if (socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            response += socket.readAll();
    }
    // Picks up what is still buffered when the server's close ended the loop.
    response += socket.readAll();

    HttpAnswer answer;
    // Without a blank line indexOf() gives -1 and left() keeps everything. split() returns at
    // least one element, so constFirst() is valid even for an empty response.
    const QList<QByteArray> head = response.left(response.indexOf("\r\n\r\n")).split('\n');
    // "HTTP/1.1 401 Unauthorized"
    const QList<QByteArray> statusLine = head.constFirst().trimmed().split(' ');
    if (statusLine.size() < 2 || !statusLine[0].startsWith("HTTP/"))
        return {};
    bool ok = false;
    answer.status = statusLine[1].toInt(&ok);
    if (!ok)
        return {};
    for (const QByteArray& line : head) {
        // Only the first colon separates name and value, so a realm containing "C:\Daten" stays
        // whole.
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.first(colon).trimmed().toLower() == "www-authenticate")
            answer.authenticate = line.sliced(colon + 1).trimmed();
    }
    return answer;
}

} // namespace testing_support
