#pragma once
// Reference lane values for checking the lane layer: zero, one, one half,
// ±0.01, each type's extremes, small and large magnitudes and mixed signs.

#include "Kernel/Containers/oVector.h"
#include "Simd/oSimd.h"

namespace oUTestValues
{
	extern const oCTBuffer<const oC4Float> a4fValues;      // 14 vectors of four floats
	extern const oCTBuffer<const int32_t[4]> a4i32Values;  // 14 of four int32
	extern const oCTBuffer<const uint32_t[4]> a4u32Values; // 15 of four uint32
	extern const oCTBuffer<const int16_t[8]> a8i16Values;  // 17 of eight int16
	extern const oCTBuffer<const uint16_t[8]> a8u16Values; // 18 of eight uint16
	extern const oCTBuffer<const int8_t[16]> a16i8Values;  // 15 of sixteen int8
	extern const oCTBuffer<const uint8_t[16]> a16u8Values; // 15 of sixteen uint8
	// The sixteen combinations of four bools, binary counting order with the
	// first bool as the high bit.
	extern const oCTBuffer<const oUSimdReinterpret> a4bValues;
} // namespace oUTestValues
