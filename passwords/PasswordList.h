#pragma once

#include "LineCollator.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QString>

#include <vector>

namespace passwords {

// The password list: 8-bit lines kept in collation order, as the list control shows them. A load
// sorts once; an add goes to its sorted place; lines that compare equal keep the order in which
// they came. Lines are held whole, whatever their length, in one byte buffer with an index.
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

    // Replaces the list by the lines of text (the password file's line rules).
    void setText(QByteArray text);
    // The lines in list order, each followed by CR LF.
    QByteArray text() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    struct Span
    {
        qsizetype offset;
        qsizetype size;
    };

    QByteArrayView view(const Span& span) const
    {
        return QByteArrayView(m_bytes).sliced(span.offset, span.size);
    }
    void sortLines(QByteArrayView text, std::vector<Span>& lines) const;

    LineCollator m_collator;
    QByteArray m_bytes;        // the loaded text, then the bytes of every added line
    std::vector<Span> m_lines; // in list order
};

} // namespace passwords
