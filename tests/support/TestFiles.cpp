#include "TestFiles.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

QByteArray readBytes(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + fileName.toStdString());
    return file.readAll();
}

void writeBytes(const QString& fileName, QByteArrayView bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes.data(), bytes.size()) != bytes.size())
        throw std::runtime_error("cannot write " + fileName.toStdString());
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

ScratchFolder::ScratchFolder() : m_previous(QDir::currentPath())
{
    if (!m_dir.isValid() || !QDir::setCurrent(m_dir.path()))
        throw std::runtime_error("no scratch folder");
}

ScratchFolder::~ScratchFolder()
{
    QDir::setCurrent(m_previous);
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &m_previous);
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_previous;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_previous);
    std::signal(SIGXFSZ, m_previousHandler);
}

namespace {

// Sets or clears the immutable attribute, as chattr does; errno tells why it failed.
bool setImmutable(const QByteArray& folder, bool on)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    const int error = errno;
    ::close(fd);
    errno = error;
    return done;
}

} // namespace

NoNewFiles::NoNewFiles(const QString& folder) : m_folder(QFile::encodeName(folder))
{
    m_immutable = geteuid() == 0;
    if (m_immutable ? setImmutable(m_folder, true) : ::chmod(m_folder.constData(), 0555) == 0)
        m_held = true;
    else
        m_failure = QStringLiteral("cannot make %1 refuse new files: %2")
                        .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
}

NoNewFiles::~NoNewFiles()
{
    release();
}

void NoNewFiles::release()
{
    if (!m_held)
        return;
    m_held = false;
    if (m_immutable)
        setImmutable(m_folder, false);
    else
        ::chmod(m_folder.constData(), 0755);
}

} // namespace testing_support
