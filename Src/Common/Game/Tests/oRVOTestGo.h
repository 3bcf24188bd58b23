#pragma once
// Level objects that exercise the reciprocal-velocity-obstacle solver in a
// test level; nothing in the game's own levels uses them.
//
// "RVO Test Scene" (oCRVOTestSceneGo) holds the crowd's shared settings and
// the positioning root its agents publish their nodes in; it draws nothing.
// "RVO Test Agent" (oCRVOTestAgentGo) walks from its initial position to its
// target through the others: each frame every agent moves (scene step,
// priority 10), then every node is refreshed (priority 5), so all agents see
// the same frame of the others. A stopped agent's node has no velocity and
// counts as a fixed obstacle. An agent started without a scene object stays
// inert (its steps stay registered).
// "RVO Test" (oCRVOTestGo) scatters moving obstacles around itself at start,
// drawn from rand() in the order angle, distance, heading, node after node,
// and shows which velocity the solver picks for it each frame. Nothing moves.
//
// Agents ask the root only for the nodes within the solver's reach (its
// horizon at the largest speeds involved): a crowd costs what its
// neighbourhoods cost, not agents squared.
//
// Stored forms: the scene 1.3: the placed object, the solver settings, (2)
// radius and top speed, (2) the arrival steering, (1) minimum steering to
// move, (3) minimum speed to move, (1) maximum steering to stop, (1) maximum
// speed to stop. The agent 1.5: the placed object, (<= 4: a steering
// definition and two floats, dropped) the target, (3 exactly: three floats,
// dropped). The single test 1.2: the placed object, the obstacle count,
// radius, spawn radius and speed, the solver settings, (1) top and wanted
// speeds, (2) present speed. Main thread only.

#include "Game/Objects/oPosRotGo.h"
#include "Spatial/Positioning/oGlobalPositioningNode.h"
#include "Spatial/Steering/oRVO.h"
#include "Spatial/Steering/oSteering.h"

class oCRVOTestSceneGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCRVOTestSceneGo, oCPosRotGo, 213634110)
public:
	static constexpr unsigned c_uMinor = 3;

	oCRVOTestSceneGo();
	oCRVOTestSceneGo(oCRVOTestSceneGo const&) = delete;
	oCRVOTestSceneGo& operator=(oCRVOTestSceneGo const&) = delete;

	bool Serialize(oISerializer& s) override;
	// The root's tree form, split for the agents' neighbourhood queries.
	void GameUpdate(oSTime const& time) override;

	oCGlobalPositioningNodeRoot& GrabRoot() { return m_oRoot; }

	oCRVOSettings m_oRVOSettings;
	float m_fRadius = 1.f;
	float m_fVelocityMax = 5.f;
	oCSteeringDef m_oTargetSteering; // radius: slowing radius; weight: steering gain
	float m_fMinSteeringToMove = 1.f;
	float m_fMinSpeedToMove = 1.f;
	float m_fMaxSteeringToStop = 0.5f;
	float m_fMaxSpeedToStop = 0.1f; // at most this horizontal speed: stopped

private:
	oCGlobalPositioningNodeRoot m_oRoot;
};

class oCRVOTestAgentGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCRVOTestAgentGo, oCPosRotGo, 213634106)
public:
	static constexpr unsigned c_uMinor = 5;
	static constexpr unsigned c_uStepId = 213634106;
	static constexpr int c_iDynamicPriority = 10;
	static constexpr int c_iGpnPriority = 5;

	oCRVOTestAgentGo();
	oCRVOTestAgentGo(oCRVOTestAgentGo const&) = delete;
	oCRVOTestAgentGo& operator=(oCRVOTestAgentGo const&) = delete;
	~oCRVOTestAgentGo() override;

	bool Serialize(oISerializer& s) override;
	void GameStart() override;
	void GameStop() override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	bool IsDebugDrawRequested() const override { return true; }

	// The motion of one frame; nothing without a scene object.
	void _DynamicUpdate(oSTime const& time);
	// The node follows the agent; a stopped agent's node has no velocity.
	void _GpnUpdate(oSTime const& time);

	oCRVOTestSceneGo* GetSceneGo() const { return m_pSceneGo; }
	oCGlobalPositioningNode const& GetNode() const { return m_oNode; }
	oCRVOResult const* GetResult() const { return m_pResult; }
	bool IsStopped() const { return m_bStopped; }
	oCVec3 const& GetPosition() const { return m_v3Position; }
	oCVec3 const& GetVelocity() const { return m_v3Velocity; }
	void SetVelocity(oCVec3 const& v) { m_v3Velocity = v; }
	oCVec3 const& GetArrivalVelocity() const { return m_v3ArrivalVelocity; }
	oCVec3 const& GetSteering() const { return m_v3Steering; }
	// The nodes the last frame's motion asked about.
	unsigned GetLastNeighbourCount() const { return m_aNeighbours.GetLength(); }

	oCVec3 m_v3Target;

private:
	oCRVOTestSceneGo* m_pSceneGo = nullptr;
	oCGlobalPositioningNode m_oNode;
	oCRVOResult* m_pResult = nullptr;
	bool m_bStopped = true;
	oCVec3 m_v3Position;
	oCVec3 m_v3Velocity;
	oCVec3 m_v3ArrivalVelocity;
	oCVec3 m_v3Steering;
	bool m_bStepsAdded = false;
	oCGlobalPositioningNodeRoot::oTResult m_aNeighbours;
};

class oCRVOTestGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCRVOTestGo, oCPosRotGo, 213439129)
public:
	static constexpr unsigned c_uMinor = 2;

	oCRVOTestGo();
	oCRVOTestGo(oCRVOTestGo const&) = delete;
	oCRVOTestGo& operator=(oCRVOTestGo const&) = delete;
	~oCRVOTestGo() override;

	bool Serialize(oISerializer& s) override;
	void GameStart() override;
	void GameStop() override;
	void GameUpdate(oSTime const& time) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	bool IsDebugDrawRequested() const override { return true; }

	// The own node and the result from the settings and the initial facing.
	void ApplySettings();

	oCGlobalPositioningNodeRoot& GrabRoot() { return m_oRoot; }
	oCGlobalPositioningNode const& GetNode() const { return m_oNode; }
	oCRVOResult const& GetResult() const { return m_oResult; }
	unsigned GetObstacleNodeCount() const { return m_apObstacles.GetLength(); }
	oCGlobalPositioningNode const& GetObstacleNode(unsigned i) const { return *m_apObstacles[i]; }

	float m_fGpnRadius = 1.f;
	unsigned m_uGpnCount = 0;
	float m_fGpnSpawnRadius = 10.f;
	float m_fGpnSpeed = 5.f;
	float m_fTestMaxSpeed = 5.f;
	float m_fTestTargetSpeed = 2.5f;
	float m_fTestCurSpeed = 1.f;
	oCRVOSettings m_oRVOSettings;

private:
	void _ClearObstacles();

	oCGlobalPositioningNodeRoot m_oRoot;
	oCGlobalPositioningNode m_oNode;
	oCTVector<oCGlobalPositioningNode*> m_apObstacles;
	oCRVOResult m_oResult;
	oCGlobalPositioningNodeRoot::oTResult m_aFound;
};
