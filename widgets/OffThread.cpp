#include "OffThread.h"

#include "BusyState.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QList>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <exception>
#include <memory>

namespace platform {

namespace {

// Drops what the user does, the window manager's close included, while it lives. Disabled
// windows ignore most of it already; a close and a shortcut they would still take.
class InputBlock : public QObject
{
public:
    InputBlock() { qApp->installEventFilter(this); }
    ~InputBlock() override { qApp->removeEventFilter(this); }
    InputBlock(const InputBlock&) = delete;
    InputBlock& operator=(const InputBlock&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            return true;
        case QEvent::Close:
            return event->spontaneous();
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

// The windows, disabled for the busy state and enabled again with the focus where it was.
class DisabledWindows
{
public:
    DisabledWindows() : m_focus(QApplication::focusWidget())
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isEnabled()) {
                window->setEnabled(false);
                m_windows << window;
            }
        }
    }
    ~DisabledWindows()
    {
        for (const QPointer<QWidget>& window : m_windows) {
            if (window)
                window->setEnabled(true);
        }
        if (m_focus)
            m_focus->setFocus(Qt::OtherFocusReason);
    }
    DisabledWindows(const DisabledWindows&) = delete;
    DisabledWindows& operator=(const DisabledWindows&) = delete;

private:
    QList<QPointer<QWidget>> m_windows;
    QPointer<QWidget> m_focus;
};

} // namespace

void runOffThread(const std::function<void()>& work)
{
    std::exception_ptr failure;
    const std::unique_ptr<QThread> thread(QThread::create([&work, &failure] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    // Bound before the start: the quit is queued whenever the work ends, so the loop below cannot
    // miss it.
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    if (!thread->wait(QDeadlineTimer(GraceMs))) {
        const BusyState busy(BusyState::Work::Hashing);
        const DisabledWindows disabled;
        const InputBlock block;
        loop.exec();
        // The application's exit ends every loop, this one before the work.
        thread->wait();
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace platform
