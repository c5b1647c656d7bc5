/*
 * Puts a warning icon into the style option of rows whose data under m_role is true, and leaves
 * the painting to the base class.
 */
#include "MarkedLineDelegate.h"

#include <QApplication>
#include <QStyle>

namespace platform {

MarkedLineDelegate::MarkedLineDelegate(int role, QObject* parent)
    : QStyledItemDelegate(parent), m_role(role)
{}

void MarkedLineDelegate::initStyleOption(QStyleOptionViewItem* option,
                                         const QModelIndex& index) const
{
    // Must run first: it fills in the font metrics used below and the model's own decoration,
    // which would otherwise replace the icon.
    QStyledItemDelegate::initStyleOption(option, index);
    if (!index.data(m_role).toBool())
        return;
    const QStyle* style = option->widget ? option->widget->style() : QApplication::style();
    option->icon = style->standardIcon(QStyle::SP_MessageBoxWarning, option, option->widget);
    option->features |= QStyleOptionViewItem::HasDecoration;
    // One text line high, as every row of the list is.
    const int side = option->fontMetrics.height();
    option->decorationSize = QSize(side, side);
}

} // namespace platform
