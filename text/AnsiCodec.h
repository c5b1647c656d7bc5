#pragma once

#include <QByteArray>
#include <QString>

// File bytes are never converted on disk; on screen they are Windows-1252 characters. All 256
// byte values map to a character and back, so a line shown and written again keeps its bytes.
namespace platform::ansi {

QString toUnicode(QByteArrayView bytes);
char16_t toUnicode(char byte);
// The characters of bytes, written from out on; returns the end of what was written.
QChar* toUnicode(QByteArrayView bytes, QChar* out);

// Whether every character of the text has a Windows-1252 byte.
bool canEncode(QStringView text);

// Bytes of the text; a character without a Windows-1252 byte becomes '?'. Callers that must not
// lose characters check canEncode() first.
QByteArray fromUnicode(QStringView text);
// The same bytes written from out on; returns the end of what was written.
char* fromUnicode(QStringView text, char* out);

} // namespace platform::ansi
