#include "AccessibleRole.h"

#include <QAccessibleWidget>
#include <QLatin1StringView>
#include <QVariant>
#include <QWidget>

namespace platform {

namespace {

constexpr const char* RoleProperty = "pfwAccessibleRole";

QAccessibleInterface* withRole(const QString& className, QObject* object)
{
    // Asked for each class from the object's own up: only the object's own class answers, so that
    // a base of ours never gives its role to a derived class of Qt's.
    if (!object || !object->isWidgetType() ||
        className != QLatin1StringView(object->metaObject()->className()))
        return nullptr;
    const QVariant role = object->property(RoleProperty);
    if (!role.isValid())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object),
                                 static_cast<QAccessible::Role>(role.toInt()));
}

} // namespace

void setAccessibleRole(QWidget& widget, QAccessible::Role role)
{
    // Installing twice keeps one.
    QAccessible::installFactory(withRole);
    widget.setProperty(RoleProperty, static_cast<int>(role));
}

TPanel::TPanel(QWidget* parent) : QFrame(parent)
{
    setAccessibleRole(*this, QAccessible::Pane);
}

} // namespace platform
