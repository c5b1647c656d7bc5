/*
 * Shows a local folder through a real sshfs mount, served by a private sshd on the loopback
 * address. The constructor works in a fixed order, as each step needs the one before: machine
 * checks, keys, configuration, sshd, then sshfs. It returns at the first step that fails, with the
 * reason in m_unavailable for the machine checks and in m_failure for the rest. Both servers go
 * through spawn(), and waitFor() polls a readiness test while watching the child. The destructor
 * undoes whatever was reached.
 */
#include "Sshfs.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <chrono>
#include <csignal>
#include <functional>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testing_support {

namespace {

using namespace std::chrono_literals;

QByteArray path(const QString& fileName)
{
    return QFile::encodeName(fileName);
}

bool mountedFuse(const QString& folder)
{
    constexpr unsigned long FuseMagic = 0x65735546;
    struct statfs fs{};
    return ::statfs(path(folder).constData(), &fs) == 0 &&
           static_cast<unsigned long>(fs.f_type) == FuseMagic;
}

pid_t spawn(const QStringList& arguments)
{
    // Owns the text that the pointers below refer to, so it has to outlive the posix_spawnp call.
    std::vector<QByteArray> bytes;
    for (const QString& argument : arguments)
        bytes.push_back(QFile::encodeName(argument));
    std::vector<char*> pointers;
    for (QByteArray& argument : bytes)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    pid_t child = -1;
    // posix_spawnp searches PATH, so callers may pass a bare name such as "sshfs". The first
    // argument is both the program and its argv[0].
    if (::posix_spawnp(&child, pointers.front(), nullptr, nullptr, pointers.data(), environ) != 0)
        return -1;
    return child;
}

bool runs(const QStringList& arguments)
{
    const pid_t child = spawn(arguments);
    int status = 0;
    // The test for child > 0 has to come first: after a failed spawn, waitpid(-1) would wait for
    // any child and could reap one that belongs to someone else.
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

quint16 freePort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    quint16 port = 0;
    // The port in the address is still 0, which makes the kernel pick a free one; getsockname then
    // reads back which. If either call fails the result is 0.
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(probe);
    return port;
}

bool answers(quint16 port)
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool connected =
        ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    return connected;
}

// Waits until ready() holds, for as long as the child runs: a machine under load may take its
// time, and a child that ended will not get there. The deadline only bounds a child that hangs.
bool waitFor(pid_t child, const std::function<bool()>& ready)
{
    const QDeadlineTimer deadline(std::chrono::seconds(45));
    while (!ready()) {
        int status = 0;
        // WNOHANG gives 0 while the child runs. ready() is asked once more because it may have
        // come true between the last poll and the child's end or the deadline.
        if (child <= 0 || ::waitpid(child, &status, WNOHANG) == child || deadline.hasExpired())
            return ready();
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

QString logOf(const QString& fileName)
{
    QFile log(fileName);
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()).trimmed() : QString();
}

} // namespace

Sshfs::Sshfs(const QString& work, const QString& backing, const QString& mounted)
    : m_mounted(path(mounted))
{
    if (::geteuid() != 0 || ::access("/dev/fuse", R_OK | W_OK) != 0) {
        m_unavailable = QStringLiteral("mounting needs root and /dev/fuse");
        return;
    }
    if (!QFile::exists("/usr/sbin/sshd") ||
        !runs({"sh", "-c", "command -v sshfs ssh-keygen >/dev/null"})) {
        m_unavailable = QStringLiteral("sshfs or openssh-server is not installed");
        return;
    }
    // sshd insists on its privilege separation folder.
    if (!QFile::exists("/run/sshd") && QDir().mkpath("/run/sshd"))
        m_madeRunFolder = true;
    const QString key = work + "/user";
    // The public half of the user key becomes the only authorized key. QFile::copy does not
    // overwrite, so `work` must not already hold an authorized_keys file.
    if (!runs({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", work + "/host"}) ||
        !runs({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", key}) ||
        !QFile::copy(key + ".pub", work + "/authorized_keys")) {
        m_failure = QStringLiteral("no keys for sshd");
        return;
    }
    const quint16 port = freePort();
    QFile config(work + "/sshd_config");
    // %2 is filled in at both places: with `work` as /tmp/w the host key is /tmp/w/host and the
    // key list /tmp/w/authorized_keys. StrictModes no keeps sshd from refusing the key list over
    // the ownership or mode of the folders above it.
    if (!config.open(QIODevice::WriteOnly) ||
        !config.write(
            QStringLiteral("Port %1\nListenAddress 127.0.0.1\nHostKey %2/host\n"
                           "AuthorizedKeysFile %2/authorized_keys\nStrictModes no\n"
                           "PermitRootLogin prohibit-password\nPasswordAuthentication no\n"
                           "KbdInteractiveAuthentication no\nUsePAM no\nPidFile none\n"
                           "Subsystem sftp internal-sftp\n")
                .arg(port)
                .arg(work)
                .toUtf8())) {
        m_failure = QStringLiteral("no configuration for sshd");
        return;
    }
    // Flushes the buffered text, so that sshd finds the whole configuration when it starts.
    config.close();
    const QString sshdLog = work + "/sshd.log";
    // -D keeps sshd from detaching, so m_sshd stays the pid of the listening process; -E sends its
    // messages to the log quoted on failure.
    m_sshd = spawn({"/usr/sbin/sshd", "-D", "-E", sshdLog, "-f", work + "/sshd_config"});
    if (!waitFor(m_sshd, [port] { return answers(port); })) {
        m_failure =
            QStringLiteral("sshd does not answer on port %1: %2").arg(port).arg(logOf(sshdLog));
        return;
    }
    // -f keeps sshfs in the foreground for the same reason. BatchMode makes ssh fail instead of
    // prompting, and the host key, newly made for this object, is neither checked nor remembered.
    m_sshfs = spawn({"sshfs", "-f", "-p", QString::number(port), "-o",
                     "IdentityFile=" + key +
                         ",StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,BatchMode=yes,"
                         "LogLevel=ERROR",
                     "root@127.0.0.1:" + backing, mounted});
    if (!waitFor(m_sshfs, [&mounted] { return mountedFuse(mounted); }))
        m_failure = QStringLiteral("sshfs did not mount: %1").arg(logOf(sshdLog));
}

Sshfs::~Sshfs()
{
    ::umount2(m_mounted.constData(), MNT_DETACH);
    // The client ends before its server. A child that was never started is still -1 and is
    // skipped.
    for (const pid_t child : {m_sshfs, m_sshd}) {
        if (child > 0) {
            ::kill(child, SIGTERM);
            ::waitpid(child, nullptr, 0);
        }
    }
    // Only a folder this object made is removed, and rmdir leaves it alone if it is not empty.
    if (m_madeRunFolder)
        QDir().rmdir("/run/sshd");
}

} // namespace testing_support
