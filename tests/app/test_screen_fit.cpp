// Every window of the program on small screens at the scales users set: each one, Qt's file and
// progress dialogs included, lies within the screen's available area with all of its controls.

#include "TestSupport.h"

#include "CaptionFit.h"
#include "MainWindowFixture.h"
#include "new_project.h"
#include "WindowPlacement.h"

#include <QFileDialog>
#include <QProgressDialog>

#include <cmath>

using namespace testing_support;

namespace {

using ScreenFit = MainWindowFixture;

// The client rectangle, in the coordinates of `window`, of `widget`.
QRect inWindow(QWidget& window, QWidget& widget)
{
    return {widget.mapTo(&window, QPoint()), widget.size()};
}

TEST_F(ScreenFit, EveryWindowLiesWithinSmallScreensAtEveryScale)
{
    // A window manager's frame: a title bar and thin borders, in logical pixels.
    const QMargins frame(2, 24, 2, 2);
    QFileDialog files;
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.adjustSize();
    QProgressDialog progress;
    progress.setCancelButton(nullptr);
    progress.adjustSize();
    // More than 1024 x 768 at a scale of 2 leaves: the dialog must shrink there.
    ASSERT_GT(files.height() + frame.top() + frame.bottom(), 384);

    for (const QSize screen : {QSize(1024, 768), QSize(1280, 1024)}) {
        for (const double scale : {1.0, 1.5, 2.0}) {
            const QRect area(0, 0, int(std::lround(screen.width() / scale)),
                             int(std::lround(screen.height() / scale)));
            SCOPED_TRACE(QStringLiteral("%1x%2 at %3")
                             .arg(screen.width())
                             .arg(screen.height())
                             .arg(scale)
                             .toStdString());
            const int expanded = Tmain_form::expandedWidthWithin(area, frame);
            const struct
            {
                const char* window;
                QSize wanted;
                QSize smallest; // below this Qt would not make it
                QPoint origin;  // where it goes where it fits
            } windows[] = {
                {"main window",
                 {Tmain_form::CollapsedWidth, Tmain_form::ClientHeight},
                 {Tmain_form::CollapsedWidth, Tmain_form::ClientHeight},
                 Tmain_form::DesignedPosition},
                {"main window with the editor",
                 {expanded, Tmain_form::ClientHeight},
                 {Tmain_form::CollapsedWidth, Tmain_form::ClientHeight},
                 Tmain_form::DesignedPosition},
                {"new-project dialog", new_project_form->size(), new_project_form->size(),
                 platform::centredFrameOrigin(area, new_project_form->size().grownBy(frame))},
                {"file dialog", files.size(), files.minimumSizeHint(),
                 platform::centredFrameOrigin(area, files.size().grownBy(frame))},
                {"progress dialog", progress.size(), progress.minimumSizeHint(),
                 platform::centredFrameOrigin(area, progress.size().grownBy(frame))},
            };
            for (const auto& w : windows) {
                SCOPED_TRACE(w.window);
                const QSize client = platform::fittedClientSize(w.wanted, area, frame);
                const QSize framed = client.grownBy(frame);
                const QRect placed(platform::keptWithin(area, w.origin, framed), framed);
                EXPECT_TRUE(area.contains(placed)) << placed.x() << "," << placed.y() << " "
                                                   << placed.width() << "x" << placed.height();
                EXPECT_TRUE(client.width() >= w.smallest.width() &&
                            client.height() >= w.smallest.height());
                const QSize whole = w.wanted.grownBy(frame);
                if (whole.width() <= area.width() && whole.height() <= area.height()) {
                    EXPECT_EQ(client, w.wanted);
                }
            }

            // The editor laid out for the width it gets: memo and both buttons whole in sight,
            // each caption whole on its button.
            window().layOutEditor(expanded);
            const QRect clientArea(0, 0, expanded, Tmain_form::ClientHeight);
            for (QWidget* control : {static_cast<QWidget*>(window().flatmemo),
                                     static_cast<QWidget*>(window().SpeedButton2),
                                     static_cast<QWidget*>(window().SpeedButton3)})
                EXPECT_TRUE(clientArea.contains(inWindow(window(), *control)))
                    << control->objectName().toStdString();
            for (QToolButton* button : {window().SpeedButton2, window().SpeedButton3})
                EXPECT_LE(platform::captionWidth(*button), button->width())
                    << button->objectName().toStdString();
        }
    }
}

TEST_F(ScreenFit, TheEditorKeepsItsDesignedLayoutWhereTheScreenHasRoom)
{
    window().accessbuttonClick();
    EXPECT_EQ(window().width(), Tmain_form::ExpandedWidth);
    EXPECT_EQ(inWindow(window(), *window().flatmemo), QRect(304, 8, 329, 281));
    EXPECT_EQ(inWindow(window(), *window().SpeedButton2), QRect(304 + 7, 291 + 11, 155, 22));
    EXPECT_EQ(inWindow(window(), *window().SpeedButton3), QRect(304 + 168, 291 + 11, 155, 22));
    window().accessbuttonClick();
    EXPECT_EQ(window().width(), Tmain_form::CollapsedWidth);
}

} // namespace
