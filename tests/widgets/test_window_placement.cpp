#include "TestSupport.h"

#include "Dialogs.h"
#include "StrictDialogs.h"
#include "WindowPlacement.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

using namespace platform;

namespace {

std::string text(const QRect& r)
{
    return QString("%1,%2 %3x%4")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

} // namespace

// Frames as window managers draw them: none, openbox's (a 20-pixel title bar, a 1-pixel border)
// and one wider at the bottom than at the top.
TEST(WindowPlacement, TheOuterFrameIsCentredWhateverTheWindowManagerAdds)
{
    const struct
    {
        const char* row;
        QRect area;
        QSize client;
        QMargins frame;
        QRect expectedClient;
    } cases[] = {
        {"no frame", {0, 0, 1280, 1024}, {200, 100}, {}, {540, 462, 200, 100}},
        {"openbox on the screen",
         {0, 0, 1280, 1024},
         {200, 100},
         {1, 20, 1, 1},
         {540, 471, 200, 100}},
        {"openbox over the main window",
         {361, 184, 305, 358},
         {241, 153},
         {1, 20, 1, 1},
         {393, 296, 241, 153}},
        {"odd halves round down", {0, 0, 101, 101}, {10, 10}, {0, 1, 0, 0}, {45, 46, 10, 10}},
        {"thick bottom", {100, 100, 400, 300}, {100, 100}, {2, 2, 2, 30}, {250, 186, 100, 100}},
    };
    for (const auto& c : cases) {
        const QRect client = clientGeometryFor(
            c.client, c.frame, [&](QSize frame) { return centredFrameOrigin(c.area, frame); });
        EXPECT_EQ(text(client), text(c.expectedClient)) << c.row;
    }
}

// The window manager's frame is not known before it has framed the window: the first guess of
// the margins is corrected once the window shows.
TEST(WindowPlacement, AWrongGuessOfTheFrameIsMendedWhenTheWindowShows)
{
    QWidget window;
    window.setFixedSize(200, 100);
    const QRect area(0, 0, 1000, 800);
    placeByFrame(window, QMargins(0, 40, 0, 0),
                 [&](QSize frame) { return centredFrameOrigin(area, frame); });
    EXPECT_EQ(window.geometry(), QRect(400, 370, 200, 100));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QMargins real = window.windowHandle()->frameMargins();
    ASSERT_NE(real, QMargins(0, 40, 0, 0));
    EXPECT_EQ(window.frameGeometry().center(), area.center()) << text(window.frameGeometry());
    EXPECT_EQ(window.frameGeometry().size(), QSize(200, 100).grownBy(real));
}

TEST(QtBoxes, SitWithTheirOuterFrameInTheMiddleOfTheScreen)
{
    const testing_support::QtDialogsInstalled realBoxes;
    QRect frame;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box)
            return;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
        frame = box->frameGeometry();
        box->accept();
    });
    showMessage("Datei gespeichert.");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_FALSE(frame.isEmpty());
    EXPECT_EQ(frame.topLeft(), centredFrameOrigin(screen, frame.size())) << text(frame);
}
