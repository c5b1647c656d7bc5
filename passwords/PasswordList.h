#pragma once

#include "LineCollator.h"
#include "LineSorter.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QString>

#include <vector>

namespace passwords {

// The password list: 8-bit lines kept in collation order, as the list control shows them. A load
// sorts once; an add goes to its sorted place; lines that compare equal keep the order in which
// they came. Lines are held whole, whatever their length, in one byte buffer with an index; a load
// lays them out in list order, each with its CR LF, so that a save writes that buffer as it is.
class PasswordList : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr int ItemHeight = 13;
    // The list shows no more of a line than this; the line itself is kept whole.
    static constexpr qsizetype DisplayedLength = 4095;

    explicit PasswordList(QObject* parent = nullptr);

    int count() const { return int(m_lines.size()); }
    QByteArray line(int index) const;

    // Inserts the line at its sorted place, after lines that compare equal; returns its index.
    int add(QByteArrayView line);
    void removeAt(int index);
    void clear();

    // Replaces the list by the lines of text (the password file's line rules). Text that is the
    // list's own text() (a reload of what was just saved) keeps the order without sorting.
    void setText(QByteArray text);
    // The lines in list order, each followed by CR LF.
    QByteArray text() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    using Span = LineSpan;

    QByteArrayView view(const Span& span) const
    {
        if (span.offset < m_bytes.size())
            return QByteArrayView(m_bytes).sliced(span.offset, span.size);
        return QByteArrayView(m_added).sliced(span.offset - m_bytes.size(), span.size);
    }
    bool isOwnText(QByteArrayView text) const;
    // Takes joined as the buffer of the lines, which it holds in list order, each with CR LF.
    void pointInto(QByteArray joined);

    LineCollator m_collator;
    // The loaded lines, and apart from them the bytes of every added line, so that an add never
    // moves the text. Offsets past m_bytes are in m_added.
    QByteArray m_bytes;
    QByteArray m_added;
    std::vector<Span> m_lines; // in list order
    bool m_breakFree = true;   // no line holds a CR, LF or NUL, so text() splits into the lines
    bool m_joined = true;      // m_bytes is text(): nothing added or removed since the load
};

} // namespace passwords
