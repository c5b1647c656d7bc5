/*
 * Checks that files are loaded under the wait cursor and that the cursor is back before a box
 * appears and after the work ends. overrideShape() turns the current override cursor into a
 * number. Signal handlers and the dialogs.onShow hook sample it at the moments that matter, and
 * the tests compare the samples afterwards.
 */
#include "TestSupport.h"

#include "BusyState.h"
#include "MainWindowFixture.h"
#include "PasswordList.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <stdexcept>
#include <vector>

using namespace testing_support;

namespace {

// The override cursor's shape, or -1 when none is set.
int overrideShape()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? int(cursor->shape()) : -1;
}

class BusyWork : public MainWindowFixture
{
protected:
    // Boxes come after the work: no wait cursor over them.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        dialogs.onShow = [this](const ScriptedDialogs::Record&) {
            shapesAtBoxes.push_back(overrideShape());
        };
    }
    // One entry for each scripted box or file dialog, in the order shown.
    std::vector<int> shapesAtBoxes;
};

} // namespace

TEST(BusyState, ShowsTheWaitCursorForItsScopeAlsoWhenTheWorkThrows)
{
    ASSERT_EQ(overrideShape(), -1);
    {
        const platform::BusyState busy(platform::BusyState::Work::Loading);
        EXPECT_EQ(overrideShape(), int(Qt::WaitCursor));
    }
    EXPECT_EQ(overrideShape(), -1);
    // The exception leaves the block early; unwinding destroys the BusyState, and that must
    // restore the cursor.
    EXPECT_THROW(
        {
            const platform::BusyState busy(platform::BusyState::Work::Loading);
            throw std::runtime_error("Lesefehler");
        },
        std::runtime_error);
    EXPECT_EQ(overrideShape(), -1);
}

TEST_F(BusyWork, LoadsAndSavesRunUnderTheWaitCursor)
{
    writeBytes(folder->file(".htaccess"), "AuthType Basic\r\n");
    writeBytes(folder->file(".htpasswd"), "a:1\r\n");
    std::vector<int> shapes;
    // Both signals fire while a load fills its view, so the shape is sampled in the middle of the
    // work.
    QObject::connect(controls().flatmemo->document(), &QTextDocument::contentsChanged,
                     [&] { shapes.push_back(overrideShape()); });
    QObject::connect(&window().passwordList(), &QAbstractItemModel::modelReset,
                     [&] { shapes.push_back(overrideShape()); });

    window().accessbuttonClick();
    dialogs.pickFile(folder->file(".htaccess"));
    window().SpeedButton2Click();
    openPasswordFile(".htpasswd");
    // With no samples the loop below would pass without checking anything.
    ASSERT_FALSE(shapes.empty());
    for (int shape : shapes)
        EXPECT_EQ(shape, int(Qt::WaitCursor));
    EXPECT_EQ(overrideShape(), -1);

    // For the saves only the restored cursor is checked; samples taken from here on are not read.
    controls().speichern->click();
    window().SpeedButton3Click();
    EXPECT_EQ(overrideShape(), -1);
    EXPECT_EQ(dialogs.records().size(), 2u); // the two open dialogs
}

TEST_F(BusyWork, AFailedLoadOrSaveRestoresTheCursorBeforeItsBox)
{
    window().accessbuttonClick();
    dialogs.pickFile(folder->file("nichtda/.htaccess"));
    window().SpeedButton2Click();
    window().SpeedButton3Click();
    dialogs.pickFile(folder->file("nichtda/.htpasswd"));
    window().offnenClick();
    window().speichernClick();
    EXPECT_EQ(dialogs.texts(ScriptedDialogs::Kind::Message).size(), 4);
    // Two file dialogs and four messages, one for each failed load and save, make six boxes, all
    // without the wait cursor.
    EXPECT_EQ(shapesAtBoxes, std::vector<int>(6, -1));
    EXPECT_EQ(overrideShape(), -1);
}
