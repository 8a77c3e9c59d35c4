#pragma once

#include <cstdio>
#include <cstdlib>

// What a fuzz target holds of every input. A broken invariant aborts, so
// libFuzzer keeps the input and prints the stack like any other crash.
#define FUZZ_CHECK(condition, what)                                                    \
    do {                                                                               \
        if (!(condition)) {                                                            \
            std::fprintf(stderr, "%s:%d: %s (%s)\n", __FILE__, __LINE__, what, #condition); \
            std::abort();                                                              \
        }                                                                              \
    } while (false)
