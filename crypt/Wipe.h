#pragma once

#include <cstddef>
#include <string>

// Overwrites bytes that held a password or what was derived from it, in a way the compiler may
// not drop as a dead store. A function of its own unit, so that the crypt test can see each call.
extern "C" void pfw_wipe(void* bytes, std::size_t size) noexcept;

template <typename T> void wipe(T& object) noexcept
{
    pfw_wipe(&object, sizeof object);
}

// Overwrites a string's bytes when the scope ends, also when it ends by an exception.
class WipeOnExit
{
public:
    explicit WipeOnExit(std::string& bytes) noexcept : m_bytes(bytes) {}
    ~WipeOnExit() { pfw_wipe(m_bytes.data(), m_bytes.size()); }
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;

private:
    std::string& m_bytes;
};
