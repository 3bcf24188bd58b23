#pragma once
// The crowd over the world's untiled mesh (oDetourUntiledNavMesh.h): agents
// moved with the library's crowd simulator, avoiding each other.
//
//     oCDetourCrowd* crowd = world.CreateCrowd(settings, 128);
//     oCDetourCrowdAgent agent;
//     crowd->AddAgent(agent, position);
//     agent.SetMoveTarget(target);      // false: no polygon within 5 m
//     crowd->Update(time);              // every frame
//     crowd->RemoveAgent(agent);
//
// A crowd made while the world has no untiled mesh keeps its settings and
// moves nothing. Its one search query (65535 nodes: Detour refuses more) is
// kept for the move targets. Main thread only.

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "Threading/oScheduler.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oVec.h"
#include "Serialization/oSerializer.h"

class oCDetourWorld;
class oCDetourCrowd;

class oCDetourCrowdAgentSettings : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCDetourCrowdAgentSettings, oISerializable, 6068)
public:
	// The avoidance sets a crowd sets up.
	static constexpr unsigned c_uAvoidanceSets = 4;

	oCDetourCrowdAgentSettings();
	oCDetourCrowdAgentSettings(oCDetourCrowdAgentSettings const& o) : m_oParams(o.m_oParams) {}
	oCDetourCrowdAgentSettings& operator=(oCDetourCrowdAgentSettings const& o)
	{
		m_oParams = o.m_oParams;
		return *this;
	}

	// The first nine parameters (seven floats, two bytes).
	bool Serialize(oISerializer& s) override;

	float GetRadius() const { return m_oParams.radius; }
	void SetRadius(float v) { m_oParams.radius = v; }
	float GetAccelerationMax() const { return m_oParams.maxAcceleration; }
	void SetAccelerationMax(float v) { m_oParams.maxAcceleration = v; }
	float GetSpeedMax() const { return m_oParams.maxSpeed; }
	void SetSpeedMax(float v) { m_oParams.maxSpeed = v; }
	float GetCollisionQueryRange() const { return m_oParams.collisionQueryRange; }
	void SetCollisionQueryRange(float v) { m_oParams.collisionQueryRange = v; }
	float GetPathOptimizationRange() const { return m_oParams.pathOptimizationRange; }
	void SetPathOptimizationRange(float v) { m_oParams.pathOptimizationRange = v; }
	float GetSeparationWeight() const { return m_oParams.separationWeight; }
	void SetSeparationWeight(float v) { m_oParams.separationWeight = v; }

	// radius 1 m [0.01-10], height 2 m, acceleration 8 m/s² [0.01-100],
	// speed 3.5 m/s [0.01-50], collision query 5 m [>= 0.01], path
	// optimisation 30 m [0.01-100], separation 2 [>= 0], no update flag,
	// avoidance set 3 [0-3], filter 0 and no user data (not stored).
	dtCrowdAgentParams m_oParams;
};

class oCDetourCrowdAgent
{
public:
	oCDetourCrowdAgent() = default;
	oCDetourCrowdAgent(oCDetourCrowdAgent const&) = delete;
	oCDetourCrowdAgent& operator=(oCDetourCrowdAgent const&) = delete;
	// Leaves its crowd.
	~oCDetourCrowdAgent();

	// The nearest polygon within (5, 5, 5) of the target, asked every call.
	// False when none, or outside a crowd.
	bool SetMoveTarget(oCVec3 const& target);
	// Null outside a crowd.
	dtCrowdAgent const* GetDtAgent() const;
	oCVec3 GetPosition() const;
	oCDetourCrowd* GetCrowd() const { return m_pCrowd; }
	int GetIndex() const { return m_iIndex; }
	// The last target asked was accepted.
	bool IsMoveRequested() const { return m_bMoveRequested; }

private:
	friend class oCDetourCrowd;
	oCDetourCrowd* m_pCrowd = nullptr;
	int m_iIndex = -1;
	bool m_bMoveRequested = false;
};

class oCDetourCrowd : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCDetourCrowd, oISerializable, 23044926)
	oREFLECTED_ABSTRACT
public:
	// Detour's largest search pool: 65536 would be refused.
	static constexpr int c_iQueryNodes = 65535;

	explicit oCDetourCrowd(oCDetourWorld& world);
	oCDetourCrowd(oCDetourCrowd const&) = delete;
	oCDetourCrowd& operator=(oCDetourCrowd const&) = delete;
	~oCDetourCrowd() override;

	// Settings not owned (kept alive by the caller while the crowd lives).
	// The library crowd only when the world has an untiled mesh.
	void Init(oCDetourCrowdAgentSettings const& settings, unsigned maxAgents);
	void Term();
	void Update(oSTime const& time) { Update(time.m_fDelta); }
	void Update(float dt);
	// The agent's index (also stored in it), -1 when full or without a
	// library crowd.
	int AddAgent(oCDetourCrowdAgent& agent, oCVec3 const& position);
	int AddAgent(oCDetourCrowdAgent& agent, oCDetourCrowdAgentSettings const& settings, oCVec3 const& position);
	void RemoveAgent(oCDetourCrowdAgent& agent);

	bool IsLive() const { return m_bLive; }
	oCDetourWorld& GrabWorld() const { return m_rWorld; }
	oCDetourCrowdAgentSettings const* GetSettings() const { return m_pSettings; }
	unsigned GetMaxAgents() const { return m_uMaxAgents; }
	dtCrowd& GrabDtCrowd() { return m_oCrowd; }
	// The move targets' query; null without a library crowd.
	dtNavMeshQuery* GrabQuery() { return m_bLive ? &m_oQuery : nullptr; }

private:
	oCDetourWorld& m_rWorld;
	oCDetourCrowdAgentSettings const* m_pSettings = nullptr;
	dtCrowd m_oCrowd;
	unsigned m_uMaxAgents = 0;
	dtNavMeshQuery m_oQuery;
	// Reset when the crowd ends, so none points at it afterwards.
	oCTVector<oCDetourCrowdAgent*> m_vpAgents;
	bool m_bLive = false;
};
