#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

namespace platform {

// Where the frame of `frameSize` starts when centred in `area`; halves are whole numbers.
QPoint centredFrameOrigin(const QRect& area, QSize frameSize);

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
