/*
 * Zeroes the caller's buffer in place through explicit_bzero; the memory itself is not freed.
 */
#include "Wipe.h"

#include <cstring>

extern "C" void pfw_wipe(void* bytes, std::size_t size) noexcept
{
    ::explicit_bzero(bytes, size);
}
