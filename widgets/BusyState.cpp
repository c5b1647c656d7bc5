#include "BusyState.h"

#include <QApplication>
#include <QProgressDialog>

#include <algorithm>

namespace platform {

namespace {

constexpr int Steps = 1000;

} // namespace

BusyState::BusyState()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_started.start();
}

BusyState::~BusyState()
{
    m_dialog.reset();
    QGuiApplication::restoreOverrideCursor();
}

void BusyState::progress(qint64 done, qint64 total)
{
    if (!m_dialog && m_started.elapsed() < ShowAfterMs)
        return;
    if (!m_dialog)
        show(Steps);
    const int value = total > 0 ? int(std::min(done, total) * Steps / total) : 0;
    if (value != m_dialog->value()) {
        m_dialog->setValue(value);
        repaint();
    }
}

void BusyState::showBusyIndicator()
{
    if (!m_dialog)
        show(0);
}

void BusyState::show(int maximum)
{
    // No title-bar close either: closing is the same as cancelling.
    m_dialog = std::make_unique<QProgressDialog>(
        QApplication::activeWindow(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_dialog->setWindowTitle(QGuiApplication::applicationDisplayName());
    m_dialog->setCancelButton(nullptr);
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setAutoReset(false);
    m_dialog->setAutoClose(false);
    m_dialog->setMinimumDuration(0);
    m_dialog->setRange(0, maximum);
    m_dialog->setValue(0);
    m_dialog->show();
    repaint();
}

void BusyState::repaint()
{
    // Paints the dialog; the user's input waits for the work's end.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace platform
