#pragma once

#include <functional>

namespace platform {

// Long work below the windows (reading a big file, sorting its lines) says now and then that it is
// still at it, so that whoever waits for it can show that it does; the work knows nothing of
// widgets. Without a listener a call costs a test.
void stillWorking();

// Installs the listener of the calling thread and returns the one before. Work on another thread
// calls none: a listener paints windows, which only the GUI thread may.
std::function<void()> setStillWorkingListener(std::function<void()> listener);

} // namespace platform
