#include "PasswordList.h"

#include "AnsiCodec.h"
#include "LineList.h"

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
    const Span span{m_bytes.size(), line.size()};
    beginInsertRows({}, row, row);
    m_bytes.append(line);
    m_lines.insert(m_lines.begin() + row, span);
    endInsertRows();
    return row;
}

void PasswordList::removeAt(int index)
{
    beginRemoveRows({}, index, index);
    m_lines.erase(m_lines.begin() + index);
    endRemoveRows();
}

void PasswordList::clear()
{
    beginResetModel();
    m_lines.clear();
    m_bytes.clear();
    endResetModel();
}

void PasswordList::setText(QByteArray text)
{
    // Built aside and swapped in, so that a failure (memory) leaves the list as it was; one reset
    // for the whole load, so the view draws once, when it is done.
    std::vector<Span> lines;
    forEachLine(text, [&lines](qsizetype offset, qsizetype size) {
        lines.push_back({offset, size});
    });
    sortLines(text, lines);
    beginResetModel();
    m_bytes = std::move(text);
    m_lines = std::move(lines);
    endResetModel();
}

void PasswordList::sortLines(QByteArrayView text, std::vector<Span>& lines) const
{
    // Sort keys once per line, then a plain byte comparison: n log n cheap comparisons instead of
    // n log n collations. The first eight key bytes ride along with the index so that most
    // comparisons never leave the array being sorted.
    std::string keys;
    std::vector<qsizetype> keyStart(lines.size() + 1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        keyStart[i] = qsizetype(keys.size());
        m_collator.appendSortKey(text.sliced(lines[i].offset, lines[i].size), keys);
    }
    keyStart[lines.size()] = qsizetype(keys.size());

    struct Item
    {
        uint64_t prefix;
        uint32_t index;
    };
    std::vector<Item> items(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        unsigned char head[8] = {};
        std::memcpy(head, keys.data() + keyStart[i],
                    std::size_t(std::min<qsizetype>(8, keyStart[i + 1] - keyStart[i])));
        uint64_t prefix = 0;
        for (unsigned char b : head)
            prefix = (prefix << 8) | b;
        items[i] = {prefix, uint32_t(i)};
    }
    const auto key = [&](uint32_t i) {
        return std::string_view(keys).substr(std::size_t(keyStart[i]),
                                             std::size_t(keyStart[i + 1] - keyStart[i]));
    };
    std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        const int order = key(a.index).compare(key(b.index));
        return order != 0 ? order < 0 : a.index < b.index;
    });

    std::vector<Span> sorted;
    sorted.reserve(lines.size());
    for (const Item& item : items)
        sorted.push_back(lines[item.index]);
    lines = std::move(sorted);
}

QByteArray PasswordList::text() const
{
    return joinLines(m_lines |
                     std::views::transform([this](const Span& span) { return view(span); }));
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
