#include "PasswordList.h"

#include "AnsiCodec.h"
#include "LineList.h"
#include "StillWorking.h"

#include <QSize>

#include <algorithm>
#include <cstring>
#include <ranges>

namespace passwords {

PasswordList::PasswordList(QObject* parent) : QAbstractListModel(parent) {}

QByteArray PasswordList::line(int index) const
{
    return view(m_lines.at(std::size_t(index))).toByteArray();
}

int PasswordList::add(QByteArrayView line)
{
    const auto place = std::upper_bound(m_lines.begin(), m_lines.end(), line,
                                        [this](QByteArrayView value, const Span& span) {
                                            return m_collator.compare(value, view(span)) < 0;
                                        });
    const int row = int(place - m_lines.begin());
    const Span span{m_bytes.size() + m_added.size(), line.size()};
    const bool breakFree = !line.contains('\r') && !line.contains('\n') && !line.contains('\0');
    beginInsertRows({}, row, row);
    m_added.append(line);
    m_lines.insert(m_lines.begin() + row, span);
    m_breakFree = m_breakFree && breakFree;
    m_joined = false;
    endInsertRows();
    return row;
}

void PasswordList::removeAt(int index)
{
    beginRemoveRows({}, index, index);
    m_lines.erase(m_lines.begin() + index);
    m_joined = false;
    endRemoveRows();
}

void PasswordList::clear()
{
    beginResetModel();
    m_lines = std::vector<Span>();
    m_bytes.clear();
    m_added.clear();
    m_breakFree = true;
    m_joined = true;
    endResetModel();
}

bool PasswordList::isOwnText(QByteArrayView text) const
{
    if (!m_breakFree)
        return false;
    if (m_joined)
        return text == QByteArrayView(m_bytes);
    qsizetype total = 0;
    for (const Span& span : m_lines)
        total += span.size + 2;
    if (total != text.size())
        return false;
    const char* bytes = text.data();
    for (const Span& span : m_lines) {
        if ((span.size > 0 && std::memcmp(bytes, view(span).data(), std::size_t(span.size)) != 0) ||
            bytes[span.size] != '\r' || bytes[span.size + 1] != '\n')
            return false;
        bytes += span.size + 2;
    }
    return true;
}

void PasswordList::pointInto(QByteArray joined)
{
    qsizetype offset = 0;
    for (Span& span : m_lines) {
        span.offset = offset;
        offset += span.size + 2;
    }
    m_bytes = std::move(joined);
    m_added = QByteArray();
    m_joined = true;
}

void PasswordList::setText(QByteArray text)
{
    if (isOwnText(text)) {
        // The same lines in the same order: only their places move to the new buffer, which
        // holds no removed lines. The reset still ends the selection, as every load does.
        beginResetModel();
        pointInto(std::move(text));
        endResetModel();
        return;
    }
    // Built aside and swapped in, so that a failure (memory) leaves the list as it was; one reset
    // for the whole load, so the view draws once, when it is done. Reserved with a little room,
    // so the first adds do not move the index.
    std::vector<Span> lines;
    lines.reserve(std::size_t(countLines(text)) + 64);
    forEachLine(text, [&lines](qsizetype offset, qsizetype size) {
        lines.push_back({offset, size});
    });
    platform::stillWorking();
    sortLines(m_collator, text, lines);
    platform::stillWorking();
    // The lines are laid out in their new order once, while the text is still warm: a save
    // then writes the buffer as it is, and the file's bytes are freed now.
    QByteArray joined = joinLines(qsizetype(lines.size()), [&](qsizetype i) {
        const Span& span = lines[std::size_t(i)];
        return QByteArrayView(text).sliced(span.offset, span.size);
    });
    text = QByteArray();
    beginResetModel();
    m_lines = std::move(lines);
    pointInto(std::move(joined));
    m_breakFree = true;
    endResetModel();
}

QByteArray PasswordList::text() const
{
    if (m_joined)
        return m_bytes;
    return joinLines(qsizetype(m_lines.size()),
                     [this](qsizetype i) { return view(m_lines[std::size_t(i)]); });
}

int PasswordList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant PasswordList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return platform::ansi::toUnicode(
            view(m_lines[std::size_t(index.row())])
                .first(std::min(DisplayedLength, m_lines[std::size_t(index.row())].size)));
    case Qt::SizeHintRole:
        return QSize(0, ItemHeight);
    default:
        return {};
    }
}

} // namespace passwords
