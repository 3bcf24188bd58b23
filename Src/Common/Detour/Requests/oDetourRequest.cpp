/*
 * Searches paths on a navigation mesh and keeps the result as a list of points that a follower can
 * walk. A request is bound to a mesh first, may then search any number of times, and must be
 * terminated before it is destroyed. Each search finds the polygons under both ends, then the
 * corridor of polygons between them, then the corners through that corridor, and can resample
 * these to the mesh's height. The profile supplies the search extents and the filter of flags and
 * area costs. The limit on failure messages is shared by all requests.
 */
#include "Detour/Requests/oDetourRequest.h"

#include <cmath>

#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Kernel/Runtime/oAssert.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Runtime/oTime.h"
#include "Reflection/oIcons.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	// Detour takes a position as three floats in a row, so X, Y and Z must stay adjacent in the
	// vector.
	float const* oPtr(oCVec3 const& v) { return &v.m_fX; }
	float* oPtr(oCVec3& v) { return &v.m_fX; }

	// One failure line every 5 s at most, over every request of the process.
	long long s_tTimeLastLogError = 0;
	// The time counts in microseconds. A message inside the interval is dropped, not kept for
	// later, even when its reason differs from the one last written.
	bool oRateLimitedLog(char const* what)
	{
		long long const now = oTime::GetSystemTime();
		if (now - s_tTimeLastLogError <= 5000000)
			return false;
		s_tTimeLastLogError = now;
		oReportError("Detour", "path request: %s", what);
		return true;
	}
} // namespace

char const* oSDetourRequestState::GetLabel(unsigned state)
{
	// Indexed by the state's value, so the order here must follow the enumerators.
	static char const* const c_asDetourRequestStateExtentLabel[Count] = {"NotAvailable", "Available", "PathNotFound", "PathFound",
		"PathFoundNearEnd"};
	return state < Count ? c_asDetourRequestStateExtentLabel[state] : "";
}

// --- profile ------------------------------------------------------------------------

void oCDetourRequestProfile::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Request Profile"));
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::PathFinding);
}
oREGISTER_CLASS(oCDetourRequestProfile)

bool oCDetourRequestProfile::Serialize(oISerializer& s)
{
	// Fields go by position: both extents, the include and exclude flags, then one cost per area.
	// DT_MAX_AREAS is thus part of the stored form, and another count would shift whatever
	// follows.
	unsigned short include = m_oFilter.getIncludeFlags(), exclude = m_oFilter.getExcludeFlags();
	if (!oSTSerialize<oCVec3>::Serialize(s, m_v3StartExtent, nullptr) || !oSTSerialize<oCVec3>::Serialize(s, m_v3EndExtent, nullptr) ||
		!s.Serialize(include, nullptr) || !s.Serialize(exclude, nullptr))
		return false;
	float costs[DT_MAX_AREAS];
	for (int i = 0; i < DT_MAX_AREAS; ++i)
	{
		costs[i] = m_oFilter.getAreaCost(i);
		if (!oSTSerialize<float>::Serialize(s, costs[i], nullptr))
			return false;
	}
	// Taken only once every field read.
	m_oFilter.setIncludeFlags(include);
	m_oFilter.setExcludeFlags(exclude);
	for (int i = 0; i < DT_MAX_AREAS; ++i)
		m_oFilter.setAreaCost(i, costs[i]);
	return true;
}

void oCDetourRequestProfile::Ui_SetExtendMaxStartPoint(oCVec3 const& v)
{
	// One negative component refuses the whole vector, and so does a NaN, which fails every
	// comparison.
	if (v.m_fX >= 0.f && v.m_fY >= 0.f && v.m_fZ >= 0.f)
		m_v3StartExtent = v;
}

void oCDetourRequestProfile::Ui_SetExtendMaxEndPoint(oCVec3 const& v)
{
	if (v.m_fX >= 0.f && v.m_fY >= 0.f && v.m_fZ >= 0.f)
		m_v3EndExtent = v;
}

void oCDetourRequestProfile::SetCostArea(unsigned area, float cost)
{
	// Detour's setter writes into a fixed array without a check of the index.
	if (area < DT_MAX_AREAS)
		m_oFilter.setAreaCost(int(area), cost);
}

// --- request ------------------------------------------------------------------------

oCDetourRequest::oCDetourRequest()
{
	for (oCVec3& p : m_av3Points)
		p = oCVec3(1.f, 1.f, 1.f);
}

// Terminate, which unregisters the request from its mesh, has to come first.
oCDetourRequest::~oCDetourRequest() { oASSERT(!IsInList()); }

bool oCDetourRequest::Initialize(oCDetourNavMeshByTiles& mesh)
{
	m_uState = oSDetourRequestState::Available;
	m_pMesh = &mesh;
	mesh.RegisterRequest(*this);
	m_bMeshChanged = false;
	return true;
}

void oCDetourRequest::Terminate()
{
	// Unregistered while the pointer still stands. A second call finds no mesh and only resets the
	// fields again.
	if (m_pMesh)
		m_pMesh->UnregisterRequest(*this);
	m_pMesh = nullptr;
	m_uPointCount = 0;
	m_bMeshChanged = false;
	m_uState = oSDetourRequestState::NotAvailable;
}

dtNavMeshQuery& oCDetourRequest::GetQuery() const
{
	oASSERT(m_pMesh);
	return m_pMesh->GrabQuery();
}

// Returns false in every case, so that a search can report and leave in one statement.
bool oCDetourRequest::_Fail(bool log, char const* what)
{
	if (log)
		oRateLimitedLog(what);
	return false;
}

// The log switch covers only the failures that go through _Fail. An unusable mesh, a cut corridor,
// an invalid parameter and an empty corridor are told regardless, within the shared limit; a
// partial result is refused silently.
bool oCDetourRequest::FindPath(oCVec3 const& start, oCVec3 const& end, oCDetourRequestProfile const& profile, bool bComputeHeight,
	bool bLogFailure)
{
	m_bMeshChanged = false;
	// The block stays: entities search again every step, and a search must
	// not allocate once the corridor has grown.
	m_aCorridor.Truncate(0);
	// Set ahead of every return, so a search that fails leaves this state and no points, not the
	// previous path.
	m_uState = oSDetourRequestState::PathNotFound;
	m_uPointCount = 0;
	// A search on a query Detour refused would read a pool it never made.
	if (!m_pMesh || !m_pMesh->IsQueryReady())
	{
		oRateLimitedLog("the mesh cannot search (no Detour mesh or its node pool was refused)");
		return false;
	}
	dtNavMeshQuery& query = m_pMesh->GrabQuery();
	dtQueryFilter const& filter = profile.GetFilter();
	dtPolyRef startRef = 0, endRef = 0;
	// The snapped points are not used: the searches below get the caller's own positions, and
	// Detour itself clamps them to the first and last polygon.
	oCVec3 nearest;
	oCDetourNavMeshByTiles::CountQueries(1);
	dtStatus status = query.findNearestPoly(oPtr(start), oPtr(profile.GetStartPolyExtent()), &filter, &startRef, oPtr(nearest));
	if (!dtStatusSucceed(status) || !startRef)
		return _Fail(bLogFailure, "no polygon near the start");
	oCDetourNavMeshByTiles::CountQueries(1);
	status = query.findNearestPoly(oPtr(end), oPtr(profile.GetEndPolyExtent()), &filter, &endRef, oPtr(nearest));
	if (!dtStatusSucceed(status) || !endRef)
		return _Fail(bLogFailure, "no polygon near the end");

	dtPolyRef polys[c_uMaxPolys];
	int polyCount = 0;
	oCDetourNavMeshByTiles::CountQueries(1);
	status = query.findPath(startRef, endRef, oPtr(start), oPtr(end), &filter, polys, &polyCount, int(c_uMaxPolys));
	// A cut corridor is still a success for Detour, so the search goes on; the corners then lead
	// only as far as the last polygon kept.
	if (status & DT_BUFFER_TOO_SMALL)
		oRateLimitedLog("the corridor was cut to 250 polygons");
	// Invalid parameters come with a failure: told before the success test.
	if (status & DT_INVALID_PARAM)
	{
		oRateLimitedLog("invalid parameter");
		return false;
	}
	if (!dtStatusSucceed(status))
		return false;
	// Detour sets this when the end polygon was not reached and the corridor leads to the closest
	// one found.
	if (status & DT_PARTIAL_RESULT)
		return false;
	if (polyCount <= 0)
	{
		oRateLimitedLog("empty corridor");
		return false;
	}
	m_aCorridor.SetLength(unsigned(polyCount));
	for (int i = 0; i < polyCount; ++i)
		m_aCorridor[unsigned(i)] = polys[i];

	float corners[c_uMaxPoints * 3];
	unsigned char flags[c_uMaxPoints];
	int cornerCount = 0;
	oCDetourNavMeshByTiles::CountQueries(1);
	// With all crossings asked for, Detour adds a point at each polygon edge the path crosses, so
	// a straight run over several polygons gives several points and long corridors fill the buffer
	// sooner.
	status = query.findStraightPath(oPtr(start), oPtr(end), polys, polyCount, corners, flags, nullptr, &cornerCount, int(c_uMaxPoints),
		DT_STRAIGHTPATH_AREA_CROSSINGS | DT_STRAIGHTPATH_ALL_CROSSINGS);
	if (!dtStatusSucceed(status))
		return _Fail(bLogFailure, "corner search failed");
	// Detour folds an end equal to the start into one corner: the path is
	// then that point twice, as every found path has two points at least.
	if (cornerCount < 1)
		return false;
	if (cornerCount == 1)
	{
		corners[3] = corners[0], corners[4] = corners[1], corners[5] = corners[2];
		flags[1] = flags[0];
		cornerCount = 2;
	}

	_KeepCorners(corners, flags, unsigned(cornerCount));
	oCVec3 const& last = m_av3Points[m_uPointCount - 1];
	// The exact comparison works because Detour returns an end lying over the last polygon
	// unchanged. An end outside it is clamped to the polygon's edge and differs.
	m_uState = last.m_fX == end.m_fX && last.m_fY == end.m_fY && last.m_fZ == end.m_fZ ? oSDetourRequestState::PathFound
																					   : oSDetourRequestState::PathFoundNearEnd;
	// The resampling keeps the first and last points, so the state just chosen stays true.
	if (bComputeHeight)
		ComputePathWithPolyHeight();
	return true;
}

// Copies the corners without those within 1e-7 of the last one kept, which would make segments
// with no direction. Corners A, A, B become A, B. count must be at least 1.
void oCDetourRequest::_KeepCorners(float const* corners, uint8_t const* flags, unsigned count)
{
	m_av3Points[0] = oCVec3(corners[0], corners[1], corners[2]);
	m_auPointFlags[0] = 0;
	m_uPointCount = 1;
	for (unsigned i = 1; i < count && i < c_uMaxPoints; ++i)
	{
		oCVec3 const p(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
		oCVec3 const d = p - m_av3Points[m_uPointCount - 1];
		bool const repeat = std::fabs(d.m_fX) <= 1e-7f && std::fabs(d.m_fY) <= 1e-7f && std::fabs(d.m_fZ) <= 1e-7f &&
							d.m_fX * d.m_fX + d.m_fY * d.m_fY + d.m_fZ * d.m_fZ <= 1e-14f;
		if (repeat)
			continue;
		m_av3Points[m_uPointCount] = p;
		m_auPointFlags[m_uPointCount] = flags[i];
		++m_uPointCount;
	}
	// Every corner repeated the first. The last is stored all the same, so that A, A stays a path
	// of two points and one segment.
	if (m_uPointCount == 1)
	{
		unsigned const last = count - 1;
		m_av3Points[1] = oCVec3(corners[last * 3], corners[last * 3 + 1], corners[last * 3 + 2]);
		m_auPointFlags[1] = flags[last];
		m_uPointCount = 2;
	}
}

// Takes each segment's length off d until the rest fits. With segments of 3 and 4, d = 5 leaves 2,
// the middle of the second. A d past the end gives the last point.
oCVec3 oCDetourRequest::_PointAtLength(float d) const
{
	for (unsigned i = 0; i + 1 < m_uPointCount; ++i)
	{
		float const l = ComputeFoundPathSegmentLength(i);
		if (d <= l)
			return l > 0.f ? m_av3Points[i] + (m_av3Points[i + 1] - m_av3Points[i]) * (d / l) : m_av3Points[i];
		d -= l;
	}
	return m_av3Points[m_uPointCount - 1];
}

// Replaces the corners between the two ends with samples set on the mesh: a path 7 m long gets
// samples at 2, 4 and 6, so five points. Needs a bound mesh and a found path. The ends keep the
// heights they had.
void oCDetourRequest::ComputePathWithPolyHeight()
{
	oCVec3 const first = m_av3Points[0];
	oCVec3 const lastPoint = m_av3Points[m_uPointCount - 1];
	// One sample every 2 m of arc length up to the path's end; the walk stops
	// there, so a later segment never probes past the end again and again.
	float const total = GetPathLength();
	unsigned const room = c_uMaxPoints - 2;
	// Collected apart because _PointAtLength still reads the old points while the samples are
	// taken.
	oCVec3 samples[c_uMaxPoints - 2];
	unsigned count = 0;
	for (float d = c_fHeightSampleStep; d <= total; d += c_fHeightSampleStep)
	{
		if (count == room)
		{
			oRateLimitedLog("the resampled path was cut at 250 points");
			break;
		}
		oCVec3 onMesh;
		// A sample with no polygon near it is left out, and its neighbours are joined directly.
		if (m_pMesh->GetPolyPosFromPosition(_PointAtLength(d), oCVec3(1.f, 1.f, 1.f), onMesh))
			samples[count++] = onMesh;
	}
	m_av3Points[0] = first;
	for (unsigned i = 0; i < count; ++i)
		m_av3Points[1 + i] = samples[i];
	m_av3Points[1 + count] = lastPoint;
	m_uPointCount = count + 2;
}

float oCDetourRequest::GetPathLength() const
{
	float total = 0.f;
	// Written as i + 1 < count because count - 1 would wrap round on an empty path.
	for (unsigned i = 0; i + 1 < m_uPointCount; ++i)
		total += ComputeFoundPathSegmentLength(i);
	return total;
}

// i + 1 must be below the point count. Nothing checks it, and the array beyond holds points of
// earlier searches or the initial ones.
float oCDetourRequest::ComputeFoundPathSegmentLength(unsigned i) const { return (m_av3Points[i + 1] - m_av3Points[i]).GetNorm(); }

oCVec3 oCDetourRequest::ComputeFoundPathSegmentDir(unsigned i, oCVec3 const& fallback) const
{
	oCVec3 const d = m_av3Points[i + 1] - m_av3Points[i];
	float const sq = d.m_fX * d.m_fX + d.m_fY * d.m_fY + d.m_fZ * d.m_fZ;
	// Below a length of about 0.0003 the direction would be mostly rounding error, so the caller's
	// fallback is given.
	return sq < 1e-7f ? fallback : d * (1.f / std::sqrt(sq));
}
