#include "Render/oParticleBillboards.h"

#include <algorithm>
#include <cmath>

#include "Render/oRenderModule.h"

namespace
{
	oCVec3 Normalised(oCVec3 v)
	{
		v.Normalize();
		return v;
	}

	// Any component that differs; a NaN differs from everything.
	bool Differs(oCVec3 const& a, oCVec3 const& b) { return !(a.m_fX == b.m_fX && a.m_fY == b.m_fY && a.m_fZ == b.m_fZ); }

	void Put3(float* out, oCVec3 const& v)
	{
		out[0] = v.m_fX;
		out[1] = v.m_fY;
		out[2] = v.m_fZ;
	}
}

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
		float column = 0.f, row = 0.f;
		bool const framed = sheet && std::isfinite(p.m_fFrame) && p.m_fFrame != c_fParticleNoFrame;
		if (framed)
		{
			float const frame = std::floor(p.m_fFrame);
			column = std::fmod(frame, columns);
			row = std::floor(frame / columns);
		}
		for (unsigned k = 0; k < 4; ++k)
		{
			oCParticlesInterlacedVertex& v = out[k];
			v.m_afColor[0] = p.m_oColor.m_fR;
			v.m_afColor[1] = p.m_oColor.m_fG;
			v.m_afColor[2] = p.m_oColor.m_fB;
			v.m_afColor[3] = p.m_oColor.m_fA;
			Put3(v.m_afNormal, normal);
			float cu = c_av2ParticleUvs[k].m_fX + p.m_v2TexOffset.m_fX;
			float cv = c_av2ParticleUvs[k].m_fY + p.m_v2TexOffset.m_fY;
			if (framed)
			{
				cu = (cu + column) / columns;
				cv = (cv + row) / rows;
			}
			v.m_afUv[0] = cu;
			v.m_afUv[1] = cv;
			v.m_fPad0 = 0.f;
			Put3(v.m_afPosition, corners[k]);
			v.m_afUv2[0] = p.m_fExtra;
			v.m_afUv2[1] = 0.f;
			v.m_fPad1 = 0.f;
			Put3(v.m_afTangent, r);
		}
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
