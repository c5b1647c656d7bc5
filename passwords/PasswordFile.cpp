#include "PasswordFile.h"

#include "PasswordList.h"

namespace passwords {

QByteArrayView userOf(QByteArrayView line)
{
    const qsizetype colon = line.indexOf(':');
    return colon < 0 ? line : line.first(colon);
}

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
            const QByteArray line = list.line(i);
            if (line.indexOf(':') >= 0 && userOf(line) == *replacedUser)
                list.removeAt(i);
        }
    }
    if (addedLine)
        list.add(*addedLine);
    return removed;
}

void PasswordFile::load(const QString& fileName, PasswordList& list)
{
    list.setText(m_record.load(fileName));
}

void PasswordFile::save(const QString& fileName, const PasswordList& list, const Status& agreed)
{
    m_record.write(fileName, list.text(), agreed);
}

} // namespace passwords
