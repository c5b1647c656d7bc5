#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

namespace platform {

// Where the frame of `frameSize` starts when centred in `area`; halves are whole numbers.
QPoint centredFrameOrigin(const QRect& area, QSize frameSize);

// Where a frame of `frameSize` that is to start at `wanted` starts so that it lies within `area`:
// at `wanted` where it fits, else moved in no further than needed. A frame larger than the area
// starts at its left or top edge, so that the title bar stays within reach.
QPoint keptWithin(const QRect& area, QPoint wanted, QSize frameSize);

// The client size of a window that wants `wanted`, on a screen whose available area is `area`,
// framed by the window manager's `frame`: as wanted where it fits, else as large as the area
// leaves in each direction.
QSize fittedClientSize(QSize wanted, const QRect& area, QMargins frame);

// The top-level `window` at its own size, made smaller where that does not fit `area`, centred
// there by its frame; `expectedFrame` as for placeByFrame.
void fitCentred(QWidget& window, const QRect& area, QMargins expectedFrame);

// From now on the top-level `window` moves in to its screen's available area whenever it is
// shown or grows. Where the platform places windows itself (Wayland) the move does nothing.
void keepOnScreen(QWidget& window);

// Where a hint of `hintSize` goes for the control at `control`, both in the coordinates of the
// window whose client area is `window`: inside the window, clear of every rectangle in
// `keepClear`, as near above or below the control as that allows, starting at its left edge
// where the width allows. Below the control, over its lower part, when no such place exists.
QRect hintPlace(const QRect& window, const QRect& control, QSize hintSize,
                const QList<QRect>& keepClear);

// The client rectangle of a window of `clientSize` whose frame, the client grown by the window
// manager's `frame` margins, starts at origin(frame size).
using FrameOrigin = std::function<QPoint(QSize frameSize)>;
QRect clientGeometryFor(QSize clientSize, QMargins frame, const FrameOrigin& origin);

// Places the top-level `window` by its outer frame: now, with `expectedFrame` as the margins
// (those of a window the manager has framed already), and once more when the window is first
// shown on the screen, since the manager's frame is known only once it has framed the window.
void placeByFrame(QWidget& window, QMargins expectedFrame, FrameOrigin origin);

// The frame margins of a shown top-level window, none for a window not yet shown.
QMargins frameMargins(const QWidget& window);

} // namespace platform
