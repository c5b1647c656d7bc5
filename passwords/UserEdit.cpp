/*
 * Finds lines by user name or by exact bytes, scanning the list from its front.
 */
#include "UserEdit.h"

#include "PasswordList.h"
#include "UserName.h"

namespace passwords {

QList<QByteArray> linesOfUser(const PasswordList& list, QByteArrayView name)
{
    QList<QByteArray> lines;
    for (int i = 0; i < list.count(); ++i) {
        QByteArray line = list.line(i);
        if (entryName(line) == name)
            lines << std::move(line);
    }
    return lines;
}

void applyEdit(PasswordList& list, const UserEdit& edit)
{
    for (const QByteArray& gone : edit.removed) {
        for (int i = 0; i < list.count(); ++i) {
            if (list.line(i) == gone) {
                list.removeAt(i);
                // One line goes for each entry, so equal duplicates stay, and the scan ends before
                // the indexes that removeAt() shifted are used.
                break;
            }
        }
    }
    list.add(edit.added);
}

} // namespace passwords
