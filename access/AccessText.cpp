#include "AccessText.h"

#include "AnsiCodec.h"
#include "TextCodec.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace pfw::access {

namespace {

// Inside double quotes Apache reads a backslash before '"' or '\' as an escape.
QByteArray quoted(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size() + 2);
    out += '"';
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

// Apache reads the realm as an expression string after unquoting it: there a backslash escapes
// the next character, "%{" opens a variable and "$" before a digit is a back-reference. Those
// are escaped once more, so that the realm is the name as typed.
QByteArray realmExpression(QByteArrayView name)
{
    QByteArray out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const char next = i + 1 < name.size() ? name[i + 1] : '\0';
        if (c == '\\' || (c == '%' && next == '{') || (c == '$' && next >= '0' && next <= '9'))
            out += '\\';
        out += c;
    }
    return out;
}

// An unquoted argument ends at white space, and a leading '"' would open a quote.
bool needsQuotes(QByteArrayView argument)
{
    for (char c : argument) {
        if (c == ' ' || c == '\t' || c == '"')
            return true;
    }
    return false;
}

} // namespace

QByteArrayView memoPartOfFile(QByteArrayView bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.first(nul);
}

void memoTextFromFile(QByteArrayView bytes, const std::function<void(QStringView)>& take)
{
    constexpr qsizetype PieceLength = qsizetype(64) * 1024;

    bytes = memoPartOfFile(bytes);

    // Room for a piece and what one step past its end may add: seven characters and a CR LF.
    QString piece(PieceLength + 9, Qt::Uninitialized);
    QChar* const start = piece.data();
    QChar* out = start;
    const char* in = bytes.data();
    const char* const end = in + bytes.size();
    while (in != end) {
        // Eight ASCII bytes without a break at a time, as long as they fit; else byte by byte up
        // to the next break, eight bytes at most.
        if (end - in >= 8 && start + PieceLength - out >= 8 &&
            platform::ansi::detail::plainAscii(in)) {
            platform::ansi::detail::widenEight(in, out);
            in += 8;
            out += 8;
            continue;
        }
        for (const char* const slowEnd = in + std::min<qsizetype>(8, end - in); in != slowEnd;) {
            const char c = *in++;
            if (c == '\r' || c == '\n') {
                *out++ = u'\r';
                *out++ = u'\n';
                if (c == '\r' && in != end && *in == '\n')
                    ++in;
                break;
            }
            *out++ = QChar(platform::ansi::toUnicode(c));
        }
        if (out - start >= PieceLength) {
            take(QStringView(start, out));
            out = start;
        }
    }
    if (out != start)
        take(QStringView(start, out));
}

QString memoTextFromFile(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size() + bytes.size() / 16);
    memoTextFromFile(bytes, [&text](QStringView piece) { text += piece; });
    return text;
}

QByteArray fileBytesFromMemo(QStringView text)
{
    return platform::ansi::fromUnicode(text);
}

void appendFileBytesFromMemo(QByteArray& bytes, QStringView piece)
{
    // Encoded in place, the buffer growing by doubling: a file of many pieces is copied once.
    const qsizetype at = bytes.size();
    if (bytes.capacity() < at + piece.size())
        bytes.reserve(std::max(at + piece.size(), 2 * bytes.capacity()));
    bytes.resize(at + piece.size());
    platform::ansi::fromUnicode(piece, bytes.data() + at);
}

namespace {

QByteArray authNameLine(QStringView name)
{
    return "AuthName " + quoted(realmExpression(platform::text::toUtf8(name)));
}

QByteArray authUserFileLine(QStringView path)
{
    // The bytes a Linux server's file system names the folder with.
    const QByteArray userFile = platform::text::toUtf8(path) + ".htpasswd";
    return "AuthUserFile " + (needsQuotes(userFile) ? quoted(userFile) : userFile);
}

} // namespace

QByteArray projectAccessFile(QStringView name, QStringView path)
{
    QByteArray file = "AuthType Basic\r\n";
    file += authNameLine(name) + "\r\n";
    file += authUserFileLine(path) + "\r\n";
    file += "require valid-user\r\n";
    return file;
}

std::optional<QString> projectAccessProblem(QStringView name, QStringView path)
{
    const QString tail = QCoreApplication::translate(
                             "access", " ist zu lang: Apache liest keine Zeile der .htaccess mit "
                                       "mehr als %1 Zeichen.")
                             .arg(ApacheLineLength);
    if (authNameLine(name).size() > ApacheLineLength)
        return QCoreApplication::translate("access", "Der Name des geschützten Bereiches") + tail;
    if (authUserFileLine(path).size() > ApacheLineLength)
        return QCoreApplication::translate("access", "Der Pfad zur Passwortdatei") + tail;
    return std::nullopt;
}

} // namespace pfw::access
