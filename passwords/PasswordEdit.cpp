#include "PasswordEdit.h"

#include "PasswordList.h"
#include "UserName.h"

namespace passwords {

int PasswordEdit::applyTo(PasswordList& list, int hint) const
{
    int removed = -1;
    if (removedLine) {
        if (hint >= 0 && hint < list.count() && list.line(hint) == *removedLine) {
            removed = hint;
        } else {
            for (int i = 0; i < list.count() && removed < 0; ++i) {
                if (list.line(i) == *removedLine)
                    removed = i;
            }
        }
        if (removed >= 0)
            list.removeAt(removed);
    }
    if (replacedUser) {
        for (int i = list.count() - 1; i >= 0; --i) {
            if (list.isUsersLine(i, *replacedUser))
                list.removeAt(i);
        }
    }
    if (replacedWindows1252User) {
        for (int i = list.count() - 1; i >= 0; --i) {
            if (list.isWindows1252UsersLine(i, *replacedWindows1252User))
                list.removeAt(i);
        }
    }
    if (addedLine)
        list.add(*addedLine);
    return removed;
}

bool holdsUser(const PasswordList& list, QByteArrayView name)
{
    return list.holdsUser(name);
}

} // namespace passwords
