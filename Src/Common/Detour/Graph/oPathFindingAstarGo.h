#pragma once
// Graph path finding in levels: a component that owns one graph, the level
// object "Engine A* graph" that carries one and fills it with a square grid
// of nodes around its position (no node inside another object's box), and
// a component that holds one graph request and walks its answer point by
// point:
//
//     request.AttachToProfile(*world.FindProfileByName("Walk"));
//     request.StartRequest(from, to);
//     for (; !request.IsOnLastPoint(); request.MoveOnNextPoint())
//         Walk(request.GetCurrentPoint(), request.GetNextPoint());
//
// Points are numbered 0 (the start), 1 .. n (the n result nodes) and n + 1
// (the end). Moving the graph object moves every node and the bounds.
//
// Stored forms (fields by position): "Pathfinding A* graph component" 1.0:
// the component, the graph. "Engine A* graph" 1.0: the game object, the
// component, the grid spacing, the grid size, the crosses switch (kept;
// grids are made without diagonals). "Pathfinding A* request component"
// 1.0: the component, the maximum distance, the profile name.

#include "Detour/Graph/oPathFindingAstar.h"
#include "Engine/Objects/oGameObject.h"
#include "Engine/Objects/oGoComponent.h"

class oCGoCptPfAstarGraph : public oCGoComponent
{
	oREFLECTED_VIRTUAL_CLASS(oCGoCptPfAstarGraph, oCGoComponent, 23306515)
public:
	oCGoCptPfAstarGraph();
	~oCGoCptPfAstarGraph() override;

	bool Serialize(oISerializer& s) override;
	// Drawn while in no world (a world draws its own graphs).
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	// A size x size grid of nodes centred on the point, skipping points
	// inside the box of another object of the owner's level; links along
	// both axes, and both diagonals of each cell with crosses. The first
	// switch has no effect.
	void CreateNodesGrid(oCVec3 const& center, float spacing, unsigned size, bool, bool crosses);

	oCPathFindingAstarGraph& GrabGraph() { return *m_pGraph; }
	oCPathFindingAstarGraph const& GetGraph() const { return *m_pGraph; }

	oCPathFindingAstarGraph* m_pGraph = nullptr; // owned, never null
};

class oCPfAstarGraphGO : public oCGameObject
{
	oREFLECTED_VIRTUAL_CLASS(oCPfAstarGraphGO, oCGameObject, 5963)
public:
	static constexpr unsigned c_uDefaultGridSize = 16;

	oCPfAstarGraphGO();
	oCPfAstarGraphGO(oCPfAstarGraphGO const&) = delete;
	oCPfAstarGraphGO& operator=(oCPfAstarGraphGO const&) = delete;

	bool Serialize(oISerializer& s) override;
	// A grid of 16 x 16 when none was made.
	void OnGameRegister() override;
	void GetWorldOBox(oCOBox3& box) const override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	// Moves the graph by the difference.
	void SetInitialPos(oCVec3 const& pos) override;
	oCVec3 GetInitialPos() const override { return m_v3Position; }
	void SetInitialRot(oCQuaternion const&) override {}
	oCQuaternion GetInitialRot() const override { return oCQuaternion::Identity; }

	// "Create graph": any value clears the graph and makes the grid again.
	bool _UiGetCreateGraph() const { return false; }
	void _UiSetCreateGraph(bool);

	oCGoCptPfAstarGraph m_oGraphCpt;
	oCGoCptPfAstarGraph* m_pGraphCpt = &m_oGraphCpt;
	float m_fGridSpace = 2.5f; // [Limit: > 0] [Units: m]
	unsigned m_uGridSize = 0;  // [Limit: >= 0] nodes per side; 0: none made yet
	bool m_bCrosses = false;

private:
	void _CreateGrid();

	oCVec3 m_v3Position = oCVec3::Null;
};

class oCGoCptPfAstarRequest : public oCGoComponent
{
	oREFLECTED_VIRTUAL_CLASS(oCGoCptPfAstarRequest, oCGoComponent, 23306514)
public:
	static char const* const mc_sNoProfileName; // "<no profile>>"
	static oCTStr<char> const& mc_sNoProfileIcon;

	bool Serialize(oISerializer& s) override;
	void OnGameUnregister() override;
	void BuildShortName(oCTString<char>& out) const override;

	void AttachToProfile(oIPathFindingAstarProfile& profile) { profile.AddRequest(m_oRequest); }
	// Stores both points and starts on the nodes nearest to them (no
	// distance limit). The request must be attached first.
	void StartRequest(oCVec3 const& start, oCVec3 const& end);
	void ClearRequest();

	unsigned GetPointsCount() const { return m_oRequest.GetResultNodes().GetLength() + 2; }
	unsigned GetCurrentPointIndex() const { return m_uCurrentPoint; }
	oCVec3 GetCurrentPoint() const;
	oCVec3 GetNextPoint() const;
	// At the last point (the end).
	bool IsOnLastPoint() const { return m_uCurrentPoint + 1 >= GetPointsCount(); }
	void MoveOnNextPoint() { ++m_uCurrentPoint; }

	oCPathFindingAstarRequest const& GetRequest() const { return m_oRequest; }

	float m_fMaxDistance = 3.4028235e38f; // [Limit: >= 0] [Units: m]
	oCTString<char> m_sProfileName;

private:
	oCPathFindingAstarRequest m_oRequest;
	oCVec3 m_v3Start = oCVec3::Null;
	oCVec3 m_v3End = oCVec3::Null;
	unsigned m_uCurrentPoint = 0;
};
