#include "TestSupport.h"

#include "Exceptions.h"
#include "FileRecord.h"
#include "PasswordFile.h"
#include "PasswordList.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>

using namespace passwords;
using testing_support::readBytes;
using testing_support::writeBytes;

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
