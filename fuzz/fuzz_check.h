// A property of a fuzz target that fails names itself before the fuzzer reports the crash.
#pragma once

#include <cstdio>   // Required for: std::fprintf
#include <cstdlib>  // Required for: std::abort

#define CHECK(cond)                                               \
    do {                                                          \
        if (!(cond)) {                                            \
            std::fprintf(stderr, "property failed: %s\n", #cond); \
            std::abort();                                         \
        }                                                         \
    } while (false)
