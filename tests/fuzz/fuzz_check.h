// What the fuzz targets share: a property that must hold, and the end of
// the run with its name when it does not (libFuzzer keeps the input).
#pragma once

#include <cstdio>
#include <cstdlib>

namespace qv::fuzz {

inline void Require(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "property does not hold: %s\n", property);
    std::abort();
}

}  // namespace qv::fuzz
