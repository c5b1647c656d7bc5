#include "AccessText.h"

#include "TextCodec.h"

#include <QCoreApplication>

namespace htaccess {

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
    if (authNameLine(name).size() > ApacheLineLength)
        return QCoreApplication::translate("access",
                                           "Der Name des geschützten Bereiches ist zu lang: Apache "
                                           "liest keine Zeile der .htaccess mit mehr als %1 "
                                           "Zeichen.")
            .arg(ApacheLineLength);
    if (authUserFileLine(path).size() > ApacheLineLength)
        return QCoreApplication::translate("access",
                                           "Der Pfad zur Passwortdatei ist zu lang: Apache liest "
                                           "keine Zeile der .htaccess mit mehr als %1 Zeichen.")
            .arg(ApacheLineLength);
    return std::nullopt;
}

} // namespace htaccess
