#pragma once

#include <functional>

class QString;

// No exception may cross Qt's event loop. Every handler runs through runGuarded(): a failure ends
// the handler where it happened and shows the default error box; the program goes on.
namespace platform {

void runGuarded(const std::function<void()>& handler) noexcept;

// Shows the exception being handled in the default error box. Call only inside a catch block.
void showCurrentException() noexcept;

// For a command that shows one text for every ordinary failure: a link the program does not
// follow, a file out of reach and a failure of the administrator's helper are no ordinary
// failure, and nothing else names them, so their own message is shown in the default error box
// instead. Call only inside a catch block.
void showFailure(const QString& ordinaryText) noexcept;

// Wraps a handler for QObject::connect; the signal's arguments are ignored.
template <typename Handler> auto guarded(Handler handler)
{
    return [handler = std::move(handler)](auto&&...) { runGuarded(handler); };
}

} // namespace platform
