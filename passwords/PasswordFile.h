#pragma once

#include "FileRecord.h"

#include <QString>

namespace passwords {

class PasswordList;

// The password file behind the list: the line-list load, and what is known of the file between
// it and the writes (platform::FileRecord), which the session's commands make through it.
class PasswordFile
{
public:
    // Replaces the list by the file's lines. On failure the list is left as it was and the
    // file layer's exception propagates; an existing file that failed to load is not written
    // until a load of it succeeds.
    void load(const QString& fileName, PasswordList& list);
    // The same from the file as a look read it (FileRecord::load with a status).
    void load(const QString& fileName, PasswordList& list,
              const platform::FileRecord::Status& seen);

    // For a write that asks first (platform::askedWrite).
    platform::FileRecord& record() { return m_record; }
    const platform::FileRecord& record() const { return m_record; }

private:
    void take(const QString& fileName, PasswordList& list, QByteArray bytes);

    platform::FileRecord m_record;
};

} // namespace passwords
