#include "Kernel/Numbers/oFloatRange.h"

#include <algorithm>
#include <cmath>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace
{
	// Infinities end up in lo or hi; NaN is flagged on its own, as min and
	// max may drop it. Four independent accumulators of four lanes keep the
	// pass at the loads' pace rather than at the latency of one chain.
	template <bool t_bCopy>
	bool oRangeOf(float* out, float const* v, size_t count, float& lo, float& hi)
	{
		size_t i = 0;
		bool nan = false;
		lo = hi = v[0];
#ifdef __SSE2__
		__m128 const first = _mm_set1_ps(v[0]);
		__m128 lo4[4] = {first, first, first, first}, hi4[4] = {first, first, first, first};
		__m128 nan4 = _mm_cmpunord_ps(first, first);
		for (; i + 16 <= count; i += 16)
			for (unsigned k = 0; k < 4; ++k)
			{
				__m128 const x = _mm_loadu_ps(v + i + 4 * k);
				if constexpr (t_bCopy)
					_mm_storeu_ps(out + i + 4 * k, x);
				lo4[k] = _mm_min_ps(lo4[k], x);
				hi4[k] = _mm_max_ps(hi4[k], x);
				nan4 = _mm_or_ps(nan4, _mm_cmpunord_ps(x, x));
			}
		for (; i + 4 <= count; i += 4)
		{
			__m128 const x = _mm_loadu_ps(v + i);
			if constexpr (t_bCopy)
				_mm_storeu_ps(out + i, x);
			lo4[0] = _mm_min_ps(lo4[0], x);
			hi4[0] = _mm_max_ps(hi4[0], x);
			nan4 = _mm_or_ps(nan4, _mm_cmpunord_ps(x, x));
		}
		__m128 const l = _mm_min_ps(_mm_min_ps(lo4[0], lo4[1]), _mm_min_ps(lo4[2], lo4[3]));
		__m128 const h = _mm_max_ps(_mm_max_ps(hi4[0], hi4[1]), _mm_max_ps(hi4[2], hi4[3]));
		alignas(16) float ls[4], hs[4];
		_mm_store_ps(ls, l);
		_mm_store_ps(hs, h);
		for (unsigned k = 0; k < 4; ++k)
		{
			lo = std::min(lo, ls[k]);
			hi = std::max(hi, hs[k]);
		}
		nan = _mm_movemask_ps(nan4) != 0;
#endif
		for (; i < count; ++i)
		{
			if constexpr (t_bCopy)
				out[i] = v[i];
			lo = std::min(lo, v[i]);
			hi = std::max(hi, v[i]);
			nan = nan || v[i] != v[i];
		}
		return !nan && std::isfinite(lo) && std::isfinite(hi);
	}
} // namespace

bool oRangeOfFinite(float const* values, size_t count, float& lo, float& hi) { return oRangeOf<false>(nullptr, values, count, lo, hi); }

bool oCopyRangeOfFinite(float* out, float const* values, size_t count, float& lo, float& hi)
{
	return oRangeOf<true>(out, values, count, lo, hi);
}
