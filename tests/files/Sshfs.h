#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace testing_support {

// sshfs at its default options against an sshd of its own on 127.0.0.1 and a free port, showing
// `backing` at `mounted`; its keys and configuration go into `work`. Unmounted when the object
// goes. The tests and the benchmarks share it.
class Sshfs
{
public:
    Sshfs(const QString& work, const QString& backing, const QString& mounted);
    ~Sshfs();
    Sshfs(const Sshfs&) = delete;
    Sshfs& operator=(const Sshfs&) = delete;

    // Why this machine cannot run it (no root, no /dev/fuse, sshfs or sshd not installed); empty
    // where it can.
    const QString& unavailable() const { return m_unavailable; }
    // Where it could run, why it did not mount: a fault of the set-up, not of the machine. Empty
    // when it is mounted.
    const QString& failure() const { return m_failure; }

private:
    QByteArray m_mounted;
    QString m_unavailable;
    QString m_failure;
    pid_t m_sshd = -1;
    pid_t m_sshfs = -1;
    bool m_madeRunFolder = false;
};

} // namespace testing_support
