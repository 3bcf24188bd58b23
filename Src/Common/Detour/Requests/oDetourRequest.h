#pragma once
// A synchronous path request over one tiled navigation mesh, and the profile
// that tunes it (how far from the mesh the ends may lie, which polygons may
// be crossed, what each area costs). Components embed requests by value.
//
//     oCDetourRequest request;
//     request.Initialize(mesh);
//     if (request.FindPath(from, to, profile, false, false))
//         steer towards request.GetPoint(1);
//     request.Terminate();   // before the request is destroyed
//
// A found path holds 2 to 250 corner points, a corner wherever it crosses a
// polygon edge. The searches run on the mesh's shared query: main thread only.

#include <recastnavigation/DetourNavMeshQuery.h>

#include <cstdint>

#include "Kernel/Containers/oList.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oVec.h"
#include "Serialization/oSerializer.h"

class oCDetourNavMeshByTiles;
class oCDetourWorld;

struct oSDetourRequestState
{
	enum EType : unsigned
	{
		NotAvailable = 0,
		Available = 1,
		PathNotFound = 2,
		PathFound = 3,
		PathFoundNearEnd = 4,
		Count
	};
	static char const* GetLabel(unsigned state);
};

class oCDetourRequestProfile : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCDetourRequestProfile, oISerializable, 230441955)
public:
	oCDetourRequestProfile() = default;
	oCDetourRequestProfile(oCDetourRequestProfile const& o) : oISerializable(), m_v3StartExtent(o.m_v3StartExtent), m_v3EndExtent(o.m_v3EndExtent), m_oFilter(o.m_oFilter) {}
	oCDetourRequestProfile& operator=(oCDetourRequestProfile const& o)
	{
		m_v3StartExtent = o.m_v3StartExtent;
		m_v3EndExtent = o.m_v3EndExtent;
		m_oFilter = o.m_oFilter;
		return *this;
	}

	// Extents, include and exclude flags, the 64 area costs.
	bool Serialize(oISerializer& s) override;

	oCVec3 const& GetStartPolyExtent() const { return m_v3StartExtent; }
	oCVec3 const& GetEndPolyExtent() const { return m_v3EndExtent; }
	void SetStartPolyExtent(oCVec3 const& v) { m_v3StartExtent = v; }
	void SetEndPolyExtent(oCVec3 const& v) { m_v3EndExtent = v; }
	// The editor's setters: a negative component leaves the extent as it was.
	void Ui_SetExtendMaxStartPoint(oCVec3 const& v);
	void Ui_SetExtendMaxEndPoint(oCVec3 const& v);
	oCVec3 Ui_GetExtendMaxStartPoint() const { return m_v3StartExtent; }
	oCVec3 Ui_GetExtendMaxEndPoint() const { return m_v3EndExtent; }
	// area 0 to 63; others ignored.
	void SetCostArea(unsigned area, float cost);
	dtQueryFilter const& GetFilter() const { return m_oFilter; }
	dtQueryFilter& GrabFilter() { return m_oFilter; }

private:
	oCVec3 m_v3StartExtent{1.f, 1.f, 1.f};
	oCVec3 m_v3EndExtent{1.f, 1.f, 1.f};
	dtQueryFilter m_oFilter;
};

class oIPathFindingRequest
{
public:
	virtual ~oIPathFindingRequest() = default;
};

class oCDetourRequest : public oIPathFindingRequest, public oCTNodeListNode<oCDetourRequest>
{
public:
	static constexpr unsigned c_uMaxPoints = 250;
	static constexpr unsigned c_uMaxPolys = 250;
	// Metres between the samples of a height-resampled path.
	static constexpr float c_fHeightSampleStep = 2.f;

	oCDetourRequest();
	oCDetourRequest(oCDetourRequest const&) = delete;
	oCDetourRequest& operator=(oCDetourRequest const&) = delete;
	~oCDetourRequest() override;

	// Binds to the mesh (state Available); terminate first when bound.
	bool Initialize(oCDetourNavMeshByTiles& mesh);
	void Terminate();
	void TerminateIfAvailable()
	{
		if (m_uState != oSDetourRequestState::NotAvailable)
			Terminate();
	}
	void ClearFoundPath()
	{
		m_uPointCount = 0;
		m_bMeshChanged = false;
	}
	// False with no points when either end finds no polygon, the end cannot
	// be reached, or the mesh cannot search. bComputeHeight resamples the
	// path every 2 m on the mesh surface.
	bool FindPath(oCVec3 const& start, oCVec3 const& end, oCDetourRequestProfile const& profile, bool bComputeHeight, bool bLogFailure);

	float GetPathLength() const;
	float ComputeFoundPathSegmentLength(unsigned i) const;
	oCVec3 ComputeFoundPathSegmentDir(unsigned i, oCVec3 const& fallback) const;
	uint8_t GetSegmentFlags(unsigned i) const { return m_auPointFlags[i]; }

	// --- cursor on the found path (oDetourPathFollow.h) ------------------------------------
	// A cursor is (segment length, position on the segment, segment index).
	// On fewer than 2 points a cursor moves nowhere; an index past the path
	// (re-planned shorter) stands at the path's end.
	void ComputeMove(float distance, float& segLength, float& segPos, unsigned& segIndex) const;
	// The position with corners smoothed over cornerRadius (0: the polyline).
	oCVec3 CalcultateComputePosition(float cornerRadius, float& segLength, float& segPos, unsigned& segIndex) const;
	oCVec3 PredictPosition(float distance, float cornerRadius, float segLength, float segPos, unsigned segIndex) const;
	// The unit heading, turning linearly over cornerRadius around a corner.
	oCVec3 ComputeTangent(float cornerRadius, float segLength, float segPos, unsigned segIndex) const;
	dtNavMeshQuery& GetQuery() const;

	unsigned GetState() const { return m_uState; }
	bool IsAvailable() const { return m_uState != oSDetourRequestState::NotAvailable; }
	unsigned GetPointCount() const { return m_uPointCount; }
	oCVec3 const& GetPoint(unsigned i) const { return m_av3Points[i]; }
	oCTVector<unsigned> const& GetCorridor() const { return m_aCorridor; }
	oCDetourNavMeshByTiles* GetNavMesh() const { return m_pMesh; }
	bool HasMeshChanged() const { return m_bMeshChanged; }
	void _SetMeshChanged() { m_bMeshChanged = true; }
	oCDetourWorld* GetOwnerWorld() const { return m_pOwnerWorld; }
	// The corner-keeping step of FindPath: corners (x, y, z each) whose every
	// coordinate repeats the last kept one within 1e-7 are dropped; a single
	// survivor gets the last corner after it. count >= 2.
	void _KeepCorners(float const* corners, uint8_t const* flags, unsigned count);
	// The found path resampled every 2 m on the mesh surface, first and last
	// point kept; stops at 250 points (about 496 m), said once in the log.
	void ComputePathWithPolyHeight();
	void _SetOwnerWorld(oCDetourWorld* world) { m_pOwnerWorld = world; }

private:
	bool _Fail(bool log, char const* what);
	oCVec3 _PointAtLength(float d) const;

	oCDetourWorld* m_pOwnerWorld = nullptr;
	oCDetourNavMeshByTiles* m_pMesh = nullptr;
	oCVec3 m_av3Points[c_uMaxPoints];
	uint8_t m_auPointFlags[c_uMaxPoints] = {};
	unsigned m_uPointCount = 0;
	bool m_bMeshChanged = false;
	unsigned m_uState = oSDetourRequestState::NotAvailable;
	oCTVector<unsigned> m_aCorridor;
};
