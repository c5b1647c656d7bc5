#pragma once

#include <QAccessible>
#include <QFrame>

class QWidget;

namespace platform {

// The role a screen reader is told for `widget`, a widget of a class of our own (Qt's own classes
// have theirs already): call it before the widget is first asked about. A main window is a
// window, a dialog a dialog, a panel a panel, where Qt would report each as a filler or a frame.
void setAccessibleRole(QWidget& widget, QAccessible::Role role);

// The panel of the designed windows: a frame to the eye, a panel to a screen reader.
class TPanel : public QFrame
{
    Q_OBJECT

public:
    explicit TPanel(QWidget* parent = nullptr);
};

} // namespace platform
