#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// The access file as text: the editor's load and save rules and the file a new project writes.
// The editor shows a UTF-8 file as UTF-8 and any other as Windows-1252 (TFlatMemo reads it in
// pieces); the whole-text functions here are those of a Windows-1252 file. A new project's
// lines are UTF-8.
// Not a top-level `access`: POSIX declares ::access() in <unistd.h>, which Qt's headers bring in.
namespace pfw::access {

// The largest file the editor loads; the memo would hold more, but nobody edits such a file by
// hand.
constexpr qint64 MemoCapacity = qint64(64) * 1024 * 1024;

// The memo's text for a file: every line break (CR LF, lone CR, lone LF) becomes CR LF, so LF CR
// gives two breaks; the text ends before the first NUL.
QString memoTextFromFile(QByteArrayView bytes);
// The same text in consecutive pieces of about 64 Ki characters, for a memo that fills as it goes
// and so never holds the whole text twice.
void memoTextFromFile(QByteArrayView bytes, const std::function<void(QStringView)>& take);

// The part of a file that the memo shows, its bytes before the first NUL: a memo's loader reads
// them by the same break rules (TFlatMemo::Paragraphs::appendAnsi) with no text in between.
QByteArrayView memoPartOfFile(QByteArrayView bytes);

// The file's bytes for the memo's text, nothing added or removed.
QByteArray fileBytesFromMemo(QStringView text);
// The same for a text that comes in pieces: appends the bytes of the next one.
void appendFileBytesFromMemo(QByteArray& bytes, QStringView piece);

// The four lines of a new project's ".htaccess", each ended by CR LF. A name or path that Apache
// would read differently from what was typed is quoted and escaped; any other goes in unchanged.
QByteArray projectAccessFile(QStringView name, QStringView path);

// Apache reads a configuration line into MAX_STRING_LEN (8192) bytes, the CR of its CR LF and the
// closing NUL included; a longer line answers every request to the folder with 500 "Line too
// long". Measured with Apache 2.4.
constexpr qsizetype ApacheLineLength = 8190;

// Why Apache would not read the access file of this name and path, or nothing.
std::optional<QString> projectAccessProblem(QStringView name, QStringView path);

} // namespace pfw::access
