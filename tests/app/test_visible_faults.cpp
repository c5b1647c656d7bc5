// Faults a user saw, one row each: the busy dialog, the focus after a box of the new-project
// dialog, the focus at start, the refusal hints' place and the flat buttons' captions.

#include "TestSupport.h"

#include "BusyState.h"
#include "CaptionFit.h"
#include "MainWindowFixture.h"
#include "new_project.h"
#include "Startup.h"
#include "StillWorking.h"
#include "StrictDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QProgressDialog>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <initializer_list>
#include <vector>

using namespace testing_support;

namespace {

class VisibleFaults : public MainWindowFixture
{
protected:
    QRect global(const QWidget& widget) const
    {
        return {widget.mapToGlobal(QPoint()), widget.size()};
    }
};

// Counts the progress dialogs that come on the screen while it lives.
class ProgressDialogsShown : public QObject
{
public:
    ProgressDialogsShown() { qApp->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QProgressDialog*>(watched))
            ++count;
        return false;
    }
};

// The busy state's clock while it lives: it moves only when the test moves it.
class HeldClock
{
public:
    HeldClock() { platform::setBusyClock(&HeldClock::read); }
    ~HeldClock() { platform::setBusyClock(nullptr); }
    HeldClock(const HeldClock&) = delete;
    HeldClock& operator=(const HeldClock&) = delete;

    static void advance(qint64 ms) { now += ms; }

private:
    static qint64 read() { return now; }
    static inline qint64 now = 0;
};

} // namespace

TEST_F(VisibleFaults, TheBusyDialogComesByTheClockPaintedAndSaysWhatItWaitsFor)
{
    const HeldClock clock;
    {
        platform::BusyState busy(platform::BusyState::Work::Saving);
        clock.advance(platform::BusyState::ShowAfterMs - 1);
        platform::stillWorking();
        busy.progress(1, 2);
        EXPECT_EQ(busy.dialog(), nullptr) << "shown before the work has lasted";
        clock.advance(1);
        platform::stillWorking();
        const QProgressDialog* dialog = busy.dialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->windowHandle()->isExposed());
        EXPECT_EQ(dialog->labelText(), "Datei wird gespeichert …");
    }
    // Big, however long it takes to read while the clock stands: once the dialog came for every
    // file of 32 MiB or more.
    const QByteArray line = QByteArray(1 << 20, 'x') + "\r\n";
    writeBytes(folder->file(".htpasswd"), line.repeated(33));
    const ProgressDialogsShown shown;
    openPasswordFile(folder->file(".htpasswd"));
    EXPECT_EQ(shownLines().size(), 33);
    EXPECT_EQ(shown.count, 0);
}

TEST_F(VisibleFaults, AfterABoxOfTheNewProjectDialogTheKeysGoBackToIt)
{
    const auto dialogHasTheKeys = [] {
        return QGuiApplication::focusWindow() == new_project_form->windowHandle();
    };
    window().SpeedButton1Click();
    ASSERT_TRUE(QTest::qWaitFor(dialogHasTheKeys));
    const QtDialogsInstalled qt;
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            box->accept();
    });
    new_project_form->SpeedButton1Click(); // no name: a box says so
    EXPECT_TRUE(QTest::qWaitFor(dialogHasTheKeys));
}

TEST_F(VisibleFaults, AtStartNoKeyGoesIntoTheHiddenEditor)
{
    QWidget* focus = QApplication::focusWidget();
    if (focus) {
        EXPECT_TRUE(
            window().rect().intersects(QRect(focus->mapTo(&window(), QPoint()), focus->size())))
            << focus->objectName().toStdString();
    }
    QTest::keyClicks(&window(), "abc");
    EXPECT_EQ(window().flatmemo->Text(), "");
    // Once the window's timer has run: it enables the editor's save for a changed text.
    auto* timer = window().findChild<QTimer*>(QStringLiteral("Timer1"));
    ASSERT_NE(timer, nullptr);
    QSignalSpy ticked(timer, &QTimer::timeout);
    ASSERT_TRUE(ticked.wait());
    EXPECT_FALSE(window().SpeedButton3->isEnabled());
    // Tab finds nothing hidden either, and the editor takes keys again once it is in view.
    QTest::keyClick(&window(), Qt::Key_Tab);
    EXPECT_FALSE(window().flatmemo->hasFocus());
    EXPECT_FALSE(window().benutzer->hasFocus());
    window().accessbuttonClick();
    QTest::keyClick(&window(), Qt::Key_Tab);
    EXPECT_TRUE(window().flatmemo->hasFocus());
}

// Each field with what its hint must leave uncovered: in the add-user panel every control and
// label; in the smaller new-project dialog, where that leaves no room, the field and its label.
TEST_F(VisibleFaults, TheRefusalHintsStayInTheWindowClearOfTheLabelAndTheButton)
{
    writeBytes(folder->file(".htpasswd"), "");
    openPasswordFile(folder->file(".htpasswd"));
    window().neuClick();
    window().SpeedButton1Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(new_project_form));
    const QtDialogsInstalled qt;
    Tmain_form& w = window();
    Tnew_project_form& p = *new_project_form;
    const struct
    {
        QLineEdit* field;
        std::vector<const QWidget*> kept;
    } rows[] = {
        {w.benutzer, {w.Label3, w.benutzer, w.Label4, w.passwort, w.ok_button, w.can_button}},
        {w.passwort, {w.Label3, w.benutzer, w.Label4, w.passwort, w.ok_button, w.can_button}},
        {p.name, {p.Label1, p.name}},
        {p.pfad, {p.Label2, p.pfad}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.field->objectName().toStdString());
        row.field->setFocus();
        // A paste of two lines: every field refuses it.
        QGuiApplication::clipboard()->setText(QStringLiteral("a\n\nb"));
        row.field->paste();
        const auto* hint = row.field->window()->findChild<QLabel*>("refusalHint");
        ASSERT_NE(hint, nullptr);
        ASSERT_TRUE(hint->isVisible());
        EXPECT_TRUE(global(*row.field->window()).contains(hint->geometry()));
        for (const QWidget* kept : row.kept)
            EXPECT_FALSE(hint->geometry().intersects(global(*kept)))
                << kept->objectName().toStdString();
    }
}

// With DejaVu Sans, as a Linux desktop without the design's font has it, "&Neuer Benutzer" is
// wider than its button, and even DejaVu Sans Condensed needs two pixels more: each caption
// stays whole inside its button and group.
TEST_F(VisibleFaults, EveryFlatButtonShowsItsWholeCaption)
{
    const QString designed = QStringLiteral("MS Sans Serif");
    const QStringList before = QFont::substitutes(designed);
    for (const char* family : {"DejaVu Sans", "DejaVu Sans Condensed"}) {
        SCOPED_TRACE(family);
        QFont::removeSubstitutions(designed);
        QFont::insertSubstitution(designed, QString::fromLatin1(family));
        const auto windows = createWindows();
        QFont::removeSubstitutions(designed);
        QFont::insertSubstitutions(designed, before);
        for (QToolButton* button : windows->findChildren<QToolButton*>()) {
            SCOPED_TRACE(button->objectName().toStdString());
            EXPECT_LE(platform::captionWidth(*button), button->width());
            EXPECT_TRUE(button->parentWidget()->contentsRect().contains(button->geometry()));
        }
    }
}

// Where the editor would push the window past the screen's edge, the window moves in.
TEST_F(VisibleFaults, TheWidenedWindowMovesInToStayOnTheScreen)
{
    const QRect screen = window().screen()->availableGeometry();
    window().move(screen.right() - 400, 100);
    window().accessbuttonClick();
    ASSERT_EQ(window().width(), Tmain_form::ExpandedWidth);
    EXPECT_TRUE(screen.contains(window().frameGeometry()))
        << window().frameGeometry().x() << " " << window().frameGeometry().width();
    EXPECT_EQ(window().frameGeometry().top(), 100);
}
