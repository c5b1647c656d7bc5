#include "PasswordFile.h"

#include "Exceptions.h"
#include "PasswordList.h"

#include <QByteArray>

#include <algorithm>
#include <new>
#include <utility>

namespace passwords {

void PasswordFile::load(const QString& fileName, PasswordList& list)
{
    // Most reloads bring back the list's own text (our last write): compared piece by piece as
    // it is read, the file is never whole in memory beside the list. Only from the first piece
    // that differs on are its bytes kept, after the part of the list's text it began with. Where
    // the file is still the one recorded and holds exactly that text, its digest is the record's.
    const QByteArray own = list.text();
    if (own.isEmpty()) {
        // The file's digest is made while the list sorts its lines; a failure of the list
        // counts as a failed load there.
        m_record.load(fileName, -1, [&](QByteArray bytes) { list.setText(std::move(bytes)); });
        return;
    }
    QByteArray bytes;
    qint64 matched = 0;
    bool differs = false;
    const auto compared = [&](QByteArrayView piece, qint64, qint64 size) {
        try {
            if (!differs) {
                if (QByteArrayView(own).sliced(qsizetype(matched)).startsWith(piece)) {
                    matched += piece.size();
                    return;
                }
                differs = true;
                bytes.reserve(qsizetype(std::max(size, matched + piece.size())));
                bytes.append(QByteArrayView(own).first(qsizetype(matched)));
            }
            bytes.append(piece);
        } catch (const std::bad_alloc&) {
            throw platform::EOutOfMemory();
        }
    };
    m_record.load(fileName, -1, compared, own);
    if (!differs)
        bytes = matched == own.size() ? own : own.first(qsizetype(matched));
    take(fileName, list, std::move(bytes));
}

void PasswordFile::load(const QString& fileName, PasswordList& list,
                        const platform::FileRecord::Status& seen)
{
    take(fileName, list, m_record.load(fileName, seen));
}

void PasswordFile::take(const QString& fileName, PasswordList& list, QByteArray bytes)
{
    try {
        list.setText(std::move(bytes));
    } catch (const platform::Exception& failure) {
        m_record.loadFailed(fileName, failure.message());
        throw;
    } catch (const std::bad_alloc&) {
        m_record.loadFailed(fileName, platform::EOutOfMemory().message());
        throw;
    }
}

} // namespace passwords
