#include "PasswordList.h"

#include "LineList.h"
#include "StillWorking.h"
#include "TextCodec.h"

#include <QCoreApplication>
#include <QSize>

#include <algorithm>
#include <cstring>
#include <ranges>
#include <utility>
#include <vector>

namespace passwords {

PasswordList::PasswordList(QObject* parent) : QAbstractListModel(parent) {}

void PasswordList::setWorkers(const platform::Workers& workers)
{
    m_workers = workers;
}

QByteArray PasswordList::line(int index) const
{
    return view(m_lines.at(std::size_t(index))).toByteArray();
}

const LineCollator& PasswordList::collator()
{
    if (!m_collator)
        m_collator.emplace();
    return *m_collator;
}

int PasswordList::add(QByteArrayView line)
{
    const LineCollator& order = collator();
    const auto place = std::upper_bound(m_lines.begin(), m_lines.end(), line,
                                        [&](QByteArrayView value, const Span& span) {
                                            return order.compare(value, view(span)) < 0;
                                        });
    const auto row = std::size_t(place - m_lines.begin());
    const qsizetype offset = row < m_lines.size() ? m_lines[row].offset() : m_bytes.size();
    const bool breakFree = !line.contains('\r') && !line.contains('\n') && !line.contains('\0');
    // Whatever can fail comes first, so that a failure leaves the list as it was. The index grows
    // by a little at a time: a reload keeps it, and each add would otherwise copy all of it.
    if (m_lines.size() == m_lines.capacity())
        m_lines.reserve(m_lines.size() + std::max<std::size_t>(64, m_lines.size() / 32));
    QByteArray entry;
    entry.reserve(line.size() + 2);
    entry.append(line).append("\r\n");
    // An insert that must grow the buffer copies it into a new one, holding both for a moment;
    // grown first by reserve(), it is reallocated, which moves a large block's pages rather than
    // copying them. A little room at a time, as for the index.
    if (m_bytes.size() + entry.size() > m_bytes.capacity())
        m_bytes.reserve(m_bytes.size() + std::max(entry.size(), m_bytes.size() / 32));
    m_bytes.insert(offset, entry);
    shiftFrom(row, entry.size());
    beginInsertRows({}, int(row), int(row));
    m_lines.insert(m_lines.begin() + qsizetype(row), Span{offset, line.size()});
    m_breakFree = m_breakFree && breakFree;
    endInsertRows();
    return int(row);
}

void PasswordList::removeAt(int index)
{
    const Span span = m_lines.at(std::size_t(index));
    // A buffer shared with a text() still in use is copied here, before anything changes.
    m_bytes.data();
    beginRemoveRows({}, index, index);
    m_bytes.remove(span.offset(), span.size() + 2);
    m_lines.erase(m_lines.begin() + index);
    shiftFrom(std::size_t(index), -(span.size() + 2));
    endRemoveRows();
}

void PasswordList::shiftFrom(std::size_t from, qsizetype distance)
{
    for (std::size_t i = from; i < m_lines.size(); ++i)
        m_lines[i].setOffset(m_lines[i].offset() + distance);
}

void PasswordList::clear()
{
    beginResetModel();
    m_lines = std::vector<Span>();
    m_bytes.clear();
    m_breakFree = true;
    endResetModel();
}

bool PasswordList::isOwnText(QByteArrayView text) const
{
    return m_breakFree && text == QByteArrayView(m_bytes);
}

void PasswordList::setText(QByteArray text)
{
    if (isOwnText(text)) {
        // The same lines in the same order: the list stays as it is, and the file's bytes go.
        text = QByteArray();
        emit reloadedAsTheyAre();
        return;
    }
    // Built aside and swapped in, so that a failure (memory) leaves the list as it was; one reset
    // for the whole load, so the view draws once, when it is done. Reserved with a little room,
    // so the first adds do not move the index.
    std::vector<Span> lines = findLines(text, m_workers, 64);
    platform::stillWorking();
    sortLines(collator(), text, lines, m_workers);
    platform::stillWorking();
    // The lines are laid out in their new order once, while the text is still warm: a save
    // then writes the buffer as it is, and the file's bytes are freed now.
    QByteArray joined = layOut(text, lines, m_workers);
    beginResetModel();
    m_lines = std::move(lines);
    m_bytes = std::move(joined);
    m_breakFree = true;
    endResetModel();
}

QByteArray PasswordList::text() const
{
    return m_bytes;
}

bool PasswordList::isUsersLine(int index, QByteArrayView name) const
{
    // The first ':' ends the name, so a name that holds one is nobody's.
    const QByteArrayView line = view(m_lines[std::size_t(index)]);
    return line.size() > name.size() && line[name.size()] == ':' && !name.contains(':') &&
           line.startsWith(name);
}

bool PasswordList::holdsUser(QByteArrayView name) const
{
    if (name.contains(':'))
        return false;
    const qsizetype length = name.size();
    for (const Span& span : m_lines) {
        if (span.size() > length) {
            const char* line = view(span).data();
            if (line[length] == ':' && std::memcmp(line, name.data(), std::size_t(length)) == 0)
                return true;
        }
    }
    return false;
}

bool PasswordList::isWindows1252UsersLine(int index, QByteArrayView name) const
{
    return isUsersLine(index, name) && isWindows1252Only(index);
}

bool PasswordList::holdsWindows1252User(QByteArrayView name) const
{
    // Only a name beyond ASCII can be another name's Windows-1252 bytes.
    if (std::all_of(name.begin(), name.end(), [](char c) { return uchar(c) < 0x80; }))
        return false;
    for (int i = 0; i < count(); ++i) {
        if (isWindows1252UsersLine(i, name))
            return true;
    }
    return false;
}

bool PasswordList::isWindows1252Only(int index) const
{
    return platform::text::isWindows1252Only(view(m_lines[std::size_t(index)]));
}

QModelIndex PasswordList::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || column != 0 || row < 0 || row >= count())
        return {};
    return createIndex(row, column);
}

int PasswordList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant PasswordList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const QByteArrayView line = view(m_lines[std::size_t(index.row())]);
    const auto shown = [&] {
        // The whole line decides: its first bytes alone may cut a UTF-8 sequence.
        return platform::text::decode(line.first(std::min(DisplayedLength, line.size())),
                                      platform::text::encodingOf(line));
    };
    const auto noBrowser = [] {
        return QCoreApplication::translate(
            "passwords", "Windows-1252: Mit diesem Eintrag kann sich kein Browser anmelden.");
    };
    switch (role) {
    case Qt::DisplayRole:
        return shown();
    case Qt::SizeHintRole:
        return QSize(0, ItemHeight);
    case Windows1252OnlyRole:
        return platform::text::isWindows1252Only(line);
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        if (platform::text::isWindows1252Only(line))
            return noBrowser();
        return {};
    case Qt::AccessibleTextRole:
        if (platform::text::isWindows1252Only(line))
            return shown() + QStringLiteral(" – ") + noBrowser();
        return {};
    default:
        return {};
    }
}

} // namespace passwords
