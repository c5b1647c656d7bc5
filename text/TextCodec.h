#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

// The one place that decides how bytes of a file are text. Bytes that are valid UTF-8 (ASCII
// among them) are UTF-8 text; any other bytes are Windows-1252, as files of older tools hold
// them. Either way the text goes back to exactly the bytes it came from. What the program writes
// new is UTF-8: the bytes browsers send for a login, and those a Linux server names folders with.
namespace platform::text {

enum class Encoding { Utf8, Windows1252 };

// Strict UTF-8: no overlong form, no surrogate, nothing beyond U+10FFFF; such bytes would not
// come back as they were.
bool isUtf8(QByteArrayView bytes);

Encoding encodingOf(QByteArrayView bytes);

// Bytes beyond ASCII that are not UTF-8: no browser sends them for a login.
bool isWindows1252Only(QByteArrayView bytes);

// The text of bytes by their own encoding.
QString toUnicode(QByteArrayView bytes);
QString decode(QByteArrayView bytes, Encoding encoding);

// Whether every character of the text has bytes in the encoding (for UTF-8: no lone surrogate).
bool canEncode(QStringView text, Encoding encoding);
// The first character of the text that the encoding cannot hold, or -1.
qsizetype firstUnencodable(QStringView text, Encoding encoding);

// Callers check canEncode() first: a character without bytes would not come back.
QByteArray encode(QStringView text, Encoding encoding);

// The bytes of a new entry or a new project's line.
inline QByteArray toUtf8(QStringView text)
{
    return encode(text, Encoding::Utf8);
}

// UTF-8 text that arrives in pieces, a sequence possibly cut between two: checked strictly, as
// isUtf8(), and decoded as it goes. Once the bytes are not UTF-8 it takes nothing more.
class Utf8Pieces
{
public:
    // Appends the piece's text to text (a cut sequence waits for the next piece); false once the
    // bytes so far are not UTF-8.
    bool take(QByteArrayView piece, QString& text);
    // False when the bytes were not UTF-8, or end in a cut sequence.
    bool finish();

private:
    bool check(QByteArrayView piece);

    QStringDecoder m_decoder{QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom};
    QByteArray m_cut; // the start of a sequence the last piece cut off
    bool m_valid = true;
};

// Why a character cannot be typed where the text is to be written in that encoding.
QString cannotHoldText(Encoding encoding);

} // namespace platform::text
