#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <optional>
#include <utility>

namespace testing_support {

// Apache httpd in the foreground with a configuration of its own, in a temporary folder of its
// own, serving one folder on 127.0.0.1 and a free port; nothing of the system's configuration or
// service is used. The destructor stops it, also when a test fails half-way.
class ApacheServer
{
public:
    // The apache2 binary, or empty when it is not installed.
    static QString findBinary();

    ApacheServer(QString binary, QString documentRoot);
    ~ApacheServer();
    ApacheServer(const ApacheServer&) = delete;
    ApacheServer& operator=(const ApacheServer&) = delete;

    // Starts the server and waits, at most timeoutMs, until its port takes connections. On false,
    // diagnostics() says why.
    bool start(int timeoutMs = 10000);
    // SIGTERM to the server, SIGKILL to its process group after a bounded wait.
    void stop();

    quint16 port() const { return m_port; }
    // What the server said on its own output and in its error log.
    QString diagnostics();

private:
    QString configuration() const;

    QString m_binary;
    QString m_documentRoot;
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_failure;
    quint16 m_port = 0;
};

struct HttpAnswer
{
    int status = -1;         // -1: no answer in time
    QByteArray authenticate; // the WWW-Authenticate header's value
};

// "GET /index.html" over HTTP/1.0, with a Basic Authorization header built from the raw bytes of
// user and password when there are credentials.
HttpAnswer getIndex(quint16 port,
                    const std::optional<std::pair<QByteArray, QByteArray>>& credentials);

} // namespace testing_support
