#include "BusyState.h"

#include "StillWorking.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

constexpr int Steps = 1000;
// A busy bar moves on this often while the work reports no steps.
constexpr int RepaintEveryMs = 100;
// How long a new dialog may take to come on the screen before the work goes on regardless.
constexpr int ExposeWithinMs = 500;

qint64 steadyClock()
{
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

BusyClock clockInUse = steadyClock;

} // namespace

void setBusyClock(BusyClock clock)
{
    clockInUse = clock ? clock : steadyClock;
}

qint64 busyClock()
{
    return clockInUse();
}

BusyState::BusyState(Work work) : m_work(work), m_started(busyClock())
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_outerListener = setStillWorkingListener([this] { stillWorking(); });
}

BusyState::~BusyState()
{
    setStillWorkingListener(std::move(m_outerListener));
    m_dialog.reset();
    QGuiApplication::restoreOverrideCursor();
}

QString BusyState::label(Work work)
{
    switch (work) {
    case Work::Loading:
        return QCoreApplication::translate("platform", "Datei wird geladen …");
    case Work::Saving:
        return QCoreApplication::translate("platform", "Datei wird gespeichert …");
    case Work::Hashing:
        break;
    }
    return QCoreApplication::translate("platform", "Passwort wird verarbeitet …");
}

void BusyState::progress(qint64 done, qint64 total)
{
    if (!due())
        return;
    if (!m_dialog)
        show(Steps);
    if (m_dialog->maximum() == 0)
        m_dialog->setRange(0, Steps);
    const int value = total > 0 ? int(std::min(done, total) * Steps / total) : 0;
    if (value != m_dialog->value()) {
        m_dialog->setValue(value);
        repaint();
    }
}

void BusyState::stillWorking()
{
    if (!due())
        return;
    if (!m_dialog)
        show(0);
    else if (busyClock() - m_painted >= RepaintEveryMs)
        repaint();
}

void BusyState::show(int maximum)
{
    // No title-bar close either: closing is the same as cancelling.
    QWidget* owner = QApplication::activeWindow();
    m_dialog = std::make_unique<QProgressDialog>(owner, Qt::Dialog | Qt::CustomizeWindowHint |
                                                            Qt::WindowTitleHint);
    m_dialog->setWindowTitle(QGuiApplication::applicationDisplayName());
    m_dialog->setLabelText(label(m_work));
    m_dialog->setCancelButton(nullptr);
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setAutoReset(false);
    m_dialog->setAutoClose(false);
    m_dialog->setMinimumDuration(0);
    m_dialog->setRange(0, maximum);
    m_dialog->setValue(0);
    // Centred on the screen as the boxes are, and within it.
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    fitCentred(*m_dialog, screen->availableGeometry(), owner ? frameMargins(*owner) : QMargins());
    m_dialog->show();
    // Painted whole before the work goes on: one pass of the events would leave a frame without
    // its inside until the window manager has mapped the window.
    QElapsedTimer waited;
    waited.start();
    while (!m_dialog->windowHandle()->isExposed() && waited.elapsed() < ExposeWithinMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    m_dialog->repaint();
    repaint();
}

void BusyState::repaint()
{
    // Paints the dialog; the user's input waits for the work's end.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_painted = busyClock();
}

} // namespace platform
