/*
 * Finds standing places for a hero by testing candidate points with path searches on the
 * navigation mesh. The profile functions derive filtered or narrowed copies of a request profile.
 * FindPath is the gate to the request: it refuses bad input and counts what it lets through
 * against the frame's budget. The two larger searches build on it, one walking a ring around the
 * partner, the other stepping along the edge of the view. They share one request that holds a
 * single found path, so each caller reads what it needs and clears the path before the next query.
 */
#include "Tarn/Heroes/Controller/oK7HeroNavSearch.h"

#include <cmath>

#include "Tarn/Scene/oK7PhysicsUtils.h"

namespace
{
	typedef oCK7HeroNavSearch oCNavSearch;

	// Compared with squared lengths: vectors shorter than about 0.0017 count as having no
	// direction.
	constexpr float c_fZeroSquare = 3e-6f;
	constexpr float c_fPi = 3.14159265f;
	constexpr float c_fMinCameraBoundDistance = 0.7f; // [Units: m] closer than this to the partner: no spot
	constexpr int c_iSideSteps = 20;
	constexpr float c_fSideStep = 0.5f; // [Units: m]

	uint16_t oIncludeFlags(oCDetourRequestProfile const& p) { return p.GetFilter().getIncludeFlags(); }
	uint16_t oExcludeFlags(oCDetourRequestProfile const& p) { return p.GetFilter().getExcludeFlags(); }

	void oSetFlags(oCDetourRequestProfile& p, unsigned include, unsigned exclude)
	{
		p.GrabFilter().setIncludeFlags(uint16_t(include));
		p.GrabFilter().setExcludeFlags(uint16_t(exclude));
	}

	float oFlatSquare(oCVec3 const& a, oCVec3 const& b)
	{
		float const x = a.m_fX - b.m_fX, z = a.m_fZ - b.m_fZ;
		return x * x + z * z;
	}
} // namespace

// --- profiles ---------------------------------------------------------------------------------

void oCNavSearch::ComputeXZRestricted(oCDetourRequestProfile const& in, oCDetourRequestProfile& out)
{
	oK7PhysicsUtils::ComputeXZRestrictedPathFindingProfile(in, out);
}

void oCNavSearch::ComputeNoRespawn(oCDetourRequestProfile const& in, oCDetourRequestProfile& out)
{
	out = in;
	// A bit is cleared in the include flags and set in the exclude flags together: include 0x3F
	// becomes 0x1E and exclude 0 becomes 0x21.
	unsigned const flags = oSK7NavAreaFlags::NoRespawn | oSK7NavAreaFlags::Forbidden;
	oSetFlags(out, oIncludeFlags(in) & ~flags, oExcludeFlags(in) | flags);
}

void oCNavSearch::ComputeMoveOnForbiddenAreas(oCDetourRequestProfile const& in, oCDetourRequestProfile& out)
{
	out = in;
	oSetFlags(out, oIncludeFlags(in) | oSK7NavAreaFlags::Forbidden, oExcludeFlags(in) & ~unsigned(oSK7NavAreaFlags::Forbidden));
}

void oCNavSearch::ComputeAutoTeleportOff(oCDetourRequestProfile const& in, oCDetourRequestProfile& out)
{
	out = in;
	oSetFlags(out, oIncludeFlags(in) & ~unsigned(oSK7NavAreaFlags::AutoTeleportOff), oExcludeFlags(in) | oSK7NavAreaFlags::AutoTeleportOff);
}

// --- queries ----------------------------------------------------------------------------------

bool oCNavSearch::IsFinite(oCVec3 const& v) { return std::isfinite(v.m_fX) && std::isfinite(v.m_fY) && std::isfinite(v.m_fZ); }

float oCNavSearch::Heading(oCVec3 const& v)
{
	// A zero vector lands here too and gives +pi/2, so a search starting on the partner itself
	// begins its ring at +X.
	if (std::fabs(v.m_fZ) < 1e-6f)
		return v.m_fX >= 0.f ? c_fPi * 0.5f : -c_fPi * 0.5f;
	return std::atan2(v.m_fX, v.m_fZ);
}

// On success the path stays in the request; the caller reads its points and clears it.
bool oCNavSearch::FindPath(oCVec3 const& a, oCVec3 const& b, oCDetourRequestProfile const& profile)
{
	// Detour's box search would take a NaN box as empty or as everything.
	if (!m_pRequest->IsAvailable() || !IsFinite(a) || !IsFinite(b) || IsBudgetSpent())
		return false;
	// Counted before the outcome is known, so a failed search uses up budget as well.
	++m_uFrameQueries;
	++m_uTotalQueries;
	return m_pRequest->FindPath(a, b, profile, false, false);
}

bool oCNavSearch::IsOnValidNavMesh(oCVec3 const& p, oCDetourRequestProfile const& profile)
{
	oCDetourRequestProfile xz;
	ComputeXZRestricted(profile, xz);
	// The end lies just 0.05 above the start, so with the narrow XZ extents success means a usable
	// polygon lies at p itself and not merely near it. This costs one query of the budget.
	bool const found = FindPath(p, p + oCVec3(0.f, 0.05f, 0.f), xz);
	m_pRequest->ClearFoundPath();
	return found;
}

bool oCNavSearch::SearchAroundPartner(oSK7AroundPartner const& in, oCVec3& out)
{
	if (!in.m_pProfile)
		return false;
	oCDetourRequestProfile const& profile = *in.m_pProfile;
	oCVec3 const& p = in.m_v3Partner;
	// The ring starts on the side where the path begins, so the nearest places are tried first,
	// then those further round on both sides.
	float const h = Heading(in.m_v3From - p);
	bool haveFallback = false;
	oCVec3 fallback;
	float fallbackSquare = -1.f;
	for (int step = 0; step <= 9; ++step)
	{
		float const l = float(step) * c_fCandidateStep;
		for (float const a : {h + l, h - l})
		{
			oCVec3 c = p + oCVec3(std::sin(a), 0.f, std::cos(a)) * in.m_fRadius;
			if (!IsOnValidNavMesh(c, profile) || !FindPath(in.m_v3From, c, profile))
				continue;
			// The end of the path replaces the ring point, so the tests below and the result use
			// the place the path really reaches.
			c = m_pRequest->GetPoint(m_pRequest->GetPointCount() - 1);
			m_pRequest->ClearFoundPath();
			float const square = oFlatSquare(c, in.m_v3CameraPos);
			// Recorded before the camera and motion tests, so a place they reject can still be the
			// fallback. The start value of -1 lets the first reachable place in, even at distance
			// 0.
			if (square > fallbackSquare)
			{
				fallbackSquare = square;
				fallback = c;
				haveFallback = true;
			}
			oCVec3 const fromPartner = c - p;
			if (in.m_v3CameraFlatDir.Dot(fromPartner) <= 0.f)
			{
				// On the camera's side of the partner: it must not stand in the
				// camera's line of sight.
				oCVec3 const toC(c.m_fX - in.m_v3CameraPos.m_fX, 0.f, c.m_fZ - in.m_v3CameraPos.m_fZ);
				float const along = toC.Dot(in.m_v3CameraFlatDir);
				// Squared distance from the camera's line by Pythagoras, which needs a flat
				// direction of length 1. With toC (3, 0, 4) and direction (0, 0, 1), along is 4
				// and 25 - 16 = 9: 3 m aside, clear of a 2 m radius. Behind the camera the
				// distance to the camera itself counts.
				float const lineSquare = along > 0.f ? toC.GetSquareNorm() - along * along : toC.GetSquareNorm();
				if (lineSquare <= in.m_fCameraLineClearRadius * in.m_fCameraLineClearRadius)
					continue;
			}
			// A partner standing still has zero motion, the product is 0 and the place passes.
			if (in.m_v3Motion.Dot(fromPartner) <= 0.f)
			{
				out = c;
				return true;
			}
		}
	}
	if (haveFallback)
		out = fallback;
	return haveFallback;
}

bool oCNavSearch::TryCameraBoundSpot(oCVec3 const& x, oCVec3 const& u, float margin, oCVec3 const& target,
	oCDetourRequestProfile const& xzProfile, oTGroundFn ground, void* user, oCVec3& q)
{
	float y = 0.f;
	if (!ground || !ground(user, x, y))
		return false;
	q = oCVec3(x.m_fX + margin * u.m_fX, y + margin * u.m_fY, x.m_fZ + margin * u.m_fZ);
	// The pushed spot may lie over other ground than x, so it needs ground of its own and takes
	// that height.
	if (!ground(user, q, y))
		return false;
	q.m_fY = y;
	bool const found = FindPath(q, target, xzProfile);
	m_pRequest->ClearFoundPath();
	return found;
}

bool oCNavSearch::SearchAtCameraBounds(oCVec3 const& target, oCVec3 const& hero, oCFrustum const& frustum, float margin,
	oCDetourRequestProfile const& profile, oTGroundFn ground, void* user, oCVec3& q)
{
	if (!IsFinite(target) || !IsFinite(hero) || !std::isfinite(margin))
		return false;
	oCVec3 const way = hero - target;
	// Crossings count from 0 at the target to 1 at the hero, so 2 stands for none found.
	float best = 2.f;
	oCVec3 normal;
	for (uint32_t i = 0; i < frustum.GetCount(); ++i)
	{
		oCPlane const& plane = frustum.GetPlane(i);
		float const along = plane.m_v3Normal.Dot(way);
		if (along == 0.f)
			continue;
		// Solves normal . p = distance along the way. With normal (1, 0, 0), distance 5, target x
		// 0 and hero x 10, t is 5 / 10 = 0.5. A way parallel to the plane was skipped above, as it
		// would divide by zero.
		float const t = (plane.m_fDistance - plane.m_v3Normal.Dot(target)) / along;
		if (t >= 0.f && t <= 1.f && t < best)
		{
			best = t;
			normal = plane.m_v3Normal;
		}
	}
	if (best > 1.f)
		return false;
	oCVec3 const v = way * best;
	if (v.GetSquareNorm() <= c_fZeroSquare)
		return false;
	float r = v.GetNorm();
	oCVec3 const u = v * (1.f / r);
	// The sideways direction along the frustum edge.
	oCVec3 side;
	bool haveSide = false;
	// A vertical normal has no flat part to turn, so the side comes from the cross product with
	// the way. Otherwise the flat part turned by 90 degrees lies in the plane: normal (1, 0, 0)
	// gives side (0, 0, 1).
	if (std::fabs(std::fabs(normal.m_fY) - 1.f) < 1e-6f)
	{
		oCVec3 const cross = normal.Cross(u);
		if (cross.GetSquareNorm() > c_fZeroSquare)
		{
			side = cross * (1.f / cross.GetNorm());
			haveSide = true;
		}
	}
	else
	{
		oCVec3 const flat(-normal.m_fZ, 0.f, normal.m_fX);
		if (flat.GetSquareNorm() > c_fZeroSquare)
		{
			side = flat * (1.f / flat.GetNorm());
			haveSide = true;
		}
	}
	oCDetourRequestProfile xz;
	ComputeXZRestricted(profile, xz);
	// Walks from the crossing back towards the target: a crossing 3 m away tries 3, 2 and 1. Each
	// step makes up to 1 + 2 * 20 = 41 tries. Failed tries overwrite q too, so it means something
	// only when true is returned.
	for (; r >= c_fMinCameraBoundDistance; r -= 1.f)
	{
		oCVec3 const x = target + u * r;
		if (TryCameraBoundSpot(x, u, margin, target, xz, ground, user, q))
			return true;
		if (!haveSide)
			continue;
		for (int i = 1; i <= c_iSideSteps; ++i)
		{
			oCVec3 const offset = side * (c_fSideStep * float(i));
			if (TryCameraBoundSpot(x + offset, u, margin, target, xz, ground, user, q) ||
				TryCameraBoundSpot(x - offset, u, margin, target, xz, ground, user, q))
				return true;
		}
	}
	return false;
}
