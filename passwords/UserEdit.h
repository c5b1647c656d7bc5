#pragma once

#include <QByteArray>
#include <QList>

namespace passwords {

class PasswordList;

// One change to the password list as the user made it: the lines taken out and the line put in.
// Lines are named by their bytes, not by their place, so that the same edit applies to another
// copy of the file's lines.
struct UserEdit
{
    QList<QByteArray> removed;
    QByteArray added;
};

// Every line of the list that belongs to the user of that name, in list order.
QList<QByteArray> linesOfUser(const PasswordList& list, QByteArrayView name);

// Takes out one line equal to each removed line (a missing one is skipped) and adds the new line
// at its sorted place.
void applyEdit(PasswordList& list, const UserEdit& edit);

} // namespace passwords
