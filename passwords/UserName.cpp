#include "UserName.h"

#include <QCoreApplication>

namespace passwords {

std::optional<QString> userNameTypingProblem(QByteArrayView name)
{
    // Everything after the first ':' is the hash to all three readers.
    if (name.contains(':'))
        return QCoreApplication::translate("passwords",
                                           "Ein Benutzername darf keinen Doppelpunkt enthalten.");
    // A NUL ends the line for the program's own load; tabs and the rest are read differently.
    // The controls U+0080 to U+009F are C2 80 to C2 9F in UTF-8.
    for (qsizetype i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        const bool highControl =
            byte == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) < 0xA0;
        if (byte < 0x20 || byte == 0x7f || highControl)
            return QCoreApplication::translate(
                "passwords", "Ein Benutzername darf keine Steuerzeichen enthalten.");
    }
    if (name.size() > MaxUserNameLength) {
        return QCoreApplication::translate(
                   "passwords",
                   "Ein Benutzername darf höchstens %1 Bytes lang sein; ein Umlaut belegt zwei.")
            .arg(MaxUserNameLength);
    }
    return std::nullopt;
}

std::optional<QString> userNameProblem(QByteArrayView name)
{
    // Apache takes an empty name as a user of its own, the others take none.
    if (name.isEmpty())
        return QCoreApplication::translate("passwords", "Bitte geben Sie einen Benutzernamen ein.");
    // Apache skips blanks at the start of a line, nginx and htpasswd keep them.
    if (name.front() == ' ')
        return QCoreApplication::translate(
            "passwords", "Ein Benutzername darf nicht mit einem Leerzeichen beginnen.");
    // Apache, nginx and htpasswd all skip such a line: the user could never log in.
    if (name.front() == '#')
        return QCoreApplication::translate("passwords",
                                           "Ein Benutzername darf nicht mit # beginnen: Webserver "
                                           "lesen eine solche Zeile als Kommentar.");
    return userNameTypingProblem(name);
}

std::optional<QString> entryProblem(QByteArrayView name, QByteArrayView hash)
{
    const qsizetype longest = MaxEntryLength - 1 - hash.size();
    if (name.size() <= longest)
        return std::nullopt;
    return QCoreApplication::translate(
               "passwords", "Mit diesem Passwort darf der Benutzername höchstens %1 Bytes lang "
                            "sein, denn längere Zeilen liest htpasswd nicht.")
        .arg(longest);
}

QByteArrayView entryName(QByteArrayView line)
{
    const qsizetype colon = line.indexOf(':');
    return colon < 0 ? line : line.first(colon);
}

} // namespace passwords
