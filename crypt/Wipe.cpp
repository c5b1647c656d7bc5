#include "Wipe.h"

#include <string.h>

extern "C" void pfw_wipe(void* bytes, std::size_t size) noexcept
{
    explicit_bzero(bytes, size);
}
