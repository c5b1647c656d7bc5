/*
 * Load and save share one m_record, so a save is judged against what the last load or loadFailed
 * left there; a new project's file gets a fresh record instead.
 */
#include "AccessSession.h"

#include "AccessText.h"

namespace pfw::access {

QByteArray AccessSession::load(const QString& fileName)
{
    return m_record.load(fileName, MemoCapacity);
}

void AccessSession::loadFailed(const QString& fileName, const QString& why)
{
    m_record.loadFailed(fileName, why);
}

platform::WriteOutcome AccessSession::save(const QString& fileName, platform::FileAsker& asker,
                                           const std::function<QByteArray()>& text)
{
    return platform::askedWrite(m_record, fileName, asker, {.bytes = text});
}

platform::WriteOutcome writeProjectFile(const QString& fileName, QByteArrayView bytes,
                                        platform::FileAsker& asker)
{
    // Nothing loaded: a file there is one the program never showed.
    platform::FileRecord record;
    // The lambda holds a view, not a copy: the caller's bytes must stay alive until it has run.
    return platform::askedWrite(record, fileName, asker,
                                {.bytes = [bytes] { return bytes.toByteArray(); }});
}

} // namespace pfw::access
