#pragma once

#include <cstddef>

// Overwrites bytes that held a password or what was derived from it, in a way the compiler may
// not drop as a dead store. A function of its own unit, so that the crypt test can see each call.
extern "C" void pfw_wipe(void* bytes, std::size_t size) noexcept;

template <typename T> void wipe(T& object) noexcept
{
    pfw_wipe(&object, sizeof object);
}
