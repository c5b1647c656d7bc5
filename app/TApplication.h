#pragma once

#include <QApplication>

namespace platform {

// The application object. Its notify() is the last net for an exception that a handler let
// through: the event ends there and the default error box shows the failure.
class TApplication : public QApplication
{
    Q_OBJECT

public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace platform
