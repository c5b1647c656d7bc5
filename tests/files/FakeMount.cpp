/*
 * Runs a FUSE server as a child process and steers it through a control file. The constructor
 * checks for root and /dev/fuse, empties the control file, spawns the server and polls until the
 * mount point reports FUSE; a check that fails leaves its reason in m_failure. After that, set()
 * rewrites the control file and bytesRead() reads the count kept beside it. The destructor
 * unmounts first and then ends the child.
 */
#include "FakeMount.h"

#include "TestFiles.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testing_support {

namespace {

constexpr unsigned long FuseMagic = 0x65735546;

} // namespace

bool isFuse(const QString& folder)
{
    struct statfs fs{};
    return ::statfs(QFile::encodeName(folder).constData(), &fs) == 0 &&
           static_cast<unsigned long>(fs.f_type) == FuseMagic;
}

FakeMount::FakeMount(const QString& backing, const QString& mounted, const QString& control)
    : m_mounted(QFile::encodeName(mounted)), m_control(control)
{
#ifndef PFW_FAKE_MOUNT
    Q_UNUSED(backing);
    m_failure = QStringLiteral("libfuse3-dev was missing when the tests were built");
#else
    using namespace std::chrono_literals;
    if (::geteuid() != 0) {
        m_failure = QStringLiteral("mounting a FUSE file system needs root here");
        return;
    }
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        m_failure = QStringLiteral("no /dev/fuse to mount with: %1").arg(std::strerror(errno));
        return;
    }
    set({});
    const QByteArray program = PFW_FAKE_MOUNT;
    const QByteArray backingPath = QFile::encodeName(backing);
    const QByteArray controlPath = QFile::encodeName(control);
    // "-f" keeps the server in the foreground, so the spawned pid stays the server's own and can
    // be waited for and signalled.
    const char* arguments[] = {program.constData(),
                               backingPath.constData(),
                               controlPath.constData(),
                               m_mounted.constData(),
                               "-f",
                               "-s",
                               nullptr};
    if (::posix_spawn(&m_daemon, program.constData(), nullptr, nullptr,
                      const_cast<char* const*>(arguments), environ) != 0) {
        m_failure = QStringLiteral("the file system would not start");
        m_daemon = -1;
        return;
    }
    // At most 500 rounds of 10 ms, so about 5 seconds.
    for (int wait = 0; wait < 500 && !isFuse(mounted); ++wait) {
        int status = 0;
        // With WNOHANG the pid comes back only once the child has ended. That also reaps it, so
        // m_daemon is reset to keep the destructor from signalling a stale pid.
        if (::waitpid(m_daemon, &status, WNOHANG) == m_daemon) {
            m_daemon = -1;
            m_failure = QStringLiteral("the file system could not mount (fuse3 missing?)");
            return;
        }
        std::this_thread::sleep_for(10ms);
    }
    if (!isFuse(mounted))
        m_failure = QStringLiteral("the file system did not mount in time");
#endif
}

FakeMount::~FakeMount()
{
    detach();
    if (m_daemon > 0) {
        ::kill(m_daemon, SIGTERM);
        ::waitpid(m_daemon, nullptr, 0);
    }
}

void FakeMount::set(std::initializer_list<const char*> lines)
{
    // Without this, bytesRead() would return the previous count until the server writes a new one.
    QFile::remove(m_control + ".reads");
    QByteArray text;
    for (const char* line : lines)
        text += QByteArray(line) + '\n';
    writeBytes(m_control, text);
}

qint64 FakeMount::bytesRead() const
{
    QFile counted(m_control + ".reads");
    return counted.open(QIODevice::ReadOnly) ? counted.readAll().trimmed().toLongLong() : 0;
}

void FakeMount::killServer()
{
    ::kill(m_daemon, SIGKILL);
    ::waitpid(m_daemon, nullptr, 0);
    m_daemon = -1;
}

void FakeMount::detach()
{
    // The flag keeps the destructor from unmounting a second time after an explicit detach().
    if (!m_detached)
        ::umount2(m_mounted.constData(), MNT_DETACH);
    m_detached = true;
}

} // namespace testing_support
