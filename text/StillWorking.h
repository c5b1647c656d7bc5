#pragma once

#include <functional>

namespace platform {

// Long work below the windows (reading a big file, sorting its lines) says now and then that it is
// still at it, so that whoever waits for it can show that it does; the work knows nothing of
// widgets. Without a listener a call costs a test.
void stillWorking();

// Installs the listener for the calling work's thread, the program's one; returns the one before.
std::function<void()> setStillWorkingListener(std::function<void()> listener);

} // namespace platform
