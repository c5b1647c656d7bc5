#include "TestSupport.h"

#include "Exceptions.h"
#include "FileIO.h"
#include "FileRecord.h"
#include "PasswordFile.h"
#include "PasswordList.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>

using namespace passwords;
using testing_support::readBytes;
using testing_support::writeBytes;

namespace {

// Lines of 23 bytes that sort as they stand, so the list's text is the file.
QByteArray sortedLines(int lines)
{
    QByteArray text;
    for (int i = 0; i < lines; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "u%07d:abcdefghijklm\r\n", i);
        text += line;
    }
    return text;
}

// The file's times put elsewhere, its bytes left as they are.
void touch(const QString& name)
{
    const timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(name).constData(), times, 0), 0);
}

QByteArray shownText(const QByteArray& bytes)
{
    PasswordList list;
    list.setText(bytes);
    return list.text();
}

} // namespace

TEST(PasswordFile, AFailedLoadLeavesTheListAndProtectsTheUnreadFile)
{
    testing_support::ScratchFolder folder;
    PasswordList list;
    PasswordFile file;
    platform::FileRecord& record = file.record();
    // The session's write of the list, without its questions.
    const auto save = [&](const QString& name) {
        record.write(name, list.text(), record.status(name));
    };
    list.setText("a:1\r\n");
    EXPECT_THROW(file.load(folder.file("missing"), list), platform::EFOpenError);
    EXPECT_EQ(list.count(), 1);

    // A file that did not exist is created by the next save.
    save(folder.file("missing"));
    EXPECT_EQ(readBytes(folder.file("missing")), "a:1\r\n");

    // An existing file that could not be read is not replaced by lines that never came from it,
    // until a load of it succeeds. (A FIFO stands for the unreadable file: root reads anything.)
    const QString unread = folder.file("unread");
    ASSERT_EQ(mkfifo(QFile::encodeName(unread).constData(), 0600), 0);
    EXPECT_THROW(file.load(unread, list), platform::EFOpenError);
    EXPECT_THROW(save(unread), platform::EFCreateError);
    QFile::remove(unread);
    writeBytes(unread, "user:hash\r\n");
    file.load(unread, list);
    list.add("b:2");
    save(unread);
    EXPECT_EQ(readBytes(unread), "b:2\r\nuser:hash\r\n");
}

TEST(PasswordFile, AReloadComparedPieceByPieceTakesInTheFileWhereverItDiffers)
{
    constexpr qsizetype Piece = platform::ReadPieceBytes;
    const struct
    {
        const char* name;
        std::optional<qsizetype> at; // the byte that differs, from the start or (< 0) the end
        qsizetype lengthChange;      // bytes cut (< 0) or added at the end
    } rows[] = {
        {"the same bytes", std::nullopt, 0},
        {"the first byte", 0, 0},
        {"the last byte of the first piece", Piece - 1, 0},
        {"the first byte of the second piece", Piece, 0},
        {"the byte after it", Piece + 1, 0},
        {"the last byte", -1, 0},
        {"a line less", std::nullopt, -23},
        {"a line more", std::nullopt, 23},
    };
    // Within one piece, and over two and a half.
    for (const int lines : {100, int(Piece * 5 / 2 / 23)}) {
        const QByteArray own = sortedLines(lines);
        for (const auto& row : rows) {
            const qsizetype at = row.at && *row.at < 0 ? own.size() + *row.at : row.at.value_or(-1);
            if (at >= own.size())
                continue;
            SCOPED_TRACE(std::to_string(lines) + " lines, " + row.name);
            testing_support::ScratchFolder folder;
            const QString name = folder.file(".htpasswd");
            writeBytes(name, own);
            PasswordList list;
            PasswordFile file;
            file.load(name, list);
            ASSERT_EQ(list.text(), own);

            QByteArray now = own;
            if (at >= 0)
                now[at] = now[at] == 'y' ? 'z' : 'y';
            if (row.lengthChange < 0)
                now.chop(-row.lengthChange);
            else if (row.lengthChange > 0)
                now += "zzzzzzz:abcdefghijklm\r\n";
            writeBytes(name, now);
            file.load(name, list);
            PasswordList loaded;
            loaded.setText(now);
            EXPECT_EQ(list.text(), loaded.text());
            EXPECT_EQ(list.count(), loaded.count());
            // What was read is the record: the next write goes through without a question.
            EXPECT_EQ(file.record().status(name).change, platform::FileRecord::Change::None);
        }
    }
}

TEST(PasswordFile, AReloadOfWhatWasWrittenKeepsTheDigestOfTheFileAndSeesALaterChange)
{
    using Change = platform::FileRecord::Change;
    const struct
    {
        const char* name;
        std::function<void(const QString& name, const QByteArray& written)> change;
        Change seen;
    } rows[] = {
        {"nothing", [](const QString&, const QByteArray&) {}, Change::None},
        // The times moved, the bytes did not: the digest kept must be theirs.
        {"touched", [](const QString& name, const QByteArray&) { touch(name); }, Change::None},
        {"a byte changed at the same size",
         [](const QString& name, const QByteArray& written) {
             QByteArray now = written;
             now[0] = 'v';
             writeBytes(name, now);
             touch(name);
         },
         Change::Edited},
        {"a line added",
         [](const QString& name, const QByteArray& written) {
             writeBytes(name, written + "zz:1\r\n");
         },
         Change::Edited},
    };
    for (const int lines : {3, int(platform::ReadPieceBytes * 5 / 2 / 23)}) {
        for (const bool changedBeforeTheReload : {false, true}) {
            for (const auto& row : rows) {
                SCOPED_TRACE(std::to_string(lines) + " lines, " + row.name +
                             (changedBeforeTheReload ? " before the reload" : " after it"));
                testing_support::ScratchFolder folder;
                const QString name = folder.file(".htpasswd");
                PasswordList list;
                PasswordFile file;
                platform::FileRecord& record = file.record();
                list.setText(sortedLines(lines));
                record.write(name, list.text(), record.status(name));
                const QByteArray written = readBytes(name);
                ASSERT_EQ(written, list.text());

                if (changedBeforeTheReload)
                    row.change(name, written);
                file.load(name, list);
                EXPECT_EQ(list.text(), shownText(readBytes(name)));
                platform::FileRecord::Status status = record.status(name);
                EXPECT_EQ(status.change, Change::None);
                EXPECT_EQ(status.now.digest, platform::fileDigest(readBytes(name)));
                if (changedBeforeTheReload)
                    continue;

                row.change(name, written);
                status = record.status(name);
                EXPECT_EQ(status.change, row.seen);
                EXPECT_EQ(status.now.digest, platform::fileDigest(readBytes(name)));
            }
        }
    }
}
