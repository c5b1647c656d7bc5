#include "TestSupport.h"

#include "MainWindowFixture.h"
#include "new_project.h"

#include <QApplication>
#include <QImage>
#include <QItemSelectionModel>
#include <QListView>

using namespace testing_support;

namespace {

class WindowLook : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // A blinking cursor in a field would make two pictures of the same panel differ.
        m_flashTime = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
    }
    void TearDown() override
    {
        // The flash time belongs to the whole application, so without this later tests in the same
        // process would keep the 0.
        QApplication::setCursorFlashTime(m_flashTime);
        MainWindowFixture::TearDown();
    }

    QImage panelPicture()
    {
        const QImage all = window().grab().toImage();
        const QRect panel = controls().new_user->geometry();
        return all.copy(
            QRect(panel.topLeft() * all.devicePixelRatio(), panel.size() * all.devicePixelRatio()));
    }

private:
    int m_flashTime = 0;
};

} // namespace

TEST_F(WindowLook, TheAddUserPanelHidesTheListAndItsSelectionBehindIt)
{
    writeBytes(folder->file(".htpasswd"), "");
    openPasswordFile(folder->file(".htpasswd"));
    window().neuClick();
    ASSERT_EQ(controls().new_user->pos(), QPoint(8, 8));
    const QImage overEmptyList = panelPicture();

    QByteArray lines;
    for (int i = 0; i < 20; ++i)
        lines += "user" + QByteArray::number(i) + ":WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW\r\n";
    writeBytes(folder->file(".htpasswd"), lines);
    window().refreshClick();
    ASSERT_EQ(shownLines().size(), 20);
    QAbstractItemView& list = *controls().ListBox1;
    list.selectionModel()->select(list.model()->index(3, 0), QItemSelectionModel::ClearAndSelect);
    ASSERT_EQ(selectedIndex(), 3);
    const QImage overFullList = panelPicture();

    EXPECT_TRUE(overFullList == overEmptyList) << "the list shows through the panel";
    const QRgb selection = list.palette().color(QPalette::Highlight).rgb();
    int selectionPixels = 0;
    for (int y = 0; y < overFullList.height(); ++y)
        for (int x = 0; x < overFullList.width(); ++x)
            selectionPixels += overFullList.pixel(x, y) == selection;
    EXPECT_EQ(selectionPixels, 0);
}

// A tool window with its caption alone: no system menu and no buttons in its title bar, so that
// the window manager leaves the caption room; "&Erstellen" and "&Abbrechen" close it.
TEST_F(WindowLook, TheNewProjectDialogIsAToolWindowWithACaptionAndNoButtons)
{
    EXPECT_EQ(new_project_form->windowFlags(),
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

TEST_F(WindowLook, TheNewProjectDialogFirstShowsCentredOverTheMainWindowButNotOffTheScreen)
{
    window().move(-250, -200);
    window().SpeedButton1Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(new_project_form));
    // Centred over a window moved that far up and left, the dialog would begin beyond the screen's
    // corner; it is expected in the corner instead.
    EXPECT_EQ(new_project_form->frameGeometry().topLeft(), QPoint(0, 0));
}
