#pragma once

class QToolButton;

namespace platform {

// The width the button's style needs for its whole caption in the button's font.
int captionWidth(const QToolButton& button);

// A caption wider than its button (a font with wider letters than the design's, a translation)
// gets a narrower face of the font, or else a smaller size, until it fits: the design's sizes
// stay, and no letter is cut off.
void fitCaption(QToolButton& button);

} // namespace platform
