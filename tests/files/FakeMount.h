#pragma once

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <sys/types.h>

namespace testing_support {

// Whether the folder is the top of or inside a FUSE mount.
bool isFuse(const QString& folder);

// The tests' FUSE file system (fake_mount.cpp) over `mounted`, showing `backing`, steered through
// a control file whose lines it reads before every call. Unmounted when the object goes.
class FakeMount
{
public:
    FakeMount(const QString& backing, const QString& mounted, const QString& control);
    ~FakeMount();
    FakeMount(const FakeMount&) = delete;
    FakeMount& operator=(const FakeMount&) = delete;

    // Empty when it is mounted; otherwise why not.
    const QString& failure() const { return m_failure; }

    // The control file's lines: "stale", "no-attr", "fail-write .htpasswd", ...
    void set(std::initializer_list<const char*> lines);
    // The bytes read through the mount since set() last turned "count-reads" on.
    qint64 bytesRead() const;
    // The server's end of the connection dies; the mount stays and answers ENOTCONN.
    void killServer();
    // Unmounted lazily, as `fusermount3 -u -z` does: the mount point is an empty folder again.
    void detach();

private:
    QByteArray m_mounted;
    QString m_control;
    QString m_failure;
    pid_t m_daemon = -1;
    bool m_detached = false;
};

} // namespace testing_support
