#pragma once

#include <QStyledItemDelegate>

namespace platform {

// Draws a row whose model says so under `role` with the style's warning sign before its text;
// the model's tooltip and accessible texts say why.
class MarkedLineDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    MarkedLineDelegate(int role, QObject* parent);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    int m_role;
};

} // namespace platform
