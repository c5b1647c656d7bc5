#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The access file as text: the editor's load and save rules and the file a new project writes.
// The editor shows a UTF-8 file as UTF-8 and any other as Windows-1252 (the memo reads it in
// pieces); a new project's lines are UTF-8.
// The access side's namespace is named after the file it serves: `access` is POSIX's ::access()
// in <unistd.h>, which Qt's headers bring in.
namespace htaccess {

// The largest file the editor loads; the memo would hold more, but nobody edits such a file by
// hand.
constexpr qint64 MemoCapacity = qint64(64) * 1024 * 1024;

// The part of a file that the memo shows, its bytes before the first NUL: a memo's loader reads
// them by its break rules (TFlatMemo::Paragraphs::appendUtf8, appendAnsi), every line break (CR
// LF, lone CR, lone LF) becoming CR LF, so that LF CR gives two breaks.
QByteArrayView memoPartOfFile(QByteArrayView bytes);

// The four lines of a new project's ".htaccess", each ended by CR LF. A name or path that Apache
// would read differently from what was typed is quoted and escaped; any other goes in unchanged.
QByteArray projectAccessFile(QStringView name, QStringView path);

// Apache reads a configuration line into MAX_STRING_LEN (8192) bytes, the CR of its CR LF and the
// closing NUL included; a longer line answers every request to the folder with 500 "Line too
// long". Measured with Apache 2.4.
constexpr qsizetype ApacheLineLength = 8190;

// Why Apache would not read the access file of this name and path, or nothing.
std::optional<QString> projectAccessProblem(QStringView name, QStringView path);

} // namespace htaccess
