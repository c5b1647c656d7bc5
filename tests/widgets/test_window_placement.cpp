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

#include <string>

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

// A 1280x1024 screen at scale factors 1, 1.5 and 2 (Qt's logical pixels are the physical ones
// divided by the factor), openbox's frame around each window: the main window collapsed and
// expanded at its designed place, the new-project dialog centred over it, a box centred on the
// screen. Each stays whole on the screen where it fits, at its place where that fits.
TEST(WindowPlacement, EveryWindowStaysOnTheScreenAtEveryScale)
{
    const QMargins openbox(1, 20, 1, 1);
    const QSize collapsed = QSize(304, 337).grownBy(openbox);
    const QSize expanded = QSize(641, 337).grownBy(openbox);
    const QSize project = QSize(241, 153).grownBy(openbox);
    const QPoint designed(361, 184);
    const struct
    {
        const char* row;
        double scale;
        QSize frame;
        QPoint wanted; // where the window's own rule puts it
        QPoint expected;
    } cases[] = {
        {"1, collapsed", 1, collapsed, designed, designed},
        {"1, expanded", 1, expanded, designed, designed},
        {"1.5, collapsed", 1.5, collapsed, designed, designed},
        {"1.5, expanded: in from the right", 1.5, expanded, designed, {210, 184}},
        {"2, collapsed: up and in", 2, collapsed, designed, {334, 154}},
        {"2, expanded: wider than the screen, at its left", 2, expanded, designed, {0, 154}},
        {"2, dialog over the expanded window",
         2,
         project,
         centredFrameOrigin(QRect(QPoint(0, 154), expanded), project),
         {200, 246}},
        {"2, dialog over a window pushed off the bottom right",
         2,
         project,
         centredFrameOrigin(QRect(QPoint(500, 400), expanded), project),
         {397, 338}},
        {"2, dialog over a window off the top left",
         2,
         project,
         centredFrameOrigin(QRect(QPoint(-600, -300), expanded), project),
         {0, 0}},
        {"1.5, a box taller than the screen",
         1.5,
         QSize(400, 900),
         centredFrameOrigin(QRect(0, 0, 853, 682), QSize(400, 900)),
         {226, 0}},
    };
    for (const auto& c : cases) {
        const QRect screen(0, 0, int(1280 / c.scale), int(1024 / c.scale));
        const QPoint origin = keptWithin(screen, c.wanted, c.frame);
        EXPECT_EQ(origin, c.expected) << c.row;
        const QRect frame(origin, c.frame);
        if (c.frame.width() <= screen.width() && c.frame.height() <= screen.height()) {
            EXPECT_TRUE(screen.contains(frame)) << c.row << ": " << text(frame);
        }
    }
}

// The add-user panel as designed, in the window's coordinates: the refusal hint of either field
// goes where it covers neither field, nor a label that names one, nor a button.
TEST(WindowPlacement, AHintGoesWhereItCoversNoControl)
{
    const QRect window(4, 0, 296, 337);
    const QRect label3(16, 16, 71, 13), benutzer(16, 40, 273, 21), label4(16, 72, 46, 13),
        passwort(16, 96, 273, 21), ok(72, 136, 161, 25), cancel(120, 176, 75, 25),
        buttons(12, 262, 280, 62);
    const QList<QRect> controls{label3, benutzer, label4, passwort, ok, cancel, buttons};
    const struct
    {
        const char* row;
        QRect field;
        QSize hint;
        QRect expected;
    } cases[] = {
        {"one line under benutzer fits nowhere nearer than below the panel",
         benutzer,
         {290, 11},
         {10, 61, 290, 11}},
        {"two lines under benutzer", benutzer, {290, 30}, {10, 201, 290, 30}},
        {"two lines under passwort", passwort, {290, 30}, {10, 201, 290, 30}},
        {"narrow, from the field's left, under the button",
         passwort,
         {100, 30},
         {16, 161, 100, 30}},
        {"no room anywhere: over the field's lower part", passwort, {290, 400}, {10, 0, 290, 337}},
    };
    for (const auto& c : cases) {
        QList<QRect> others = controls;
        others.removeAll(c.field);
        const QRect place = hintPlace(window, c.field, c.hint, others);
        EXPECT_EQ(text(place), text(c.expected)) << c.row;
    }
}
