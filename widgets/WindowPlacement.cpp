#include "WindowPlacement.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

void place(QWidget& window, QMargins frame, const FrameOrigin& origin)
{
    window.setGeometry(clientGeometryFor(window.size(), frame, origin));
}

// Places the window once more on its first exposure, then goes.
class FramedPlacement : public QObject
{
public:
    FramedPlacement(QWidget& window, FrameOrigin origin)
        : QObject(&window), m_window(window), m_origin(std::move(origin))
    {
        m_window.windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && m_window.windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            place(m_window, frameMargins(m_window), m_origin);
            deleteLater();
        }
        return false;
    }

private:
    QWidget& m_window;
    FrameOrigin m_origin;
};

} // namespace

QPoint centredFrameOrigin(const QRect& area, QSize frameSize)
{
    return area.topLeft() +
           QPoint((area.width() - frameSize.width()) / 2, (area.height() - frameSize.height()) / 2);
}

QRect clientGeometryFor(QSize clientSize, QMargins frame, const FrameOrigin& origin)
{
    const QPoint frameOrigin = origin(clientSize.grownBy(frame));
    return {frameOrigin + QPoint(frame.left(), frame.top()), clientSize};
}

void placeByFrame(QWidget& window, QMargins expectedFrame, FrameOrigin origin)
{
    place(window, expectedFrame, origin);
    // The window manager frames a window as it maps it: only then are its margins known.
    window.winId();
    if (!window.windowHandle()->isExposed())
        new FramedPlacement(window, std::move(origin));
}

QMargins frameMargins(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle && handle->isVisible() ? handle->frameMargins() : QMargins();
}

} // namespace platform
