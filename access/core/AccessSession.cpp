/*
 * Load, loadFailed and save work on one m_record, which carries what is known of the file into the
 * save's questions; loaded pieces are trimmed on their way to the caller.
 */
#include "AccessSession.h"

#include "AccessText.h"

namespace htaccess {

void AccessSession::load(const QString& fileName, const platform::ReadPieceTaker& take)
{
    // Kept across pieces: a NUL in one piece also blanks those after it.
    bool cut = false;
    m_record.load(fileName, MemoCapacity, [&](QByteArrayView piece, qint64 done, qint64 size) {
        if (cut) {
            // An empty piece is still passed on, so the caller's byte count keeps advancing past
            // the NUL.
            piece = {};
        } else if (const qsizetype nul = piece.indexOf('\0'); nul >= 0) {
            // Pieces "ab\0c" and "de" reach the caller as "ab" and an empty one.
            piece = piece.first(nul);
            cut = true;
        }
        take(piece, done, size);
    });
}

void AccessSession::loadFailed(const QString& fileName, const QString& why)
{
    m_record.loadFailed(fileName, why);
}

platform::WriteOutcome
AccessSession::save(const QString& fileName, platform::FileAsker& asker,
                    const std::function<std::unique_ptr<platform::ByteSource>()>& text)
{
    return platform::askedWrite(m_record, fileName, asker, {.content = text});
}

platform::WriteOutcome AccessSession::save(const QString& fileName, platform::FileAsker& asker,
                                           const std::function<QByteArray()>& text)
{
    // Captures text by reference, so this lambda must not outlive the call.
    return save(fileName, asker, [&text] { return platform::ownedBytes(text()); });
}

platform::WriteOutcome writeProjectFile(const QString& fileName, QByteArrayView bytes,
                                        platform::FileAsker& asker)
{
    // Nothing loaded: a file there is one the program never showed.
    platform::FileRecord record;
    return platform::askedWrite(record, fileName, asker, {.content = [bytes] {
                                    return platform::ownedBytes(bytes.toByteArray());
                                }});
}

} // namespace htaccess
