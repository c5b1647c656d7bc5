#pragma once

// The process's own memory as the kernel counts it, for the benchmarks' peak figures.

#include <fstream>
#include <string>

namespace bench {

// A field of /proc/self/status in bytes ("VmRSS:", "VmHWM:"); 0 where it is missing.
inline long statusBytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == field) {
            long kib = 0;
            status >> kib;
            return kib * 1024;
        }
    }
    return 0;
}

// The resident high-water mark, restarted at the current resident set.
inline void restartPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace bench
