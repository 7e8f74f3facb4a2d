#pragma once

#include <cstdio>
#include <cstdlib>

#include "platform/result.h"

// A benchmark's own reads and writes must not fail: one that does ends the run, saying why.
template<typename T> void Must(const Platform::Result<T>& result)
{
    if (!result) {
        std::fprintf(stderr, "%s: %s\n", result.Error().Path.c_str(),
                     result.Error().Reason.c_str());
        std::abort();
    }
}
