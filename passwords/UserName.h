#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// What makes an entry mean the same to every reader of the password file: Apache httpd, nginx and
// Apache's htpasswd tool. Each reader takes the bytes before the first ':' as the name and
// compares them byte for byte, but they part ways on blanks, control characters and long lines.
namespace passwords {

// Lengths are in bytes, of the UTF-8 a new entry is written in. htpasswd refuses a longer name.
constexpr qsizetype MaxUserNameLength = 255;
// htpasswd reads a line into 256 bytes; a longer entry makes it refuse the whole file.
constexpr qsizetype MaxEntryLength = 255;

// Why the name cannot go into the file, or nothing when it can.
std::optional<QString> userNameProblem(QByteArrayView name);
// The part of userNameProblem() that a field can hold to while it is typed: an empty name or a
// leading blank is a state the text passes through.
std::optional<QString> userNameTypingProblem(QByteArrayView name);
// Why the whole entry, name ':' hash, is more than htpasswd reads; nothing when it is not.
std::optional<QString> entryProblem(QByteArrayView name, QByteArrayView hash);

// The user a line belongs to, as the servers read it: everything before its first ':'.
QByteArrayView entryName(QByteArrayView line);

} // namespace passwords
