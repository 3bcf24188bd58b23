// The range of a float array and whether every value is finite, in one
// pass four at a time where the processor has SSE2: the check a height
// field or any other large block of outside floats needs before use.
//
//     float lo, hi;
//     if (!oRangeOfFinite(heights, count, lo, hi)) ...   // a NaN or an infinity
//     oCopyRangeOfFinite(out, heights, count, lo, hi);    // the same, copying
//
// count > 0. lo and hi are written either way (meaningless when false).
// Pure functions: any thread may call them.
#pragma once

#include <cstddef>

bool oRangeOfFinite(float const* values, size_t count, float& lo, float& hi);
// Also copies the values to out (which must not overlap them) in the same pass.
bool oCopyRangeOfFinite(float* out, float const* values, size_t count, float& lo, float& hi);
