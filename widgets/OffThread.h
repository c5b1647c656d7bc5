#pragma once

#include <functional>

namespace platform {

// Runs work on a thread of its own and returns when it is done; what it throws is thrown here.
// Work that ends within GraceMs leaves the windows as they were, too short to see. Longer work
// shows the busy state: every window is disabled and takes no input, so that no other command
// runs and nothing is typed meanwhile, while the windows go on painting and the timers firing.
inline constexpr int GraceMs = 50;
void runOffThread(const std::function<void()>& work);

} // namespace platform
