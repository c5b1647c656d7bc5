/*
 * Compares, byte for byte, what htaccess::projectAccessFile builds from a realm name and a folder
 * path. Each table row gives the two inputs and the two values expected after AuthName and
 * AuthUserFile. The loop sets those values into a fixed frame of four CRLF lines, so a changed
 * line order or line end fails every row.
 */
#include "TestSupport.h"

#include "AccessText.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

// ".htpasswd" is appended to the path as typed, so "/srv/site" gives "/srv/site.htpasswd".
TEST(ProjectAccessFile, QuotesAndEscapesOnlyWhatApacheWouldReadOtherwise)
{
    const struct
    {
        const char* row;
        QString name;
        QString path;
        // Quoted in every row. One backslash in the name becomes four in the file, "%{" and "$1"
        // gain two in front, and a double quote gains one.
        QByteArray authName;
        // Quoted only where the path holds a blank, a tab or a double quote; a backslash is
        // doubled inside quotes and stays single without them.
        QByteArray authUserFile;
    } cases[] = {
        {"as typed", "Intern", "/home/username/htdocs/", "\"Intern\"",
         "/home/username/htdocs/.htpasswd"},
        {"blanks in the name", " Mein Bereich ", "/srv/", "\" Mein Bereich \"", "/srv/.htpasswd"},
        {"no trailing slash", "a", "/srv/site", "\"a\"", "/srv/site.htpasswd"},
        {"empty path", "a", "", "\"a\"", ".htpasswd"},
        {"quote in the name", "Bereich \"Intern\"", "/srv/", "\"Bereich \\\"Intern\\\"\"",
         "/srv/.htpasswd"},
        {"backslash in the name", "a\\b", "/srv/", "\"a\\\\\\\\b\"", "/srv/.htpasswd"},
        {"variable in the name", "a%{HTTP_HOST}", "/srv/", "\"a\\\\%{HTTP_HOST}\"",
         "/srv/.htpasswd"},
        {"back-reference in the name", "a$1", "/srv/", "\"a\\\\$1\"", "/srv/.htpasswd"},
        {"percent and dollar alone", "50% 5$ $x", "/srv/", "\"50% 5$ $x\"", "/srv/.htpasswd"},
        {"blank in the path", "a", "/srv/mein ort/", "\"a\"", "\"/srv/mein ort/.htpasswd\""},
        {"tab in the path", "a", "/srv/\t/", "\"a\"", "\"/srv/\t/.htpasswd\""},
        {"quote in the path", "a", "/srv/\"x\"/", "\"a\"", "\"/srv/\\\"x\\\"/.htpasswd\""},
        {"blank and backslash", "a", "/srv/a b\\c/", "\"a\"", "\"/srv/a b\\\\c/.htpasswd\""},
        {"backslash alone", "a", "C:\\web\\", "\"a\"", "C:\\web\\.htpasswd"},
        // The bytes a Linux server names its folders with, and a browser's realm text.
        {"umlauts and euro sign in UTF-8", QStringLiteral("Bürö €"), QStringLiteral("/srv/ä/"),
         "\"B\xc3\xbcr\xc3\xb6 \xe2\x82\xac\"", "/srv/\xc3\xa4/.htpasswd"},
        {"beyond Windows-1252", QStringLiteral("Dvořák"), QStringLiteral("/srv/łódź/"),
         "\"Dvo\xc5\x99\xc3\xa1"
         "k\"",
         "/srv/\xc5\x82\xc3\xb3"
         "d\xc5\xba/.htpasswd"},
        {"umlaut and blank in the path", "a", QStringLiteral("/srv/grüße dir/"), "\"a\"",
         "\"/srv/gr\xc3\xbc\xc3\x9f"
         "e dir/.htpasswd\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(htaccess::projectAccessFile(c.name, c.path),
                  "AuthType Basic\r\nAuthName " + c.authName + "\r\nAuthUserFile " +
                      c.authUserFile + "\r\nrequire valid-user\r\n");
    }
}
