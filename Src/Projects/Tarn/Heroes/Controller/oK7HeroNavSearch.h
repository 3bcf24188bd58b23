#pragma once
// The heroes' searches of a place on the navigation mesh, apart from the
// controller so that a bare mesh can run them (tests, benchmarks): the
// request profiles derived from a hero's own, the on-mesh test, the place
// around the partner (a ring of candidates 20 degrees apart, the camera kept
// clear) and the place just outside the camera's view on the way from the
// partner to the hero. Every path search goes through FindPath, which
// counts it and refuses once the budget of the current frame is spent, so
// that a failing search repeated by a caller cannot take every frame's time.
//
//     oCK7HeroNavSearch search(request);
//     search.NewFrame();                        // the budget again
//     oSK7AroundPartner in{...};
//     oCVec3 target;
//     if (search.SearchAroundPartner(in, target)) ...
//
// Positions that are not finite are refused before any query. Main thread
// only (the request's mesh query is shared).

#include <cstdint>

#include "Detour/Requests/oDetourRequest.h"
#include "Math/Geometry/oPlane.h"
#include "Math/Vectors/oVec.h"

// The game's navigation area flags.
struct oSK7NavAreaFlags
{
	enum EType : uint16_t
	{
		NoRespawn = 0x01,
		HeroesAndPipkin = 0x02,
		Enemies = 0x04,
		AutoTeleportOff = 0x08,
		BrannicOnly = 0x10,
		Forbidden = 0x20,
	};
};

// The place search around the partner: its inputs.
struct oSK7AroundPartner
{
	oCVec3 m_v3Partner;                   // P
	oCVec3 m_v3Motion;                    // the partner's flat motion (zero when still)
	oCVec3 m_v3From;                      // where the path to a candidate starts
	oCVec3 m_v3CameraPos;                 // the camera, flattened to y = 0
	oCVec3 m_v3CameraFlatDir;             // its flat forward direction
	float m_fRadius = 3.5f;               // [Units: m] R
	float m_fCameraLineClearRadius = 2.f; // [Units: m]
	oCDetourRequestProfile const* m_pProfile = nullptr;
};

class oCK7HeroNavSearch
{
public:
	static constexpr float c_fCandidateStep = 0.34906584f; // 20 degrees
	// Path searches one hero may run in one frame: a camera-bound search
	// 30 units long takes about 1230.
	static constexpr unsigned c_uFrameBudget = 2048;
	// The ground under a point: false without one.
	typedef bool (*oTGroundFn)(void* user, oCVec3 const& p, float& y);

	explicit oCK7HeroNavSearch(oCDetourRequest& request) : m_pRequest(&request) {}

	// --- profiles --------------------------------------------------------------------
	// Start and end extents (0.0001, y, 0.0001): only polygons right under or over.
	static void ComputeXZRestricted(oCDetourRequestProfile const& in, oCDetourRequestProfile& out);
	// Include loses 0x01 and 0x20, exclude gains them.
	static void ComputeNoRespawn(oCDetourRequestProfile const& in, oCDetourRequestProfile& out);
	// Include gains 0x20, exclude loses it.
	static void ComputeMoveOnForbiddenAreas(oCDetourRequestProfile const& in, oCDetourRequestProfile& out);
	// Include loses 0x08, exclude gains it.
	static void ComputeAutoTeleportOff(oCDetourRequestProfile const& in, oCDetourRequestProfile& out);

	// --- queries ---------------------------------------------------------------------
	// One path search, counted; false (no query) past the frame's budget, on
	// a detached request or a position that is not finite.
	bool FindPath(oCVec3 const& a, oCVec3 const& b, oCDetourRequestProfile const& profile);
	// A path from p to p + (0, 0.05, 0) with the XZ-restricted copy; the path is cleared.
	bool IsOnValidNavMesh(oCVec3 const& p, oCDetourRequestProfile const& profile);
	// Candidates at R around P, h + l then h - l for l = 0, 20, ... 180
	// degrees; the first reachable one that keeps the camera line clear and
	// does not lie ahead of the partner's motion, else the reachable end
	// farthest from the camera. False when none was reachable.
	bool SearchAroundPartner(oSK7AroundPartner const& in, oCVec3& out);
	// The first spot at the frustum edge on the way from target to hero (or
	// along the edge, 0.5 to 10 units aside) that has ground and, pushed by
	// margin out of the view, a path to target with the XZ-restricted copy.
	// q is the pushed spot. False when the segment meets no plane or no spot
	// holds.
	bool SearchAtCameraBounds(oCVec3 const& target, oCVec3 const& hero, oCFrustum const& frustum, float margin,
		oCDetourRequestProfile const& profile, oTGroundFn ground, void* user, oCVec3& q);
	// One spot of that search.
	bool TryCameraBoundSpot(oCVec3 const& x, oCVec3 const& u, float margin, oCVec3 const& target,
		oCDetourRequestProfile const& xzProfile, oTGroundFn ground, void* user, oCVec3& q);

	// --- budget ----------------------------------------------------------------------
	void NewFrame() { m_uFrameQueries = 0; }
	unsigned GetFrameQueries() const { return m_uFrameQueries; }
	// Every counted search since construction.
	unsigned GetTotalQueries() const { return m_uTotalQueries; }
	bool IsBudgetSpent() const { return m_uFrameQueries >= m_uBudget; }
	void SetBudget(unsigned budget) { m_uBudget = budget; }

	static bool IsFinite(oCVec3 const& v);
	// atan2(x, z), with +-pi/2 when |z| < 1e-6.
	static float Heading(oCVec3 const& v);

private:
	oCDetourRequest* m_pRequest;
	unsigned m_uFrameQueries = 0;
	unsigned m_uTotalQueries = 0;
	unsigned m_uBudget = c_uFrameBudget;
};
