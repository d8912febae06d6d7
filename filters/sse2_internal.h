// Whether the filters may use SSE2 (every x86-64 has it): QV_FILTERS_SSE2 is
// defined, and the intrinsics declared, only then. Every filter that has a
// sixteen-bytes-at-a-time path tests this one macro.
#pragma once

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define QV_FILTERS_SSE2 1
#endif
