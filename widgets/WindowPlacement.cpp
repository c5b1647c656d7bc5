/*
 * Sets top-level windows on the screen by their outer frame instead of their client area, and
 * finds room for a hint next to a control. fitCentred settles a size and passes placeByFrame a
 * function from frame size to origin; that is applied at once with the expected margins, and again
 * by FramedPlacement with the real ones on first exposure. keptWithin is the clamp that centring,
 * OnScreen and the hint share.
 */
#include "WindowPlacement.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <utility>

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
        // The handle exists here because placeByFrame calls winId() first.
        m_window.windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt also sends Expose when a window stops being exposed, hence the second test.
        if (event->type() == QEvent::Expose && m_window.windowHandle()->isExposed()) {
            // Removed before the move, so that an exposure it causes does not place the window
            // again.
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

class OnScreen : public QObject
{
public:
    explicit OnScreen(QWidget& window) : QObject(&window), m_window(window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only Resize and Show count, so the Move event from the move() below does not lead back
        // here.
        if (watched == &m_window && m_window.isVisible() &&
            (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
            const QRect frame = m_window.frameGeometry();
            const QPoint inside =
                keptWithin(m_window.screen()->availableGeometry(), frame.topLeft(), frame.size());
            if (inside != frame.topLeft())
                m_window.move(inside);
        }
        return false;
    }

private:
    QWidget& m_window;
};

// The first start from `from` on, going down or up, at which the rows [y, y + height) stay clear
// of every blocked span and inside [low, high); nothing when none does.
std::optional<int> freeStart(int from, int height, int low, int high, bool downwards,
                             const QList<std::pair<int, int>>& blocked)
{
    int y = from;
    for (;;) {
        if (y < low || y + height > high)
            return std::nullopt;
        const auto hit =
            std::find_if(blocked.begin(), blocked.end(), [&](const std::pair<int, int>& span) {
                return y < span.second && span.first < y + height;
            });
        if (hit == blocked.end())
            return y;
        // The overlap test makes each jump go strictly onwards, so the loop ends. Downwards from
        // 50 with height 20 and spans [40, 60) and [65, 70), y goes to 60, then 70.
        y = downwards ? hit->second : hit->first - height;
    }
}

} // namespace

QPoint keptWithin(const QRect& area, QPoint wanted, QSize frameSize)
{
    const auto axis = [](int want, int start, int length, int size) {
        // The outer max lets the start edge win when size exceeds length: from 0 with length 100,
        // size 120 gives 0, not -20.
        return std::max(start, std::min(want, start + length - size));
    };
    return {axis(wanted.x(), area.x(), area.width(), frameSize.width()),
            axis(wanted.y(), area.y(), area.height(), frameSize.height())};
}

QSize fittedClientSize(QSize wanted, const QRect& area, QMargins frame)
{
    return wanted.boundedTo(area.size().shrunkBy(frame));
}

void fitCentred(QWidget& window, const QRect& area, QMargins expectedFrame)
{
    window.adjustSize();
    window.resize(fittedClientSize(window.size(), area, expectedFrame));
    // The area is captured by value because the function may run again after this call has
    // returned.
    placeByFrame(window, expectedFrame, [area](QSize frame) {
        return keptWithin(area, centredFrameOrigin(area, frame), frame);
    });
}

void keepOnScreen(QWidget& window)
{
    // The window is the filter's parent and deletes it.
    new OnScreen(window);
}

QRect hintPlace(const QRect& window, const QRect& control, QSize hintSize,
                const QList<QRect>& keepClear)
{
    const int width = std::min(hintSize.width(), window.width());
    const int x = keptWithin(window, control.topLeft(), QSize(width, 0)).x();
    const QRect columns(x, window.top(), width, window.height());
    // What the hint must not cover, as spans of rows in the columns it takes.
    QList<std::pair<int, int>> blocked{{control.top(), control.bottom() + 1}};
    for (const QRect& clear : keepClear)
        if (clear.intersects(columns))
            blocked.append({clear.top(), clear.bottom() + 1});
    // QRect::bottom() is the last row inside, so one more gives the open end that freeStart
    // expects.
    const int high = window.bottom() + 1;
    const std::optional<int> below =
        freeStart(control.bottom() + 1, hintSize.height(), window.top(), high, true, blocked);
    const std::optional<int> above = freeStart(control.top() - hintSize.height(), hintSize.height(),
                                               window.top(), high, false, blocked);
    // The smaller gap to the control wins, a tie going below. For control rows 100 to 119, a hint
    // 20 high and [120, 130) blocked, below starts at 130 with gap 10 and above at 80 with gap 0,
    // so above is taken.
    int y = 0;
    if (below && above)
        y = *below - (control.bottom() + 1) <= control.top() - (*above + hintSize.height())
                ? *below
                : *above;
    else if (below || above)
        y = below ? *below : *above;
    else
        y = std::max(window.top(), std::min(control.bottom() + 1, high) - hintSize.height());
    return {x, y, width, std::min(hintSize.height(), window.height())};
}

QPoint centredFrameOrigin(const QRect& area, QSize frameSize)
{
    return area.topLeft() +
           QPoint((area.width() - frameSize.width()) / 2, (area.height() - frameSize.height()) / 2);
}

QRect clientGeometryFor(QSize clientSize, QMargins frame, const FrameOrigin& origin)
{
    // With a client of 200 by 100 and margins of 2, but 30 on top, origin gets 204 by 132; an
    // answer of (10, 10) puts the client at (12, 40).
    const QPoint frameOrigin = origin(clientSize.grownBy(frame));
    return {frameOrigin + QPoint(frame.left(), frame.top()), clientSize};
}

void placeByFrame(QWidget& window, QMargins expectedFrame, FrameOrigin origin)
{
    // This must come before origin is moved from below.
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
