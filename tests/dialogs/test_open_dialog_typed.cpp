#include "TestSupport.h"

#include "Dialogs.h"
#include "MainWindowFixture.h"
#include "StrictDialogs.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <initializer_list>
#include <optional>

using namespace platform;
using testing_support::ScratchFolder;

namespace {

const OpenFileRequest passwordRequest{"htpasswd öffnen", "htpasswd Dateien", ".htpasswd*",
                                      "htpasswd", QString()};
const OpenFileRequest accessRequest{"htaccess öffnen", "htaccess Dateien", ".htaccess", "htaccess",
                                    QString()};

// Opens the Qt file dialog as the program does and runs `act` on it once it is up. A dialog that
// `act` leaves open is rejected a moment later, so that a test fails rather than hangs.
std::optional<QString> withRealFileDialog(OpenFileRequest request,
                                          const std::function<void(QFileDialog&)>& act)
{
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        act(*dialog);
        QTimer::singleShot(500, dialog, [dialog] { dialog->reject(); });
    });
    const std::optional<QString> picked = dialogs().openFile(request);
    EXPECT_TRUE(seen);
    return picked;
}

} // namespace

TEST(QtFileDialog, TheFilterBoxShowsTheDescriptionAloneAndThePatternStillFilters)
{
    const testing_support::QtDialogsInstalled realBoxes;
    ScratchFolder folder;
    for (const OpenFileRequest& request : {passwordRequest, accessRequest}) {
        withRealFileDialog(request, [&](QFileDialog& dialog) {
            auto* filterBox = dialog.findChild<QComboBox*>("fileTypeCombo");
            ASSERT_NE(filterBox, nullptr);
            EXPECT_EQ(filterBox->currentText(), request.filterDescription);
            EXPECT_EQ(filterBox->count(), 1);
            auto* files = dialog.findChild<QFileSystemModel*>();
            ASSERT_NE(files, nullptr);
            EXPECT_EQ(files->nameFilters(), QStringList{request.filterPattern});
            dialog.reject();
        });
    }
}

// Typed with one key event per character into the name field, as the keyboard sends it, from
// the file's own folder with its name filled in (a second opening) and from the folder above.
TEST(QtFileDialog, ATypedPathIsOpenedWhateverTheFolderIsCalled)
{
    const testing_support::QtDialogsInstalled realBoxes;
    ScratchFolder folder;
    const struct
    {
        const char* folderName;
        const OpenFileRequest& request;
        const char* fileName;
    } cases[] = {
        {"C", accessRequest, ".htaccess"},    {"D", accessRequest, ".htaccess"},
        {"Cx", accessRequest, ".htaccess"},   {"C", passwordRequest, ".htpasswd"},
        {"ab", passwordRequest, ".htpasswd"},
    };
    for (const auto& c : cases) {
        const QString sub = folder.file(QString("deep/%1").arg(c.folderName));
        QDir().mkpath(sub);
        const QString file = sub + '/' + c.fileName;
        testing_support::writeBytes(file, "AuthType Basic\r\n");
        for (const QString& start : {file, folder.file("deep/x")}) {
            const std::string row = std::string(c.folderName) + "/" + c.fileName + " from " +
                                    QFileInfo(start).dir().dirName().toStdString();
            OpenFileRequest request = c.request;
            request.fileName = start;
            bool enabled = false;
            const std::optional<QString> picked =
                withRealFileDialog(request, [&](QFileDialog& dialog) {
                    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
                    ASSERT_NE(name, nullptr);
                    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
                    name->setFocus();
                    name->selectAll();
                    testing_support::typeKeys(name, file);
                    // The dialog looks the typed name up on its own time.
                    auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
                    enabled = QTest::qWaitFor(
                        [&] { return buttons->button(QDialogButtonBox::Open)->isEnabled(); });
                    QTest::keyClick(name, Qt::Key_Return);
                });
            EXPECT_TRUE(enabled) << row;
            EXPECT_EQ(picked, std::optional<QString>(file)) << row;
        }
    }
}
