#pragma once

#include "FileAccess.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace platform {

// Reads and writes through the administrator's helper (README.md, "The administrator's helper"),
// for files the user may not read or write. The command runs it: pkexec and the helper's path,
// or in tests the helper itself or a stand-in for pkexec. Each call waits for the helper, the
// password prompt included. Failures are the helper's: EHelperFailed (a cancelled prompt, rights
// not granted, a refusal with its reason), EFileChanged where the file is no longer as recorded.
class HelperAccess final : public FileAccess
{
public:
    // Empty: the command helperCommand() names at each call.
    explicit HelperAccess(QStringList command = {});

    // pkexec and the installed helper.
    static QStringList pkexecCommand();

    LoadedFile read(const QString& fileName, qint64 maxSize) override;
    FileStamp read(const QString& fileName, qint64 maxSize, const ReadWholeTaker& take) override;
    FileStamp read(const QString& fileName, qint64 maxSize, const ReadPieceTaker& take,
                   const KnownBytes* known) override;
    FileStamp write(const QString& fileName, ByteSource& bytes,
                    const std::optional<FileStamp>& expected) override;
    // The program's own look, with the helper's digest where the program may not read the bytes.
    FileStamp stamp(const QString& fileName) override;
    bool same(const QString& fileName, const FileStamp& recorded) override;

private:
    QStringList command() const;

    QStringList m_command;
};

// The command that runs the helper for the program's own HelperAccess: pkexecCommand() unless set
// (tests run the helper directly, or a stand-in for pkexec that answers as it would). Empty
// resets it.
QStringList helperCommand();
void setHelperCommand(QStringList command);

// The program's own access, except for the files the user agreed to open or save with the
// administrator's rights: for the rest of the run, a read or write of those that the system
// denies the program goes through the helper without asking again, until a helper run fails. The
// program still does what it may do itself (a file it may read but not write is read by the
// program), and the helper refuses what the user may do anyway.
class PerFileAccess final : public FileAccess
{
public:
    explicit PerFileAccess(FileAccess& helper) : m_helper(helper) {}

    void useHelperFor(const QString& fileName);
    bool usesHelper(const QString& fileName) const;

    LoadedFile read(const QString& fileName, qint64 maxSize) override;
    FileStamp read(const QString& fileName, qint64 maxSize, const ReadWholeTaker& take) override;
    FileStamp read(const QString& fileName, qint64 maxSize, const ReadPieceTaker& take,
                   const KnownBytes* known) override;
    FileStamp write(const QString& fileName, ByteSource& bytes,
                    const std::optional<FileStamp>& expected) override;
    FileStamp stamp(const QString& fileName) override;
    bool same(const QString& fileName, const FileStamp& recorded) override;

private:
    // The helper's call; a run that failed (a cancelled prompt, rights not granted, a refusal)
    // leaves the file to be asked about again.
    template <typename Call>
    auto throughHelper(const QString& fileName, Call call) -> decltype(call());
    // The program's own call first; the helper's where the system denies it that.
    template <typename Own, typename Helped>
    auto ownOrHelped(const QString& fileName, Own own, Helped helper) -> decltype(own());

    FileAccess& m_helper;
    QSet<QString> m_helped; // absolute names
};

// Whether a failure of the program's own read or write is the system's "permission denied",
// where the administrator's rights could help.
bool deniedForLackOfRights(const Exception& failure);

} // namespace platform
