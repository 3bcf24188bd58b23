// The eight-lane operations of the AVX2 rebuild (V, c_uLanes, the float
// operations, the in-lane shuffles, the row loads and stores, the turns),
// then the rebuild itself: included by oParticleBillboards.cpp once for
// AVX2 with FMA and once more for AVX-512, whose 32 vector registers keep a
// group's values out of memory. The same operations either way (no fusing:
// the build does not contract), two groups of four in the two halves of a
// register.

using V = __m256;
constexpr unsigned c_uLanes = 8;
inline V Set1(float x) { return _mm256_set1_ps(x); }
inline V Zero() { return _mm256_setzero_ps(); }
inline V Load(float const* x) { return _mm256_load_ps(x); }
inline void Store(float* to, V x) { _mm256_store_ps(to, x); }
inline V Add(V a, V b) { return _mm256_add_ps(a, b); }
inline V Sub(V a, V b) { return _mm256_sub_ps(a, b); }
inline V Mul(V a, V b) { return _mm256_mul_ps(a, b); }
inline V Div(V a, V b) { return _mm256_div_ps(a, b); }
inline V Sqrt(V a) { return _mm256_sqrt_ps(a); }
inline V And(V a, V b) { return _mm256_and_ps(a, b); }
inline V Or(V a, V b) { return _mm256_or_ps(a, b); }
inline V AndNot(V a, V b) { return _mm256_andnot_ps(a, b); }
inline V CmpLt(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_LT_OS); }
inline V CmpLe(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_LE_OS); }
inline V CmpGt(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_GT_OS); }
inline V CmpNeq(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_NEQ_UQ); }
inline int MoveMask(V a) { return _mm256_movemask_ps(a); }
inline V Blend(V mask, V a, V b) { return _mm256_blendv_ps(b, a, mask); }
inline V UnpackLow(V a, V b) { return _mm256_unpacklo_ps(a, b); }
inline V UnpackHigh(V a, V b) { return _mm256_unpackhi_ps(a, b); }
inline V Low2(V a, V b) { return _mm256_shuffle_ps(a, b, _MM_SHUFFLE(1, 0, 1, 0)); }
inline V High2(V a, V b) { return _mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 2, 3, 2)); }
inline V Floor(V x) { return _mm256_round_ps(x, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC); }
// Row i: particle i's floats in the low half, particle i + 4's in the high.
template <class P>
inline V LoadRows(P const& p, unsigned i, unsigned at)
{
	return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(p[i] + at)), _mm_loadu_ps(p[i + 4] + at), 1);
}
// As the SSE2 one, the low halves to particles 0-3 and the high to
// 4-7, in 32-byte stores where a vertex's floats run on.
inline void PutVertex(float* vertex, __m128 const* colors, V const* normalU, V const* vPos, V const* zExtra, V const* tangent)
{
	for (unsigned j = 0; j < 4; ++j)
	{
		float* const low = vertex + 76 * j;
		float* const high = vertex + 76 * (j + 4);
		__m128 const colorLow = colors[j], colorHigh = colors[j + 4];
		_mm256_storeu_ps(low, _mm256_insertf128_ps(_mm256_castps128_ps256(colorLow), _mm256_castps256_ps128(normalU[j]), 1));
		_mm256_storeu_ps(high, _mm256_blend_ps(normalU[j], _mm256_castps128_ps256(colorHigh), 0x0F));
		_mm256_storeu_ps(low + 8, _mm256_permute2f128_ps(vPos[j], zExtra[j], 0x20));
		_mm256_storeu_ps(high + 8, _mm256_permute2f128_ps(vPos[j], zExtra[j], 0x31));
		_mm_storeu_ps(low + 15, _mm256_castps256_ps128(tangent[j]));
		_mm_storeu_ps(high + 15, _mm256_extractf128_ps(tangent[j], 1));
	}
}
#if defined(__GLIBC__)
constexpr bool c_bLaneTurns = true;
[[gnu::always_inline]] inline void TurnLanes(V angle, V& c, V& s)
{
#if defined(TARN_PARTICLE_TURNS8)
	// AVX-512: the eight lanes' doubles in one register.
	int const slow = oParticleTurnsFma::Lanes8(angle, c, s);
#else
	__m128 const low = _mm256_castps256_ps128(angle), high = _mm256_extractf128_ps(angle, 1);
	__m128 cLow, sLow, cHigh, sHigh;
	int const slow = oParticleTurnsFma::Lanes(low, cLow, sLow) | oParticleTurnsFma::Lanes(high, cHigh, sHigh) << 4;
	c = _mm256_set_m128(cHigh, cLow);
	s = _mm256_set_m128(sHigh, sLow);
#endif
	if (slow)
	{
		alignas(32) float angles[8], cosines[8], sines[8];
		_mm256_store_ps(angles, angle);
		_mm256_store_ps(cosines, c);
		_mm256_store_ps(sines, s);
		oParticleTurnsFma::SlowLanes(slow, angles, cosines, sines);
		c = _mm256_load_ps(cosines);
		s = _mm256_load_ps(sines);
	}
}
#else
constexpr bool c_bLaneTurns = false;
#endif
#include "Render/Draw/oParticleQuadLanes.inl"

// The indices as the SSE2 fill writes them, 32 bytes at a time: a block of
// particles fills whole vectors, and the next block's are this block's plus
// a constant (wrapping in T as the scalar fill does).
template <class T>
void FillIndices(T* out, bool triangles, unsigned n)
{
	constexpr unsigned lanes = 32 / sizeof(T);
	unsigned const perParticle = triangles ? 6 : 4;
	unsigned const block = triangles ? lanes / 2 : lanes / 4;
	unsigned const vectors = perParticle * block / lanes;
	unsigned const blocks = n / block;
	if (blocks > 0)
	{
		alignas(32) T first[3 * lanes];
		FillIndicesScalar(first, triangles, 0, block);
		__m256i q[3];
		for (unsigned v = 0; v < vectors; ++v) q[v] = _mm256_load_si256(reinterpret_cast<__m256i const*>(first) + v);
		T const step = T((triangles ? 4 : 1) * block);
		__m256i const delta = sizeof(T) == 2 ? _mm256_set1_epi16(short(step)) : _mm256_set1_epi32(int(step));
		__m256i_u* to = reinterpret_cast<__m256i_u*>(out);
		if (vectors == 3)
			for (unsigned b = 0; b < blocks; ++b, to += 3)
				for (unsigned v = 0; v < 3; ++v)
				{
					_mm256_storeu_si256(to + v, q[v]);
					q[v] = sizeof(T) == 2 ? _mm256_add_epi16(q[v], delta) : _mm256_add_epi32(q[v], delta);
				}
		else
			for (unsigned b = 0; b < blocks; ++b, ++to)
			{
				_mm256_storeu_si256(to, q[0]);
				q[0] = sizeof(T) == 2 ? _mm256_add_epi16(q[0], delta) : _mm256_add_epi32(q[0], delta);
			}
	}
	FillIndicesScalar(out + size_t(blocks) * block * perParticle, triangles, blocks * block, n - blocks * block);
}
