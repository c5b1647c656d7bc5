#pragma once

#include "LineCollator.h"
#include "LineSorter.h"
#include "Workers.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace passwords {

// The password list: 8-bit lines kept in collation order, as the list control shows them. A load
// sorts once; an add goes to its sorted place; lines that compare equal keep the order in which
// they came. Lines are held whole, whatever their length, in one byte buffer with an index, laid
// out in list order, each with its CR LF, so that a save writes that buffer as it is: an add or a
// delete moves the bytes behind its place rather than have the save copy the whole list.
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
    // The same line without a copy, valid until the list next changes: for a look at every line.
    QByteArrayView lineView(int index) const { return view(m_lines.at(std::size_t(index))); }

    // A load that keeps the lines as shown, without reading them (a file written just now): it
    // ends the selection as every load does (reloadedAsTheyAre).
    void keepAsLoaded() { emit reloadedAsTheyAre(); }

    // Inserts the line at its sorted place, after lines that compare equal; returns its index.
    int add(QByteArrayView line);
    void removeAt(int index);
    void clear();

    // Replaces the list by the lines of text (the password file's line rules). Text that is the
    // list's own text() (a reload of what was just saved) keeps the order without sorting.
    void setText(QByteArray text);
    // The lines in list order, each followed by CR LF.
    QByteArray text() const;
    // The threads a load and a look at every line take; the machine's cores unless set.
    void setWorkers(const platform::Workers& workers);
    const platform::Workers& workers() const { return m_workers; }

    // Whether line `index` belongs to the user of that name: its name, up to the first ':', is
    // name; a line without ':' belongs to nobody.
    bool isUsersLine(int index, QByteArrayView name) const;
    // Whether any line does. Every add asks this once, just after the reload of the file, so a
    // scan of the bytes in place beats an index that each reload would have to build anew.
    bool holdsUser(QByteArrayView name) const;
    // Whether line `index` is a Windows-1252 line (bytes beyond ASCII that are not UTF-8) of the
    // user whose name has these bytes in Windows-1252; and whether any line is.
    bool isWindows1252UsersLine(int index, QByteArrayView name) const;
    bool holdsWindows1252User(QByteArrayView name) const;
    // Whether no browser can log in with line `index`: it holds bytes beyond ASCII that are not
    // UTF-8, which no browser sends.
    bool isWindows1252Only(int index) const;

    // A line no browser can use says so to a screen reader too, beside its text.
    static constexpr int Windows1252OnlyRole = Qt::UserRole + 1;

signals:
    // A load brought back the lines as they are (setText of text()): nothing changed, but a load
    // ends the selection all the same. A model reset would make a view lay out every row again.
    void reloadedAsTheyAre();

public:
    // Without the base's two virtual calls: a list view asks for an index of every row when it
    // lays out.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    using Span = LineSpan;

    QByteArrayView view(const Span& span) const
    {
        return QByteArrayView(m_bytes).sliced(span.offset(), span.size());
    }
    bool isOwnText(QByteArrayView text) const;
    // Moves the places of the lines from `from` on by `distance` bytes.
    void shiftFrom(std::size_t from, qsizetype distance);

    // Made by the first load or add: opening ICU's collator and ranking its bytes took a fifth
    // of the program's start-up.
    const LineCollator& collator();
    std::optional<LineCollator> m_collator;
    platform::Workers m_workers = platform::Workers::machine();
    QByteArray m_bytes;        // text(): the lines in list order, each with its CR LF
    std::vector<Span> m_lines; // in list order
    bool m_breakFree = true;   // no line holds a CR, LF or NUL, so text() splits into the lines
};

} // namespace passwords
