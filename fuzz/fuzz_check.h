// A broken property is a finding: print it and abort, so libFuzzer keeps the input.
#pragma once
#include <cstdio>
#include <cstdlib>

#define QV_FUZZ_CHECK(cond)                                                                  \
    do {                                                                                     \
        if (!(cond)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                    \
        }                                                                                    \
    } while (0)
