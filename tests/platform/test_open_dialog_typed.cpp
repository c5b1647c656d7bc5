#include "Dialogs.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTimer>

#include <functional>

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
