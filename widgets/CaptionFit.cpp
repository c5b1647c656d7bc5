/*
 * Shrinks a tool button's font until the style's own size calculation for the caption fits the
 * button's current width, first by stretch, then by point size.
 */
#include "CaptionFit.h"

#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>

#include <initializer_list>

namespace platform {

namespace {

constexpr double SmallestPointSize = 6;

int widthIn(const QToolButton& button, const QFont& font)
{
    QStyleOptionToolButton option;
    option.initFrom(&button);
    option.fontMetrics = QFontMetrics(font);
    option.text = button.text();
    option.toolButtonStyle = button.toolButtonStyle();
    const QSize text = option.fontMetrics.size(Qt::TextShowMnemonic, button.text());
    return button.style()->sizeFromContents(QStyle::CT_ToolButton, &option, text, &button).width();
}

} // namespace

int captionWidth(const QToolButton& button)
{
    return widthIn(button, button.font());
}

void fitCaption(QToolButton& button)
{
    QFont font = button.font();
    const auto fits = [&] { return widthIn(button, font) <= button.width(); };
    // Each pass measures before it narrows, so the condensed face is first measured by the loop
    // below.
    for (const int stretch : {int(QFont::SemiCondensed), int(QFont::Condensed)}) {
        if (fits())
            break;
        font.setStretch(stretch);
    }
    // From 7 points it tries 6.5 and 6, then stops even if the caption is still too wide.
    while (!fits() && font.pointSizeF() > SmallestPointSize)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    if (font != button.font())
        button.setFont(font);
}

} // namespace platform
