#pragma once
// Two level objects a designer places by hand to check navigation data in
// a running level; they change nothing in the game.
//
// "Detour Request test" (oCDetourRequestTestGo) asks for a path between its
// two points (relative to its initial transform), walks a marker along it
// and, every frame, asks again into a checking request: when the answer it
// would get now differs from the one it follows (the marker's place at the
// covered distance moves by more than 0.1 m, or a path appears or goes), it
// re-plans. Area-flag changes, closed links and rebuilt tiles show at once.
// Without a named mesh object it takes the first mesh of the world with
// built tiles under its start; with none, it is inert.
//
// "Detour flags find tester" (oCDetourFlagsFindTestGo) draws the grid cell
// and the box around its position; its update does nothing.
//
// Stored forms (fields by position): the request test 1.9: the placed
// object, start, end, speed, marker, two floats (0, not read), draw search
// boxes, the mesh object, (1) state label, (9) segment lengths, (2) the six
// area costs, (3) include and exclude flags, (4) start and end extents, (5)
// corridor, (6) start and end polygon information, (7) path points and
// heights, (8) start from the marker. The flags tester 1.2: the placed
// object, the mesh object, the flags, (1) the half extent (1.0: one float
// for all three), (2) the wire-frame switch.

#include "Detour/Flags/oDetourFlags.h"
#include "Detour/Objects/oDetourNavMeshGo.h"
#include "Detour/Requests/oDetourPathFollow.h"
#include "Detour/Requests/oDetourRequest.h"
#include "Engine/Pointers/oGoPtr.h"
#include "Game/Objects/oPosRotGo.h"
#include "Threading/oScheduler.h"

class oCDetourNavMeshByTiles;

class oCDetourRequestTestGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCDetourRequestTestGo, oCPosRotGo, 1287569875)
public:
	static constexpr unsigned c_uMinor = 9;
	// Squared metres between the marker and where the new answer puts it.
	static constexpr float c_fReplanSquaredDistance = 0.01f;

	oCDetourRequestTestGo();
	oCDetourRequestTestGo(oCDetourRequestTestGo const&) = delete;
	oCDetourRequestTestGo& operator=(oCDetourRequestTestGo const&) = delete;
	~oCDetourRequestTestGo() override;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	// Moves both points by the same offset, then re-plans.
	void SetInitialPos(oCVec3 const& pos) override;

	// "Sc_Refresh": re-plans the main request from the start.
	void Refresh();
	void Sc_Refresh() { Refresh(); }
	// The per-frame step (also run by tests).
	void StepRun(oSTime const& time);

	oCDetourRequest const& GetRequest() const { return m_oRequest; }
	oCDetourPathFollow const& GetFollower() const { return m_oFollow; }
	float GetCoveredDistance() const { return m_fCovered; }
	// Re-plans of the main request since registration.
	unsigned GetReplanCount() const { return m_uReplans; }

	oCVec3 m_v3Start{-4.85f, 1.2f, -0.05f};
	oCVec3 m_v3End{-0.9f, 1.2f, 3.8f};
	float m_fSpeed = 1.f; // [Limit: >= 0] [Units: m/s]
	oCVec3 m_v3Marker{-4.85f, 1.2f, -0.05f};
	bool m_bDrawSearchBoxes = true;
	oCTGoPtr<oCBasicDetourNavMeshByTilesGo> m_pMeshGo{*this, oSGoPtrContext::Default};
	bool m_bDrawStateLabel = false;
	bool m_bDrawSegmentLengths = false;
	float m_afAreaCosts[oCDetourFlagSet::c_uFlagCount] = {1.f, 1.f, 1.f, 1.f, 1.f, 1.f};
	oCDetourFlagSet m_oInclude;
	oCDetourFlagSet m_oExclude;
	oCVec3 m_v3StartExtent{1.f, 1.f, 1.f}; // [Limit: >= 0] [Units: m]
	oCVec3 m_v3EndExtent{1.f, 1.f, 1.f};   // [Limit: >= 0] [Units: m]
	bool m_bDrawCorridor = false;
	bool m_bDrawStartPolyInfo = false;
	bool m_bDrawEndPolyInfo = false;
	bool m_bDrawPathPoints = false;
	bool m_bComputePathHeights = false;
	bool m_bStartFromMarker = false;

private:
	oCDetourNavMeshByTiles* _FindMesh(oCVec3 const& start) const;
	// The request re-planned into the follower; false when it found nothing.
	bool _Refresh(oCDetourRequest& request, oCDetourPathFollow& follow, bool main);
	oCMatrix4 _InitialTransform() const;

	oCCallScheduleStep m_oStep;
	oCDetourRequest m_oRequest;
	oCDetourPathFollow m_oFollow;
	oCDetourRequest m_oCheck;
	float m_fCovered = 0.f;
	unsigned m_uReplans = 0;
	bool m_bStepAdded = false;
};

class oCDetourFlagsFindTestGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCDetourFlagsFindTestGo, oCPosRotGo, 1287569895)
public:
	static constexpr unsigned c_uMinor = 2;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	void GetWorldOBox(oCOBox3& box) const override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	// Its update and refresh find nothing: the found mark stays false.
	void Update() {}
	unsigned Ui_GetPolyRef() const { return m_uPolyRef; }
	bool IsFound() const { return m_bFound; }

	oCTGoPtr<oCBasicDetourNavMeshByTilesGo> m_pMeshGo{*this, oSGoPtrContext::Default};
	uint8_t m_u8Flags = 0;
	oCVec3 m_v3HalfExtent{1.f, 1.f, 1.f}; // [Limit: >= 0] [Units: m]
	bool m_bWDrawPolyWireframe = true;

private:
	unsigned m_uPolyRef = 0;
	bool m_bFound = false;
};
