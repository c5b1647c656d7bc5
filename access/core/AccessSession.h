#pragma once

#include "AskedWrite.h"
#include "FileRecord.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace htaccess {

// The access file behind the editor: its load and its save, which asks first where the file is
// not as loaded. The file's name is the caller's, given with each command.
class AccessSession
{
public:
    // The file's bytes (at most MemoCapacity), handed over in pieces as they are read: the part of
    // each that the memo shows (none after the file's first NUL, as memoPartOfFile()), with the
    // count of the file's bytes read so far and its size. Throws the file layer's exception when
    // it cannot.
    void load(const QString& fileName, const platform::ReadPieceTaker& take);
    // The bytes a load returned could not be taken in: the file counts as not loaded.
    void loadFailed(const QString& fileName, const QString& why);
    // What is known of the file: why its load failed, among others.
    const platform::FileRecord& record() const { return m_record; }
    // Whom the file's reads and writes go through (FileRecord::setAccess).
    void setAccess(platform::FileAccess& access) { m_record.setAccess(access); }

    // Writes the bytes `text` gives, after the questions; a change outside is replaced on yes.
    platform::WriteOutcome save(const QString& fileName, platform::FileAsker& asker,
                                const std::function<std::unique_ptr<platform::ByteSource>()>& text);
    platform::WriteOutcome save(const QString& fileName, platform::FileAsker& asker,
                                const std::function<QByteArray()>& text);

private:
    platform::FileRecord m_record;
};

// One of the new project's files: written where the name is free, or after a yes where a file (or
// a link) stands there. The yes is for the file as it was while the question was open.
platform::WriteOutcome writeProjectFile(const QString& fileName, QByteArrayView bytes,
                                        platform::FileAsker& asker);

} // namespace htaccess
