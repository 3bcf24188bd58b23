#include "Render/Draw/oParticleBillboards.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <cstring>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "Render/Draw/oDrawPrimitive.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Shaders/oShaderParam.h"

namespace
{
	// Normalises as oCVec3::Normalize does, operation for operation (the
	// written bytes must not change), but inline: a rebuild normalises up to
	// three times a particle.
	oCVec3 Normalised(oCVec3 v)
	{
		float const sq = v.GetSquareNorm();
		if (sq <= c_fVecNormalizeSqEpsilon)
			return v;
		v *= 1.f / std::sqrt(sq);
		return v;
	}

	// Any component that differs; a NaN differs from everything.
	bool Differs(oCVec3 const& a, oCVec3 const& b) { return !(a.m_fX == b.m_fX && a.m_fY == b.m_fY && a.m_fZ == b.m_fZ); }

	// fmod(whole, columns) of a whole frame number by a whole column count,
	// to the bit, from the quotient the row needs anyway (no library call,
	// no integer division): below 2^23 every product and difference here is
	// exact, and a quotient rounded up to the next whole number is undone.
	// The zero keeps the frame's sign, as fmod's does.
	float FrameColumn(float whole, float columns, float quotient)
	{
		float const magnitude = std::fabs(whole);
		if (!(magnitude < 8388608.f) || !(columns < 8388608.f))
			return std::fmod(whole, columns);
		float column = magnitude - std::floor(std::fabs(quotient)) * columns;
		if (column < 0.f)
			column += columns;
		return std::copysign(column, whole);
	}

	// A frame of the sprite sheet: where the four corners' coordinates move.
	struct oSSheetFrame
	{
		bool m_bFramed;
		float m_fColumn, m_fRow, m_fColumns, m_fRows;
	};

#if defined(__SSE2__)
	// Writes the four vertices of a quad, each in five 16-byte stores (the
	// fifth overlaps the fourth on the zero pad between them, so nothing
	// past the vertex is touched). Lane by lane the same float operations as
	// one vertex at a time, so the bytes are the same.
	class oCQuadWriter
	{
	public:
		explicit oCQuadWriter(oCVec2 const* uvs)
			: m_qU(_mm_setr_ps(uvs[0].m_fX, uvs[1].m_fX, uvs[2].m_fX, uvs[3].m_fX)),
			  m_qV(_mm_setr_ps(uvs[0].m_fY, uvs[1].m_fY, uvs[2].m_fY, uvs[3].m_fY))
		{
		}

		void Write(float* out, oCParticleTankSprite const& p, oCVec3 const& normal, oCVec3 const& tangent, oCVec3 const* corners,
			oSSheetFrame const& frame) const
		{
			__m128 u = _mm_add_ps(m_qU, _mm_set1_ps(p.m_v2UvOffset.m_fX));
			__m128 v = _mm_add_ps(m_qV, _mm_set1_ps(p.m_v2UvOffset.m_fY));
			if (frame.m_bFramed)
			{
				u = _mm_div_ps(_mm_add_ps(u, _mm_set1_ps(frame.m_fColumn)), _mm_set1_ps(frame.m_fColumns));
				v = _mm_div_ps(_mm_add_ps(v, _mm_set1_ps(frame.m_fRow)), _mm_set1_ps(frame.m_fRows));
			}
			__m128 const zero = _mm_setzero_ps();
			__m128 const color = _mm_setr_ps(p.m_oColor.m_fR, p.m_oColor.m_fG, p.m_oColor.m_fB, p.m_oColor.m_fA);
			__m128 const n = _mm_setr_ps(normal.m_fX, normal.m_fY, normal.m_fZ, 0.f);
			__m128 const padTangent = _mm_setr_ps(0.f, tangent.m_fX, tangent.m_fY, tangent.m_fZ);
			__m128 const extra = _mm_setr_ps(p.m_fRandom, 0.f, 0.f, 0.f);
			_Vertex<0>(out, color, n, u, v, corners[0], extra, padTangent, zero);
			_Vertex<1>(out + 19, color, n, u, v, corners[1], extra, padTangent, zero);
			_Vertex<2>(out + 38, color, n, u, v, corners[2], extra, padTangent, zero);
			_Vertex<3>(out + 57, color, n, u, v, corners[3], extra, padTangent, zero);
		}

	private:
		template <int K>
		static void _Vertex(float* out, __m128 color, __m128 n, __m128 u, __m128 v, oCVec3 const& at, __m128 extra,
			__m128 padTangent, __m128 zero)
		{
			// normal x, y, z, u
			__m128 const nzU = _mm_shuffle_ps(n, u, _MM_SHUFFLE(K, K, 2, 2));
			__m128 const normalU = _mm_shuffle_ps(n, nzU, _MM_SHUFFLE(2, 0, 1, 0));
			// v, 0, position x, y
			__m128 const vZero = _mm_shuffle_ps(v, zero, _MM_SHUFFLE(0, 0, K, K));
			__m128 const xy = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<__m128i_u const*>(&at.m_fX))); // unaligned
			__m128 const vPos = _mm_shuffle_ps(vZero, xy, _MM_SHUFFLE(1, 0, 2, 0));
			// position z, extra, 0, 0
			__m128 const zExtra = _mm_unpacklo_ps(_mm_set_ss(at.m_fZ), extra);
			_mm_storeu_ps(out + 0, color);
			_mm_storeu_ps(out + 4, normalU);
			_mm_storeu_ps(out + 8, vPos);
			_mm_storeu_ps(out + 12, zExtra);
			_mm_storeu_ps(out + 15, padTangent);
		}

		__m128 m_qU, m_qV;
	};
#else
	class oCQuadWriter
	{
	public:
		explicit oCQuadWriter(oCVec2 const* uvs) : m_pUvs(uvs) {}

		void Write(float* out, oCParticleTankSprite const& p, oCVec3 const& normal, oCVec3 const& tangent, oCVec3 const* corners,
			oSSheetFrame const& frame) const
		{
			for (unsigned k = 0; k < 4; ++k)
			{
				oCParticlesInterlacedVertex& v = reinterpret_cast<oCParticlesInterlacedVertex*>(out)[k];
				v.m_afColor[0] = p.m_oColor.m_fR;
				v.m_afColor[1] = p.m_oColor.m_fG;
				v.m_afColor[2] = p.m_oColor.m_fB;
				v.m_afColor[3] = p.m_oColor.m_fA;
				_Put3(v.m_afNormal, normal);
				float cu = m_pUvs[k].m_fX + p.m_v2UvOffset.m_fX;
				float cv = m_pUvs[k].m_fY + p.m_v2UvOffset.m_fY;
				if (frame.m_bFramed)
				{
					cu = (cu + frame.m_fColumn) / frame.m_fColumns;
					cv = (cv + frame.m_fRow) / frame.m_fRows;
				}
				v.m_afUv[0] = cu;
				v.m_afUv[1] = cv;
				v.m_fPad0 = 0.f;
				_Put3(v.m_afPosition, corners[k]);
				v.m_afUv2[0] = p.m_fRandom;
				v.m_afUv2[1] = 0.f;
				v.m_fPad1 = 0.f;
				_Put3(v.m_afTangent, tangent);
			}
		}

	private:
		static void _Put3(float* out, oCVec3 const& v)
		{
			out[0] = v.m_fX;
			out[1] = v.m_fY;
			out[2] = v.m_fZ;
		}

		oCVec2 const* m_pUvs;
	};
#endif
} // namespace

bool oCParticleBillboardBuilder::NeedRebuild(oSParticleDrawData const& data, oCMatrix4 const& camera)
{
	oCParticleTank* tank = data.m_pTank;
	if (!tank)
		return false;
	int const mode = tank->m_eRebuildMode;
	if (mode != oCParticleTank::ERebuildMode::OnDemand && mode != oCParticleTank::ERebuildMode::OnDemandOrCamera)
		return true;
	if (tank->m_iRebuildCounter != tank->m_iLastRebuildCounter)
	{
		tank->m_iLastRebuildCounter = tank->m_iRebuildCounter;
		return true;
	}
	if (mode == oCParticleTank::ERebuildMode::OnDemand)
		return false;
	oCVec3 const at = camera.GetRow(2);
	oCVec3 const up = camera.GetRow(1);
	float const t = tank->m_fCamMoveTolerance;
	if (t * t > 0.f)
		return tank->m_v3LastCamAt.GetSquareDistance(at) > t * t || tank->m_v3LastCamUp.GetSquareDistance(up) > t * t;
	if (t == 0.f)
		return Differs(tank->m_v3LastCamAt, at) || Differs(tank->m_v3LastCamUp, up);
	return false;
}

unsigned oCParticleBillboardBuilder::ListParticles(oCParticleTank const& tank, bool sort, oCVec3 const& eye)
{
	unsigned const slots = tank.m_aParticles.GetLength();
	unsigned const wanted = std::min(tank.m_uParticleCount, slots);
	if (m_aSortList.GetLength() < wanted)
		m_aSortList.SetLength(wanted);
	oSSortEntry* list = m_aSortList.GetData();
	oCParticleTankSprite const* particles = tank.m_aParticles.GetData();
	unsigned n = 0;
	if (tank.m_bCompact)
		for (; n < wanted; ++n)
			list[n].m_pParticle = particles + n;
	else
		for (unsigned i = 0; i < slots && n < wanted; ++i)
			if (particles[i].m_fLife > 0.f)
				list[n++].m_pParticle = particles + i;
	if (sort)
	{
		for (unsigned i = 0; i < n; ++i)
		{
			float const d = list[i].m_pParticle->m_v3Pos.GetSquareDistance(eye);
			// A NaN key would break the ordering the sort relies on: such a particle goes last.
			list[i].m_fSquareDistance = d == d ? d : -1.f;
		}
		std::sort(list, list + n, [](oSSortEntry const& a, oSSortEntry const& b) { return a.m_fSquareDistance > b.m_fSquareDistance; });
	}
	return n;
}

namespace
{
	// What every quad of one rebuild shares.
	struct oSQuadFrame
	{
		oCVec3 m_v3Right, m_v3Up, m_v3Back, m_v3Eye;
		unsigned m_uType;
		float m_fColumns, m_fRows;
		bool m_bSheet;
	};

	// cos and sin of a turn, the one place every path takes them from: glibc's
	// sincosf, the call the compiler makes of std::cos and std::sin anyway.
	inline void Turn(float angle, float& c, float& s)
	{
#if defined(__GLIBC__)
		sincosf(angle, &s, &c);
#else
		c = std::cos(angle);
		s = std::sin(angle);
#endif
	}
} // namespace

#if defined(__SSE2__) && defined(__GLIBC__)
// glibc's sincosf (since 2.28) as its FMA build computes it, four angles at
// a time: in double precision, the quadrant n = round(x · 2/π) by its
// truncate-and-shift, x - n · π/2 fused, the sine and cosine polynomials
// with its coefficients and fusions, then the swap and signs of the
// quadrant. Below 2^-12 the sine is the angle and the cosine 1; from 120
// up, and NaN, the angle goes to the library. oParticleTurns checks this
// against the library before first use.
// The library's constants, shared by the four- and eight-lane turns: the
// quadrant scale (2/pi times 2^24), pi/2, and the sine and cosine
// polynomials' coefficients.
namespace oParticleTurnsFma
{
	constexpr double c_dQuadrantScale = 0x1.45f306dc9c883p+23;
	constexpr double c_dHalfPi = 0x1.921fb54442d18p+0;
	constexpr double c_dS1 = -0x1.555545995a603p-3;
	constexpr double c_dS2 = 0x1.1107605230bc4p-7;
	constexpr double c_dS3 = -0x1.994eb3774cf24p-13;
	constexpr double c_dC1 = -0x1.ffffffd0c621cp-2;
	constexpr double c_dC2 = 0x1.55553e1068f19p-5;
	constexpr double c_dC3 = -0x1.6c087e89a359dp-10;
	constexpr double c_dC4 = 0x1.99343027bf8c3p-16;
} // namespace oParticleTurnsFma
#pragma GCC push_options
#pragma GCC target("avx2,fma")
namespace oParticleTurnsFma
{
	namespace
	{
		inline __m256d Pd(double x) { return _mm256_set1_pd(x); }

		// Four angles' cosines and sines; the bits of the lanes left to the
		// library (from 120 up, NaN).
		[[gnu::always_inline]] inline int Lanes(__m128 y, __m128& cosines, __m128& sines)
		{
			__m128 const magnitude = _mm_andnot_ps(_mm_set1_ps(-0.f), y);
			__m256d const x = _mm256_cvtps_pd(y);
			__m128i const n =
				_mm_srai_epi32(_mm_add_epi32(_mm256_cvttpd_epi32(_mm256_mul_pd(x, Pd(c_dQuadrantScale))), _mm_set1_epi32(0x800000)), 24);
			__m256d const xr = _mm256_fnmadd_pd(_mm256_cvtepi32_pd(n), Pd(c_dHalfPi), x);
			// The sine's sign flips in quadrants 1 and 2 (the library's sign
			// table), the cosine's in 2 and 3 (its second coefficient table,
			// each cosine coefficient negated: the result negated).
			__m256i const n64 = _mm256_cvtepi32_epi64(n);
			__m256d const sinSign = _mm256_castsi256_pd(_mm256_slli_epi64(_mm256_xor_si256(n64, _mm256_srli_epi64(n64, 1)), 63));
			__m256d const cosSign = _mm256_castsi256_pd(_mm256_slli_epi64(_mm256_srli_epi64(n64, 1), 63));
			__m256d const xs = _mm256_xor_pd(xr, sinSign);
			__m256d const x2 = _mm256_mul_pd(xr, xr);
			__m256d const s1 = _mm256_fmadd_pd(x2, Pd(c_dS3), Pd(c_dS2));
			__m256d const c2 = _mm256_fmadd_pd(x2, Pd(c_dC4), Pd(c_dC3));
			__m256d const x3 = _mm256_mul_pd(x2, xs);
			__m256d const x4 = _mm256_mul_pd(x2, x2);
			__m256d const x5 = _mm256_mul_pd(x2, x3);
			__m256d const x6 = _mm256_mul_pd(x2, x4);
			__m256d const c1 = _mm256_fmadd_pd(x2, Pd(c_dC1), Pd(1.0));
			__m256d const s = _mm256_fmadd_pd(x3, Pd(c_dS1), xs);
			__m256d const c = _mm256_fmadd_pd(x4, Pd(c_dC2), c1);
			__m128 const sine = _mm256_cvtpd_ps(_mm256_fmadd_pd(s1, x5, s));
			__m128 const cosine = _mm256_cvtpd_ps(_mm256_xor_pd(_mm256_fmadd_pd(c2, x6, c), cosSign));
			// Odd quadrants swap the two.
			__m128 const odd = _mm_castsi128_ps(_mm_slli_epi32(n, 31));
			__m128 const tiny = _mm_cmplt_ps(magnitude, _mm_set1_ps(0x1p-12f));
			sines = _mm_blendv_ps(_mm_blendv_ps(sine, cosine, odd), y, tiny);
			cosines = _mm_blendv_ps(_mm_blendv_ps(cosine, sine, odd), _mm_set1_ps(1.f), tiny);
			return _mm_movemask_ps(_mm_cmpnlt_ps(magnitude, _mm_set1_ps(120.f)));
		}

		// The library's turns of the lanes in slow (bits from Lanes).
		inline void SlowLanes(int slow, float const* angles, float* cosines, float* sines)
		{
			for (unsigned j = 0; slow; ++j, slow >>= 1)
				if (slow & 1)
					Turn(angles[j], cosines[j], sines[j]);
		}

		void Turns(float const* angles, unsigned n, float* cosines, float* sines)
		{
			unsigned i = 0;
			for (; i + 4 <= n; i += 4)
			{
				__m128 c, s;
				int const slow = Lanes(_mm_loadu_ps(angles + i), c, s);
				_mm_storeu_ps(cosines + i, c);
				_mm_storeu_ps(sines + i, s);
				SlowLanes(slow, angles + i, cosines + i, sines + i);
			}
			for (; i < n; ++i) Turn(angles[i], cosines[i], sines[i]);
		}
	} // namespace
} // namespace oParticleTurnsFma
#pragma GCC pop_options

// The same operations eight angles at a time, in AVX-512's eight doubles a
// register, where the processor has AVX-512 F and VL: lane by lane the same
// bits as Lanes.
#pragma GCC push_options
#pragma GCC target("avx2,fma,avx512f,avx512vl")
// GCC 12's AVX-512 headers pass an undefined register where no mask merges.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
namespace oParticleTurnsFma
{
	namespace
	{
		inline __m512d Pd8(double x) { return _mm512_set1_pd(x); }
		inline __m512d Xor8(__m512d a, __m512d b) { return _mm512_castsi512_pd(_mm512_xor_si512(_mm512_castpd_si512(a), _mm512_castpd_si512(b))); }

		[[gnu::always_inline]] inline int Lanes8(__m256 y, __m256& cosines, __m256& sines)
		{
			__m256 const magnitude = _mm256_andnot_ps(_mm256_set1_ps(-0.f), y);
			__m512d const x = _mm512_cvtps_pd(y);
			__m256i const n =
				_mm256_srai_epi32(_mm256_add_epi32(_mm512_cvttpd_epi32(_mm512_mul_pd(x, Pd8(c_dQuadrantScale))), _mm256_set1_epi32(0x800000)), 24);
			__m512d const xr = _mm512_fnmadd_pd(_mm512_cvtepi32_pd(n), Pd8(c_dHalfPi), x);
			__m512i const n64 = _mm512_cvtepi32_epi64(n);
			__m512d const sinSign = _mm512_castsi512_pd(_mm512_slli_epi64(_mm512_xor_si512(n64, _mm512_srli_epi64(n64, 1)), 63));
			__m512d const cosSign = _mm512_castsi512_pd(_mm512_slli_epi64(_mm512_srli_epi64(n64, 1), 63));
			__m512d const xs = Xor8(xr, sinSign);
			__m512d const x2 = _mm512_mul_pd(xr, xr);
			__m512d const s1 = _mm512_fmadd_pd(x2, Pd8(c_dS3), Pd8(c_dS2));
			__m512d const c2 = _mm512_fmadd_pd(x2, Pd8(c_dC4), Pd8(c_dC3));
			__m512d const x3 = _mm512_mul_pd(x2, xs);
			__m512d const x4 = _mm512_mul_pd(x2, x2);
			__m512d const x5 = _mm512_mul_pd(x2, x3);
			__m512d const x6 = _mm512_mul_pd(x2, x4);
			__m512d const c1 = _mm512_fmadd_pd(x2, Pd8(c_dC1), Pd8(1.0));
			__m512d const s = _mm512_fmadd_pd(x3, Pd8(c_dS1), xs);
			__m512d const c = _mm512_fmadd_pd(x4, Pd8(c_dC2), c1);
			__m256 const sine = _mm512_cvtpd_ps(_mm512_fmadd_pd(s1, x5, s));
			__m256 const cosine = _mm512_cvtpd_ps(Xor8(_mm512_fmadd_pd(c2, x6, c), cosSign));
			__m256 const odd = _mm256_castsi256_ps(_mm256_slli_epi32(n, 31));
			__m256 const tiny = _mm256_cmp_ps(magnitude, _mm256_set1_ps(0x1p-12f), _CMP_LT_OS);
			sines = _mm256_blendv_ps(_mm256_blendv_ps(sine, cosine, odd), y, tiny);
			cosines = _mm256_blendv_ps(_mm256_blendv_ps(cosine, sine, odd), _mm256_set1_ps(1.f), tiny);
			return _mm256_movemask_ps(_mm256_cmp_ps(magnitude, _mm256_set1_ps(120.f), _CMP_NLT_US));
		}

		void Turns8(float const* angles, unsigned n, float* cosines, float* sines)
		{
			unsigned i = 0;
			for (; i + 8 <= n; i += 8)
			{
				__m256 c, s;
				int const slow = Lanes8(_mm256_loadu_ps(angles + i), c, s);
				_mm256_storeu_ps(cosines + i, c);
				_mm256_storeu_ps(sines + i, s);
				SlowLanes(slow, angles + i, cosines + i, sines + i);
			}
			Turns(angles + i, n - i, cosines + i, sines + i);
		}
	} // namespace
} // namespace oParticleTurnsFma
#pragma GCC diagnostic pop
#pragma GCC pop_options

namespace
{
	// The vector form only where glibc's sincosf is its FMA build (glibc
	// picks it when the processor has FMA and AVX2), and only once it gave
	// the library's bits for angles across its range: its edges, the
	// quadrant boundaries and a spread of others.
	bool HasTurns8() { return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl"); }

	bool VectorTurnsMatchLibrary()
	{
		constexpr unsigned c_uCount = 2048;
		float angles[c_uCount], cosines[c_uCount], sines[c_uCount];
		float const edges[] = {0.f, 0x1p-12f, 0.75f, 0.78539818f, 1.5707964f, 3.1415927f, 4.712389f, 6.2831855f, 119.99999f, 1e-30f};
		unsigned k = 0;
		for (float e : edges)
		{
			angles[k++] = e;
			angles[k++] = -e;
			angles[k++] = std::nextafter(e, 0.f);
			angles[k++] = -std::nextafter(e, 200.f);
		}
		for (unsigned i = 0; k < c_uCount; ++i) angles[k++] = -120.f + 240.f * float(i) / float(c_uCount - 40) + 1e-4f * float(i % 7);
		// Four lanes, and where the processor has them eight.
		for (unsigned width = 4; width <= 8; width += 4)
		{
			if (width == 8 && !HasTurns8())
				break;
			(width == 8 ? oParticleTurnsFma::Turns8 : oParticleTurnsFma::Turns)(angles, c_uCount, cosines, sines);
			for (unsigned i = 0; i < c_uCount; ++i)
			{
				float c, s;
				Turn(angles[i], c, s);
				if (std::memcmp(&c, cosines + i, sizeof c) != 0 || std::memcmp(&s, sines + i, sizeof s) != 0)
					return false;
			}
		}
		return true;
	}

	bool HasVectorTurns()
	{
		static bool const s_bVector = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") && VectorTurnsMatchLibrary();
		return s_bVector;
	}
} // namespace
#endif

bool oParticleTurnsInLanes()
{
#if defined(__SSE2__) && defined(__GLIBC__)
	return HasVectorTurns();
#else
	return false;
#endif
}

void oParticleTurns(float const* angles, unsigned n, float* cosines, float* sines)
{
#if defined(__SSE2__) && defined(__GLIBC__)
	if (HasVectorTurns())
	{
		static bool const s_bEight = HasTurns8();
		(s_bEight ? oParticleTurnsFma::Turns8 : oParticleTurnsFma::Turns)(angles, n, cosines, sines);
		return;
	}
#endif
	for (unsigned i = 0; i < n; ++i) Turn(angles[i], cosines[i], sines[i]);
}

namespace
{

	// One particle's quad, the reference every faster path matches byte for byte.
	void WriteQuad(oSQuadFrame const& f, oCQuadWriter const& writer, oCParticleTankSprite const& p, float* out)
	{
		oCVec3 r = f.m_v3Right, u = f.m_v3Up, normal = f.m_v3Back;
		if (f.m_uType != oSParticleOrientType::FaceCamera)
		{
			oCVec3 const toEye = f.m_v3Eye - p.m_v3Pos;
			oCVec3 const d = toEye.GetSquareNorm() > c_fVecNormalizeSqEpsilon ? Normalised(toEye) : oCVec3(0.f, 0.f, 1.f);
			switch (f.m_uType)
			{
			case oSParticleOrientType::UpFaceCamera:
				r = p.m_v3At;
				u = Normalised(d.Cross(r));
				break;
			case oSParticleOrientType::AtFaceCamera:
				u = p.m_v3Up;
				r = Normalised(u.Cross(d));
				break;
			case oSParticleOrientType::Fix:
				r = p.m_v3At;
				u = p.m_v3Up;
				normal = r.Cross(u);
				break;
			default: // LookAtCamera
				r = Normalised(p.m_v3Up.Cross(d));
				u = Normalised(d.Cross(r));
				break;
			}
		}
		float const width = p.m_v2HalfSize.m_fX * p.m_v2SizeFactor.m_fX, height = p.m_v2HalfSize.m_fY * p.m_v2SizeFactor.m_fY;
		oCVec3 centre = p.m_v3Pos;
		if (p.m_v2Pivot.m_fX != 0.f || p.m_v2Pivot.m_fY != 0.f)
			centre += r * (2.f * width * p.m_v2Pivot.m_fX) + u * (2.f * height * p.m_v2Pivot.m_fY);
		// Turn the axes before scaling them: turning scaled axes mixes the two
		// extents, and a non-square quad comes out a parallelogram.
		if (p.m_fRot != 0.f)
		{
			float c, s;
			Turn(p.m_fRot, c, s);
			oCVec3 const r0 = r;
			r = r0 * c - u * s;
			u = u * c + r0 * s;
		}
		r = r * width;
		u = u * height;
		oCVec3 const corners[4] = {centre + r + u, centre - r + u, centre - r - u, centre + r - u};
		oSSheetFrame frame = {false, 0.f, 0.f, f.m_fColumns, f.m_fRows};
		if (f.m_bSheet && std::isfinite(p.m_fSubImage) && p.m_fSubImage != c_fParticleNoFrame)
		{
			float const whole = std::floor(p.m_fSubImage);
			float const quotient = whole / f.m_fColumns;
			frame.m_bFramed = true;
			frame.m_fColumn = FrameColumn(whole, f.m_fColumns, quotient);
			frame.m_fRow = std::floor(quotient);
		}
		writer.Write(out, p, normal, r, corners, frame);
	}

	// The i-th particle to write: from the sort list, or straight from a
	// packed tank written in storage order.
	template <class Entry>
	oCParticleTankSprite const* Listed(Entry const* list, unsigned i)
	{
		return list[i].m_pParticle;
	}
	inline oCParticleTankSprite const* Listed(oCParticleTankSprite const* packed, unsigned i) { return packed + i; }

	// The lanes of a group, particle j's floats at [j]: from the sort list's
	// pointers, or at fixed steps from a packed tank's first slot (so the
	// lane code reads the slots straight, with no list of pointers).
	template <class Entry>
	struct oSLanes
	{
		Entry const* m_pFirst;
		float const* operator[](unsigned j) const { return reinterpret_cast<float const*>(Listed(m_pFirst, j)); }
	};

	// The rows the lane passes of a run hand on (a row a value, a column a
	// particle): the turned right and up axes, the unit direction to the
	// eye, the position, the angle, the frame index, the extra value.
	struct oSLaneRow
	{
		enum : unsigned
		{
			Right = 0,
			Up = 3,
			Eye = 6,
			Position = 9,
			Angle = 12,
			Frame = 13,
			Extra = 14,
			Count = 15
		};
	};

	template <class Entry>
	void WriteQuadsScalar(oSQuadFrame const& f, Entry const* list, unsigned n, oCParticlesInterlacedVertex* out)
	{
		oCQuadWriter const writer(c_av2ParticleUvs);
		for (unsigned i = 0; i < n; ++i)
			WriteQuad(f, writer, *Listed(list, i), reinterpret_cast<float*>(out + 4 * size_t(i)));
	}

	// The indices of particles [first, first + count), as the render module's
	// fill writes them from 0.
	template <class T>
	void FillIndicesScalar(T* out, bool triangles, unsigned first, unsigned count)
	{
		for (unsigned i = first; i < first + count; ++i)
		{
			if (triangles)
			{
				T const b = T(4 * i);
				*out++ = b;
				*out++ = T(b + 1);
				*out++ = T(b + 2);
				*out++ = b;
				*out++ = T(b + 2);
				*out++ = T(b + 3);
			}
			else
				for (unsigned k = 0; k < 4; ++k) *out++ = T(i + k);
		}
	}

#if defined(__SSE2__)
	// The same indices a block at a time: a block of particles fills whole
	// 16-byte vectors, and the next block's are this block's plus a constant
	// (wrapping in T as the scalar fill does).
	template <class T>
	void FillIndices(T* out, bool triangles, unsigned n)
	{
		constexpr unsigned lanes = 16 / sizeof(T);
		unsigned const perParticle = triangles ? 6 : 4;
		unsigned const block = triangles ? (lanes == 8 ? 8 : 4) : (lanes == 8 ? 2 : 1);
		unsigned const vectors = perParticle * block / lanes;
		unsigned const blocks = n / block;
		if (blocks > 0)
		{
			alignas(16) T first[48];
			FillIndicesScalar(first, triangles, 0, block);
			__m128i q[6];
			for (unsigned v = 0; v < vectors; ++v) q[v] = _mm_load_si128(reinterpret_cast<__m128i const*>(first) + v);
			T const step = T((triangles ? 4 : 1) * block);
			__m128i const delta = sizeof(T) == 2 ? _mm_set1_epi16(short(step)) : _mm_set1_epi32(int(step));
			__m128i_u* to = reinterpret_cast<__m128i_u*>(out);
			for (unsigned b = 0; b < blocks; ++b, to += vectors)
				for (unsigned v = 0; v < vectors; ++v)
				{
					_mm_storeu_si128(to + v, q[v]);
					q[v] = sizeof(T) == 2 ? _mm_add_epi16(q[v], delta) : _mm_add_epi32(q[v], delta);
				}
		}
		FillIndicesScalar(out + size_t(blocks) * block * perParticle, triangles, blocks * block, n - blocks * block);
	}

#endif
} // namespace

#if defined(__SSE2__)
// Four particles a group, in SSE2 (the x86-64 baseline).
namespace oParticleQuadsSse2
{
	namespace
	{
		using V = __m128;
		constexpr unsigned c_uLanes = 4;
		inline V Set1(float x) { return _mm_set1_ps(x); }
		inline V Zero() { return _mm_setzero_ps(); }
		inline V Load(float const* x) { return _mm_load_ps(x); }
		inline void Store(float* to, V x) { _mm_store_ps(to, x); }
		inline V Add(V a, V b) { return _mm_add_ps(a, b); }
		inline V Sub(V a, V b) { return _mm_sub_ps(a, b); }
		inline V Mul(V a, V b) { return _mm_mul_ps(a, b); }
		inline V Div(V a, V b) { return _mm_div_ps(a, b); }
		inline V Sqrt(V a) { return _mm_sqrt_ps(a); }
		inline V And(V a, V b) { return _mm_and_ps(a, b); }
		inline V Or(V a, V b) { return _mm_or_ps(a, b); }
		inline V AndNot(V a, V b) { return _mm_andnot_ps(a, b); } // ~a & b
		// Ordered compares, except "not equal", which holds for NaN as != does.
		inline V CmpLt(V a, V b) { return _mm_cmplt_ps(a, b); }
		inline V CmpLe(V a, V b) { return _mm_cmple_ps(a, b); }
		inline V CmpGt(V a, V b) { return _mm_cmpgt_ps(a, b); }
		inline V CmpNeq(V a, V b) { return _mm_cmpneq_ps(a, b); }
		inline int MoveMask(V a) { return _mm_movemask_ps(a); }
		inline V Blend(V mask, V a, V b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); } // mask ? a : b
		inline V UnpackLow(V a, V b) { return _mm_unpacklo_ps(a, b); }
		inline V UnpackHigh(V a, V b) { return _mm_unpackhi_ps(a, b); }
		inline V Low2(V a, V b) { return _mm_movelh_ps(a, b); }  // a0 a1 b0 b1
		inline V High2(V a, V b) { return _mm_movehl_ps(b, a); } // a2 a3 b2 b3
		// floorf without SSE4.1: below 2^23 through the integers (the zero
		// keeps the sign of -0); from 2^23 up, and NaN, the value itself.
		inline V Floor(V x)
		{
			V const small = _mm_cmplt_ps(_mm_andnot_ps(_mm_set1_ps(-0.f), x), _mm_set1_ps(8388608.f));
			V t = _mm_cvtepi32_ps(_mm_cvttps_epi32(x));
			t = _mm_sub_ps(t, _mm_and_ps(_mm_cmpgt_ps(t, x), _mm_set1_ps(1.f)));
			t = _mm_or_ps(t, _mm_and_ps(x, _mm_set1_ps(-0.f)));
			return _mm_or_ps(_mm_and_ps(small, t), _mm_andnot_ps(small, x));
		}
		// Row i of the transpose: particle i's floats [at, at + 4).
		template <class P>
		inline V LoadRows(P const& p, unsigned i, unsigned at)
		{
			return _mm_loadu_ps(p[i] + at);
		}
		// Lane j's rows to particle j's vertex: its colour, then
		// normal and u; v, 0 and position x, y; position z, extra, 0, 0; and
		// 0 and the tangent over the last of those zeros.
		inline void PutVertex(float* vertex, __m128 const* colors, V const* normalU, V const* vPos, V const* zExtra, V const* tangent)
		{
			for (unsigned j = 0; j < 4; ++j)
			{
				float* const v = vertex + 76 * j;
				_mm_storeu_ps(v, colors[j]);
				_mm_storeu_ps(v + 4, normalU[j]);
				_mm_storeu_ps(v + 8, vPos[j]);
				_mm_storeu_ps(v + 12, zExtra[j]);
				_mm_storeu_ps(v + 15, tangent[j]);
			}
		}
		// The turns come in ready, from oParticleTurns.
		constexpr bool c_bLaneTurns = false;
#include "Render/Draw/oParticleQuadLanes.inl"
	} // namespace
} // namespace oParticleQuadsSse2

// Eight particles a group, in AVX2 where the processor has it (and FMA, as
// every processor with AVX2 but a few). Where glibc's sincosf is its FMA
// build the turns are worked out a group at a time.
#pragma GCC push_options
#pragma GCC target("avx2,fma")
namespace oParticleQuadsAvx2
{
	namespace
	{
#include "Render/Draw/oParticleQuadLanesAvx2.inl"
	} // namespace
} // namespace oParticleQuadsAvx2
#pragma GCC pop_options

// The same, compiled for AVX-512 (F and VL) where the processor has it: the
// same eight lanes, with twice the registers to hold them.
#pragma GCC push_options
#pragma GCC target("avx2,fma,avx512f,avx512vl")
namespace oParticleQuadsAvx512
{
	namespace
	{
#define TARN_PARTICLE_TURNS8 1
#include "Render/Draw/oParticleQuadLanesAvx2.inl"
#undef TARN_PARTICLE_TURNS8
	} // namespace
} // namespace oParticleQuadsAvx512
#pragma GCC pop_options

namespace
{
	bool HasAvx2()
	{
		static bool const s_bAvx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
		return s_bAvx2;
	}
	bool HasAvx512()
	{
		static bool const s_bAvx512 = HasAvx2() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
		return s_bAvx512;
	}

	template <unsigned Type, class Entry>
	unsigned WriteQuadsSimd(unsigned path, oSQuadFrame const& f, Entry const* list, unsigned n, oCParticlesInterlacedVertex* out)
	{
		bool const turnsInLanes = oParticleTurnsInLanes();
		unsigned done = 0;
		if (path == oCParticleBillboardBuilder::EPath::Avx512 && HasAvx512())
			done = oParticleQuadsAvx512::WriteQuadGroups<Type>(f, list, n, out, turnsInLanes);
		else if ((path == oCParticleBillboardBuilder::EPath::Avx2 || path == oCParticleBillboardBuilder::EPath::Avx512) && HasAvx2())
			done = oParticleQuadsAvx2::WriteQuadGroups<Type>(f, list, n, out, turnsInLanes);
		return done + oParticleQuadsSse2::WriteQuadGroups<Type>(f, list + done, n - done, out + 4 * size_t(done), turnsInLanes);
	}
} // namespace
#endif

namespace
{
	// Every quad of the list, as fast as the path allows, the rest one at a time.
	template <class Entry>
	void WriteQuads(unsigned path, oSQuadFrame const& f, Entry const* list, unsigned n, oCParticlesInterlacedVertex* vertices)
	{
		unsigned done = 0;
#if defined(__SSE2__)
		if (path != oCParticleBillboardBuilder::EPath::Scalar)
		{
			switch (f.m_uType)
			{
			case oSParticleOrientType::FaceCamera: done = WriteQuadsSimd<oSParticleOrientType::FaceCamera>(path, f, list, n, vertices); break;
			case oSParticleOrientType::UpFaceCamera: done = WriteQuadsSimd<oSParticleOrientType::UpFaceCamera>(path, f, list, n, vertices); break;
			case oSParticleOrientType::AtFaceCamera: done = WriteQuadsSimd<oSParticleOrientType::AtFaceCamera>(path, f, list, n, vertices); break;
			case oSParticleOrientType::Fix: done = WriteQuadsSimd<oSParticleOrientType::Fix>(path, f, list, n, vertices); break;
			default: done = WriteQuadsSimd<oSParticleOrientType::LookAtCamera>(path, f, list, n, vertices); break;
			}
		}
#endif
		WriteQuadsScalar(f, list + done, n - done, vertices + 4 * size_t(done));
	}
} // namespace

unsigned oCParticleBillboardBuilder::Rebuild(oSParticleDrawData const& data, oCParticlesInterlacedVertex* vertices, void* indices,
	unsigned indexBytes, oCMatrix4 const& camera, bool triangles)
{
	oCParticleTank* tank = data.m_pTank;
	if (!tank || !vertices)
		return 0;
	oSQuadFrame f;
	f.m_v3Right = camera.GetRow(0);
	f.m_v3Up = camera.GetRow(1);
	f.m_v3Back = camera.GetRow(2);
	f.m_v3Eye = camera.GetRow(3);
	bool const sort = data.m_bSortByDistance;
	bool const packed = tank->m_bCompact && !sort;
	unsigned const n = packed ? std::min(tank->m_uParticleCount, tank->m_aParticles.GetLength()) : ListParticles(*tank, sort, f.m_v3Eye);
	tank->m_v3LastCamAt = f.m_v3Back;
	tank->m_v3LastCamUp = f.m_v3Up;

	f.m_uType = data.m_uOrientType < oSParticleOrientType::Count ? data.m_uOrientType : oSParticleOrientType::FaceCamera;
	f.m_fColumns = float(data.m_uSheetColumns);
	f.m_fRows = float(data.m_uSheetRows);
	f.m_bSheet = f.m_fColumns > 0.f && f.m_fRows > 0.f;
#if defined(__SSE2__)
	unsigned const path = m_uPath == EPath::Fast ? (HasAvx512() ? EPath::Avx512 : HasAvx2() ? EPath::Avx2
																							: EPath::Sse2)
												 : m_uPath;
#else
	unsigned const path = EPath::Scalar;
#endif
	// A packed tank in storage order needs no list: its slots are the order.
	if (packed)
		WriteQuads(path, f, tank->m_aParticles.GetData(), n, vertices);
	else
		WriteQuads(path, f, m_aSortList.GetData(), n, vertices);
	if (indices)
	{
#if defined(__SSE2__)
		if ((path == EPath::Avx2 || path == EPath::Avx512) && HasAvx2())
		{
			if (indexBytes == 2)
				oParticleQuadsAvx2::FillIndices(static_cast<uint16_t*>(indices), triangles, n);
			else
				oParticleQuadsAvx2::FillIndices(static_cast<uint32_t*>(indices), triangles, n);
			return n;
		}
		if (path != EPath::Scalar)
		{
			if (indexBytes == 2)
				FillIndices(static_cast<uint16_t*>(indices), triangles, n);
			else
				FillIndices(static_cast<uint32_t*>(indices), triangles, n);
			return n;
		}
#endif
		if (indexBytes == 2)
			oIRenderModule::FillParticleIndexBufferT(static_cast<uint16_t*>(indices), triangles, n);
		else
			oIRenderModule::FillParticleIndexBufferT(static_cast<uint32_t*>(indices), triangles, n);
	}
	return n;
}

namespace
{
	// A sheet count of the material: a float or int parameter, truncated;
	// 0 when absent, not a number or below 1.
	unsigned SheetCount(oCMaterial const& material, oCGfxId const& id)
	{
		oIShaderParam const* param = material.GetParams()._FindParam(id);
		float value = 0.f;
		if (!param)
			return 0;
		if (param->GetClassId() == oCFloatShaderParam::c_uClassId)
			value = static_cast<oCFloatShaderParam const*>(param)->m_tValue;
		else if (param->GetClassId() == oCIntShaderParam::c_uClassId)
			value = float(static_cast<oCIntShaderParam const*>(param)->m_tValue);
		return value >= 1.f && value < 65536.f ? unsigned(value) : 0u;
	}
} // namespace

oSParticleDrawData oParticleDrawDataOf(oCDrawPrimitive const& primitive)
{
	oSParticleDrawData data;
	data.m_pTank = primitive.m_pParticleData;
	data.m_uOrientType = primitive.m_uOrientType;
	if (oCMaterial const* material = primitive.m_pMaterial)
	{
		static oCGfxId const s_oColumns(c_szParticleSheetColumnsParam), s_oRows(c_szParticleSheetRowsParam);
		data.m_bSortByDistance = material->GetAlphaMode() == oCMaterial::AlphaMode::Blend;
		data.m_uSheetColumns = SheetCount(*material, s_oColumns);
		data.m_uSheetRows = SheetCount(*material, s_oRows);
	}
	return data;
}
