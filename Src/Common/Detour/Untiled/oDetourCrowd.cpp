/*
 * Keeps Detour's crowd simulator in step with agents that other code owns. The link goes both
 * ways: an agent holds its crowd and index, the crowd lists its agents, and AddAgent and
 * RemoveAgent change both sides together. The agent's destructor and Term both leave through
 * RemoveAgent. Init comes first; when the world has no mesh or Detour refuses, the crowd is not
 * live, and adding, updating and move targets have no effect.
 */
#include "Detour/Untiled/oDetourCrowd.h"

#include "Detour/Untiled/oDetourUntiledNavMesh.h"
#include "Detour/oDetourWorld.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"

// --- agent settings ----------------------------------------------------------------------------

void oCDetourCrowdAgentSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel("Detour crowd agent settings");
	meta.SetIcon(oIcons::PathFinding);
	using S = oCDetourCrowdAgentSettings;
	oREGISTER_PROPERTY(meta, S, GetRadius, SetRadius, 239199970)
	->SetLabel(oCTStrLiteral<char>("Radius"));
	oREGISTER_PROPERTY(meta, S, GetAccelerationMax, SetAccelerationMax, 63043381)
	->SetLabel(oCTStrLiteral<char>("Maximum acceleration"));
	oREGISTER_PROPERTY(meta, S, GetSpeedMax, SetSpeedMax, 63043380)
	->SetLabel(oCTStrLiteral<char>("Maximum speed"));
	oREGISTER_PROPERTY(meta, S, GetCollisionQueryRange, SetCollisionQueryRange, 239199971)
	->SetLabel(oCTStrLiteral<char>("Collision query range"));
	oREGISTER_PROPERTY(meta, S, GetPathOptimizationRange, SetPathOptimizationRange, 239199972)
	->SetLabel(oCTStrLiteral<char>("Path optimization range"));
	oREGISTER_PROPERTY(meta, S, GetSeparationWeight, SetSeparationWeight, 239199973)
	->SetLabel(oCTStrLiteral<char>("Separation weight"));
}
oREGISTER_CLASS(oCDetourCrowdAgentSettings)

oCDetourCrowdAgentSettings::oCDetourCrowdAgentSettings()
{
	m_oParams = dtCrowdAgentParams{};
	m_oParams.radius = 1.f;
	m_oParams.height = 2.f;
	m_oParams.maxAcceleration = 8.f;
	m_oParams.maxSpeed = 3.5f;
	m_oParams.collisionQueryRange = 5.f;
	m_oParams.pathOptimizationRange = 30.f;
	m_oParams.separationWeight = 2.f;
	// Detour applies separation and avoidance sampling only to agents whose update flags ask for
	// them; at 0 the separation weight and the avoidance set are idle.
	m_oParams.updateFlags = 0;
	m_oParams.obstacleAvoidanceType = 3;
	m_oParams.queryFilterType = 0;
	m_oParams.userData = nullptr;
}

bool oCDetourCrowdAgentSettings::Serialize(oISerializer& s)
{
	dtCrowdAgentParams& p = m_oParams;
	if (!oISerializable::Serialize(s) || !s.Serialize(p.radius, nullptr) || !s.Serialize(p.height, nullptr) ||
		!s.Serialize(p.maxAcceleration, nullptr) || !s.Serialize(p.maxSpeed, nullptr) || !s.Serialize(p.collisionQueryRange, nullptr) ||
		!s.Serialize(p.pathOptimizationRange, nullptr) || !s.Serialize(p.separationWeight, nullptr) || !s.Serialize(p.updateFlags, nullptr) ||
		!s.Serialize(p.obstacleAvoidanceType, nullptr))
		return false;
	// Checked on loading only: a stored 7 is reported and becomes 3, and the load still succeeds.
	if (!s.IsSaving() && p.obstacleAvoidanceType >= c_uAvoidanceSets)
	{
		// The library indexes its parameter sets with it unchecked, and a
		// crowd sets up only the first four.
		oReportError("Detour", "crowd agent avoidance set %u is past the last (%u), set 3 kept", unsigned(p.obstacleAvoidanceType),
			c_uAvoidanceSets - 1);
		p.obstacleAvoidanceType = c_uAvoidanceSets - 1;
	}
	return true;
}

// --- agent -------------------------------------------------------------------------------------

oCDetourCrowdAgent::~oCDetourCrowdAgent()
{
	// The crowd lists its agents by pointer, so one destroyed without this would leave a dangling
	// entry that Term follows.
	if (m_pCrowd)
		m_pCrowd->RemoveAgent(*this);
}

bool oCDetourCrowdAgent::SetMoveTarget(oCVec3 const& target)
{
	dtNavMeshQuery* query = m_pCrowd && m_iIndex >= 0 ? m_pCrowd->GrabQuery() : nullptr;
	if (!query)
		return false;
	float const p[3] = {target.m_fX, target.m_fY, target.m_fZ};
	float const half[3] = {5.f, 5.f, 5.f};
	// A default filter, not one of the crowd's: it lets through any polygon with at least one
	// flag.
	dtQueryFilter const filter;
	dtPolyRef ref = 0;
	float nearest[3];
	// Detour reports success with reference 0 when the box holds no polygon, so both are tested.
	if (dtStatusFailed(query->findNearestPoly(p, half, &filter, &ref, nearest)) || ref == 0)
		return false;
	// The agent heads for the nearest point on the polygon, not the raw target. The library only
	// records the request here and plans the path in later updates.
	m_bMoveRequested = m_pCrowd->GrabDtCrowd().requestMoveTarget(m_iIndex, ref, nearest);
	return m_bMoveRequested;
}

dtCrowdAgent const* oCDetourCrowdAgent::GetDtAgent() const
{
	return m_pCrowd && m_iIndex >= 0 && m_pCrowd->IsLive() ? m_pCrowd->GrabDtCrowd().getAgent(m_iIndex) : nullptr;
}

oCVec3 oCDetourCrowdAgent::GetPosition() const
{
	dtCrowdAgent const* a = GetDtAgent();
	return a ? oCVec3(a->npos[0], a->npos[1], a->npos[2]) : oCVec3::Null;
}

// --- crowd -------------------------------------------------------------------------------------

void oCDetourCrowd::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCDetourCrowd)

oCDetourCrowd::oCDetourCrowd(oCDetourWorld& world) : m_rWorld(world) {}

oCDetourCrowd::~oCDetourCrowd() { Term(); }

void oCDetourCrowd::Init(oCDetourCrowdAgentSettings const& settings, unsigned maxAgents)
{
	m_pSettings = &settings;
	m_uMaxAgents = maxAgents;
	m_bLive = false;
	oCDetourNavMesh* untiled = m_rWorld.GetUntiledNavMesh();
	dtNavMesh* mesh = untiled ? untiled->GetDetourMesh() : nullptr;
	if (!mesh || maxAgents == 0)
		return;
	if (!m_oCrowd.init(int(maxAgents), settings.GetRadius(), mesh) || dtStatusFailed(m_oQuery.init(mesh, c_iQueryNodes)))
	{
		oReportError("Detour", "crowd of %u agents refused by Detour", maxAgents);
		return;
	}
	// Four sets from the library's first, finer and deeper in turn.
	static constexpr unsigned char c_aSets[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
	// A copy taken after init, which fills the library's sets; fields not changed below carry over
	// to all four. Set 2, for example, gets 7 divisions, 2 rings and depth 3.
	dtObstacleAvoidanceParams params = *m_oCrowd.getObstacleAvoidanceParams(0);
	for (int i = 0; i < 4; ++i)
	{
		params.velBias = 0.5f;
		params.adaptiveDivs = c_aSets[i][0];
		params.adaptiveRings = c_aSets[i][1];
		params.adaptiveDepth = c_aSets[i][2];
		m_oCrowd.setObstacleAvoidanceParams(i, &params);
	}
	m_bLive = true;
}

// The agents go while the crowd is still live, or their library slots would stay taken. The loop
// ends because each listed agent points at this crowd; RemoveAgent would leave any other in the
// list.
void oCDetourCrowd::Term()
{
	// The agents left behind forget the crowd.
	while (!m_vpAgents.IsEmpty())
		RemoveAgent(*m_vpAgents.GetLast());
	m_pSettings = nullptr;
	m_uMaxAgents = 0;
	m_bLive = false;
}

void oCDetourCrowd::Update(float dt)
{
	// A step of 0 or less leaves the agents as they are; the null is Detour's optional debug
	// output.
	if (m_bLive && dt > 0.f)
		m_oCrowd.update(dt, nullptr);
}

int oCDetourCrowd::AddAgent(oCDetourCrowdAgent& agent, oCVec3 const& position)
{
	// Before Init and after Term there are no settings: the answer is -1, and the agent stays in
	// the crowd it had.
	return m_pSettings ? AddAgent(agent, *m_pSettings, position) : -1;
}

int oCDetourCrowd::AddAgent(oCDetourCrowdAgent& agent, oCDetourCrowdAgentSettings const& settings, oCVec3 const& position)
{
	// Done even if this crowd then refuses the agent, which is left in none. Re-adding to the same
	// crowd frees the old slot first, so it works when full.
	if (agent.m_pCrowd)
		agent.m_pCrowd->RemoveAgent(agent);
	if (!m_bLive)
		return -1;
	float const p[3] = {position.m_fX, position.m_fY, position.m_fZ};
	// The library copies the parameters, so later changes to the settings do not reach this agent.
	// It refuses only when no slot is free; an agent placed off the mesh still gets an index.
	int const index = m_oCrowd.addAgent(p, &settings.m_oParams);
	if (index < 0)
		return -1;
	agent.m_pCrowd = this;
	agent.m_iIndex = index;
	agent.m_bMoveRequested = false;
	m_vpAgents.AddCopy(&agent);
	return index;
}

void oCDetourCrowd::RemoveAgent(oCDetourCrowdAgent& agent)
{
	// An agent of another crowd is left alone: its index means nothing here.
	if (agent.m_pCrowd != this)
		return;
	if (m_bLive && agent.m_iIndex >= 0)
		m_oCrowd.removeAgent(agent.m_iIndex);
	agent.m_pCrowd = nullptr;
	agent.m_iIndex = -1;
	agent.m_bMoveRequested = false;
	m_vpAgents.FindAndRemove(&agent);
}
