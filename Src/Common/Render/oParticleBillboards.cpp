#include "Render/oParticleBillboards.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Render/oRenderModule.h"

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

		void Write(float* out, oSParticle const& p, oCVec3 const& normal, oCVec3 const& tangent, oCVec3 const* corners,
			oSSheetFrame const& frame) const
		{
			__m128 u = _mm_add_ps(m_qU, _mm_set1_ps(p.m_v2TexOffset.m_fX));
			__m128 v = _mm_add_ps(m_qV, _mm_set1_ps(p.m_v2TexOffset.m_fY));
			if (frame.m_bFramed)
			{
				u = _mm_div_ps(_mm_add_ps(u, _mm_set1_ps(frame.m_fColumn)), _mm_set1_ps(frame.m_fColumns));
				v = _mm_div_ps(_mm_add_ps(v, _mm_set1_ps(frame.m_fRow)), _mm_set1_ps(frame.m_fRows));
			}
			__m128 const zero = _mm_setzero_ps();
			__m128 const color = _mm_setr_ps(p.m_oColor.m_fR, p.m_oColor.m_fG, p.m_oColor.m_fB, p.m_oColor.m_fA);
			__m128 const n = _mm_setr_ps(normal.m_fX, normal.m_fY, normal.m_fZ, 0.f);
			__m128 const padTangent = _mm_setr_ps(0.f, tangent.m_fX, tangent.m_fY, tangent.m_fZ);
			__m128 const extra = _mm_setr_ps(p.m_fExtra, 0.f, 0.f, 0.f);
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

		void Write(float* out, oSParticle const& p, oCVec3 const& normal, oCVec3 const& tangent, oCVec3 const* corners,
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
				float cu = m_pUvs[k].m_fX + p.m_v2TexOffset.m_fX;
				float cv = m_pUvs[k].m_fY + p.m_v2TexOffset.m_fY;
				if (frame.m_bFramed)
				{
					cu = (cu + frame.m_fColumn) / frame.m_fColumns;
					cv = (cv + frame.m_fRow) / frame.m_fRows;
				}
				v.m_afUv[0] = cu;
				v.m_afUv[1] = cv;
				v.m_fPad0 = 0.f;
				_Put3(v.m_afPosition, corners[k]);
				v.m_afUv2[0] = p.m_fExtra;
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
	unsigned const policy = tank->m_uRebuildPolicy;
	if (policy != oCParticleTank::ERebuildPolicy::OnChange && policy != oCParticleTank::ERebuildPolicy::OnChangeOrCamera)
		return true;
	if (tank->m_uChangeCounter != tank->m_uBuiltChangeCounter)
	{
		tank->m_uBuiltChangeCounter = tank->m_uChangeCounter;
		return true;
	}
	if (policy == oCParticleTank::ERebuildPolicy::OnChange)
		return false;
	oCVec3 const back = camera.GetRow(2);
	oCVec3 const up = camera.GetRow(1);
	float const t = tank->m_fCameraThreshold;
	if (t * t > 0.f)
		return tank->m_v3BuiltCameraBack.GetSquareDistance(back) > t * t || tank->m_v3BuiltCameraUp.GetSquareDistance(up) > t * t;
	if (t == 0.f)
		return Differs(tank->m_v3BuiltCameraBack, back) || Differs(tank->m_v3BuiltCameraUp, up);
	return false;
}

unsigned oCParticleBillboardBuilder::ListParticles(oCParticleTank const& tank, bool sort, oCVec3 const& eye)
{
	unsigned const slots = tank.m_aSlots.GetLength();
	unsigned const wanted = std::min(tank.m_uLiveCount, slots);
	if (m_aSortList.GetLength() < wanted)
		m_aSortList.SetLength(wanted);
	oSSortEntry* list = m_aSortList.GetData();
	oSParticle const* particles = tank.m_aSlots.GetData();
	unsigned n = 0;
	if (tank.m_bPacked)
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
			float const d = list[i].m_pParticle->m_v3Position.GetSquareDistance(eye);
			// A NaN key would break the ordering the sort relies on: such a particle goes last.
			list[i].m_fSquareDistance = d == d ? d : -1.f;
		}
		std::sort(list, list + n, [](oSSortEntry const& a, oSSortEntry const& b) { return a.m_fSquareDistance > b.m_fSquareDistance; });
	}
	return n;
}

unsigned oCParticleBillboardBuilder::Rebuild(oSParticleDrawData const& data, oCParticlesInterlacedVertex* vertices, void* indices,
	unsigned indexBytes, oCMatrix4 const& camera, bool triangles)
{
	oCParticleTank* tank = data.m_pTank;
	if (!tank || !vertices)
		return 0;
	oI3dBillboardParticleRendererSettings const* settings = data.m_pSettings;
	oCVec3 const right = camera.GetRow(0);
	oCVec3 const up = camera.GetRow(1);
	oCVec3 const back = camera.GetRow(2);
	oCVec3 const eye = camera.GetRow(3);
	bool const sort = settings && settings->m_uSortMode == oI3dBillboardParticleRendererSettings::c_uSortByDistance;
	unsigned const n = ListParticles(*tank, sort, eye);
	tank->m_v3BuiltCameraBack = back;
	tank->m_v3BuiltCameraUp = up;

	unsigned const type = data.m_uOrientType < oSParticleOrientType::Count ? data.m_uOrientType : oSParticleOrientType::FaceCamera;
	float const columns = settings ? float(settings->m_uSheetColumns) : 0.f;
	float const rows = settings ? float(settings->m_uSheetRows) : 0.f;
	bool const sheet = columns > 0.f && rows > 0.f;
	oSSortEntry const* list = m_aSortList.GetData();
	oCQuadWriter const writer(c_av2ParticleUvs);
	oCParticlesInterlacedVertex* out = vertices;
	for (unsigned i = 0; i < n; ++i, out += 4)
	{
		oSParticle const& p = *list[i].m_pParticle;
		oCVec3 r = right, u = up, normal = back;
		if (type != oSParticleOrientType::FaceCamera)
		{
			oCVec3 const toEye = eye - p.m_v3Position;
			oCVec3 const d = toEye.GetSquareNorm() > c_fVecNormalizeSqEpsilon ? Normalised(toEye) : oCVec3(0.f, 0.f, 1.f);
			switch (type)
			{
			case oSParticleOrientType::UpFaceCamera:
				r = p.m_v3Axis0;
				u = Normalised(d.Cross(r));
				break;
			case oSParticleOrientType::AtFaceCamera:
				u = p.m_v3Axis1;
				r = Normalised(u.Cross(d));
				break;
			case oSParticleOrientType::Fix:
				r = p.m_v3Axis0;
				u = p.m_v3Axis1;
				normal = r.Cross(u);
				break;
			default: // LookAtCamera
				r = Normalised(p.m_v3Axis1.Cross(d));
				u = Normalised(d.Cross(r));
				break;
			}
		}
		float const width = p.m_v2Size.m_fX * p.m_v2Scale.m_fX, height = p.m_v2Size.m_fY * p.m_v2Scale.m_fY;
		oCVec3 centre = p.m_v3Position;
		if (p.m_v2Pivot.m_fX != 0.f || p.m_v2Pivot.m_fY != 0.f)
			centre += r * (2.f * width * p.m_v2Pivot.m_fX) + u * (2.f * height * p.m_v2Pivot.m_fY);
		// Turn the axes before scaling them: turning scaled axes mixes the two
		// extents, and a non-square quad comes out a parallelogram.
		if (p.m_fAngle != 0.f)
		{
			float const c = std::cos(p.m_fAngle), s = std::sin(p.m_fAngle);
			oCVec3 const r0 = r;
			r = r0 * c - u * s;
			u = u * c + r0 * s;
		}
		r = r * width;
		u = u * height;
		oCVec3 const corners[4] = {centre + r + u, centre - r + u, centre - r - u, centre + r - u};
		oSSheetFrame frame = {false, 0.f, 0.f, columns, rows};
		if (sheet && std::isfinite(p.m_fFrame) && p.m_fFrame != c_fParticleNoFrame)
		{
			float const whole = std::floor(p.m_fFrame);
			float const quotient = whole / columns;
			frame.m_bFramed = true;
			frame.m_fColumn = FrameColumn(whole, columns, quotient);
			frame.m_fRow = std::floor(quotient);
		}
		writer.Write(reinterpret_cast<float*>(out), p, normal, r, corners, frame);
	}
	if (indices)
	{
		if (indexBytes == 2)
			oIRenderModule::FillParticleIndexBufferT(static_cast<uint16_t*>(indices), triangles, n);
		else
			oIRenderModule::FillParticleIndexBufferT(static_cast<uint32_t*>(indices), triangles, n);
	}
	return n;
}
