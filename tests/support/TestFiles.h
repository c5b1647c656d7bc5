#pragma once

#include "TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace testing_support {

QByteArray readBytes(const QString& fileName);
void writeBytes(const QString& fileName, QByteArrayView bytes);
// The names in a folder, hidden ones included, so that a leftover temporary file shows.
QStringList entries(const QString& folder);

// A fresh folder that is also the process's current directory while the object lives.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();

    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// Files may grow to at most `bytes` while the object lives: a disk that fills part-way. The
// signal that would end the process is ignored, so the write just fails.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

// The folder admits no new file while the object lives; the files in it stay writable. Root
// creates files whatever a folder's mode says, so for root the folder is made immutable instead.
class NoNewFiles
{
public:
    explicit NoNewFiles(const QString& folder);
    ~NoNewFiles();
    NoNewFiles(const NoNewFiles&) = delete;
    NoNewFiles& operator=(const NoNewFiles&) = delete;

    // Empty when the folder refuses new files; otherwise why it could not be made to.
    const QString& failure() const { return m_failure; }
    void release();

private:
    QByteArray m_folder;
    QString m_failure;
    bool m_immutable = false;
    bool m_held = false;
};

} // namespace testing_support
