/*
 * Keeps one listener per thread; a thread that has installed none finds an empty function, and
 * stillWorking() does nothing there.
 */
#include "StillWorking.h"

#include <utility>

namespace platform {

namespace {

std::function<void()>& installedListener()
{
    thread_local std::function<void()> installed;
    return installed;
}

} // namespace

void stillWorking()
{
    if (const std::function<void()>& current = installedListener())
        current();
}

std::function<void()> setStillWorkingListener(std::function<void()> listener)
{
    // Passing an empty function removes the listener.
    return std::exchange(installedListener(), std::move(listener));
}

} // namespace platform
