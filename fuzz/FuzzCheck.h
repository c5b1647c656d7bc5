#pragma once

#include <cstdio>
#include <cstdlib>

// A broken property aborts: libFuzzer keeps the input as a crash file, the corpus test fails.
#define FUZZ_CHECK(condition, message)                                                             \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n  (%s)\n", __FILE__, __LINE__,     \
                         message, #condition);                                                     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
