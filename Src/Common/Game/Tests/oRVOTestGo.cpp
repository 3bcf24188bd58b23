/*
 * Runs three level objects around the obstacle solver: a shared scene, agents that walk through a
 * crowd, and a standalone test that solves for one fixed node. An agent finds the scene object in
 * GameStart, adds its node to the scene's root and registers two scheduler steps. _DynamicUpdate
 * solves and moves from the published nodes, and _GpnUpdate then publishes the result for the
 * others. GameStop undoes this while the scene pointer is still set. The standalone test owns its
 * root and obstacles and solves again in each GameUpdate.
 */
#include "Game/Tests/oRVOTestGo.h"

#include <cmath>

#include "Engine/Scene/oGameScene.h"
#include "Kernel/Numbers/oRandom.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Spatial/oEditorMetaAspects.h"
#include "Threading/oScheduler.h"

namespace
{
	typedef oCTArrayScheduleStep<oCRVOTestAgentGo, &oCRVOTestAgentGo::_DynamicUpdate> oTDynamicStep;
	typedef oCTArrayScheduleStep<oCRVOTestAgentGo, &oCRVOTestAgentGo::_GpnUpdate> oTGpnStep;
	constexpr float c_fTwoPi = 6.2831855f;
	// Both roots, the scene's and the single test's, cover this square of 2000 by 2000 centred on
	// the world origin.
	oCBox2 const c_b2RootBounding{oCVec2(-1000.f, -1000.f), oCVec2(1000.f, 1000.f)};

	// The C library's draw as the test objects take it: 0 to 0.999 (through
	// the engine's door, which tests may hook).
	float oDrawUnit() { return float(oRand() % 1000) * 0.001f; }
	// Leaves the height out: (3, 7, 4) gives 5.
	float oLengthXZ(oCVec3 const& v) { return std::sqrt(v.m_fX * v.m_fX + v.m_fZ * v.m_fZ); }
} // namespace

// --- scene -------------------------------------------------------------------------------------

void oCRVOTestSceneGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel("RVO Test Scene");
	oREGISTER_ATTRIBUTE(meta, oCRVOTestSceneGo, m_oRVOSettings, 213634111);
	// This is a global, so it is reset after the last attribute; otherwise attributes registered
	// later would still find this category set.
	g_sCurrentCategory = "Agent Settings";
	oREGISTER_ATTRIBUTE(meta, oCRVOTestSceneGo, m_fRadius, 213634112);
	oREGISTER_ATTRIBUTE(meta, oCRVOTestSceneGo, m_fVelocityMax, 213634113);
	oREGISTER_ATTRIBUTE(meta, oCRVOTestSceneGo, m_oTargetSteering, 213634114);
	oREGISTER_ATTRIBUTE(meta, oCRVOTestSceneGo, m_fMinSteeringToMove, 213634115);
	oREGISTER_ATTRIBUTE(meta, oCRVOTestSceneGo, m_fMinSpeedToMove, 213634116);
	oREGISTER_ATTRIBUTE(meta, oCRVOTestSceneGo, m_fMaxSteeringToStop, 213634117);
	oREGISTER_ATTRIBUTE(meta, oCRVOTestSceneGo, m_fMaxSpeedToStop, 213634118);
	g_sCurrentCategory = oCTStr<char>();
}
oREGISTER_CLASS(oCRVOTestSceneGo)

oCRVOTestSceneGo::oCRVOTestSceneGo()
{
	SetGameUpdatable(true);
	m_oRoot.SetRootBounding(c_b2RootBounding);
}

bool oCRVOTestSceneGo::Serialize(oISerializer& s)
{
	// Saving takes the newest layout; loading follows the minor version stored with the object.
	unsigned const m = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!oCPosRotGo::Serialize(s) || !s.Serialize(m_oRVOSettings, nullptr))
		return false;
	if (m >= 2 && (!s.Serialize(m_fRadius, nullptr) || !s.Serialize(m_fVelocityMax, nullptr) || !s.Serialize(m_oTargetSteering, nullptr)))
		return false;
	// The order in the stream is fixed and is not the order of the minors. A 1.2 file goes from
	// the minimum steering straight to the two stop limits, and m_fMinSpeedToMove keeps its
	// default of 1.
	return (m < 1 || s.Serialize(m_fMinSteeringToMove, nullptr)) && (m < 3 || s.Serialize(m_fMinSpeedToMove, nullptr)) &&
		   (m < 1 || (s.Serialize(m_fMaxSteeringToStop, nullptr) && s.Serialize(m_fMaxSpeedToStop, nullptr)));
}

void oCRVOTestSceneGo::GameUpdate(oSTime const& time)
{
	oCPosRotGo::GameUpdate(time);
	// The agents' neighbourhood queries walk the split tree.
	m_oRoot.UpdateTreeForm();
}

// --- agent -------------------------------------------------------------------------------------

void oCRVOTestAgentGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel("RVO Test Agent");
	oIMetaField* target = oREGISTER_ATTRIBUTE(meta, oCRVOTestAgentGo, m_v3Target, 213634107);
	oCPosRotMetaAspect* handle = oNew<oCPosRotMetaAspect>();
	meta.RegisterAspect(*handle, 0, oCTStrLiteral<char>("Target"));
	handle->SetFromFields(target, nullptr, oCVec3(1.f, 1.f, 1.f));
}
oREGISTER_CLASS(oCRVOTestAgentGo)

oCRVOTestAgentGo::oCRVOTestAgentGo() { SetGameUpdatable(true); }

oCRVOTestAgentGo::~oCRVOTestAgentGo()
{
	// The node leaves its root without going through m_pSceneGo, before the memory the root refers
	// to is gone.
	m_oNode.RemoveFromGpnRoot();
	oDelete(m_pResult);
}

bool oCRVOTestAgentGo::Serialize(oISerializer& s)
{
	unsigned const m = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!oCPosRotGo::Serialize(s))
		return false;
	// Old fields are read into locals only to move the stream on to the target. Saving uses minor
	// 5, so neither this block nor the three floats at the end are ever written.
	if (m <= 4)
	{
		oCSteeringDef dropped;
		float floats[2] = {0.f, 0.f};
		if (!s.Serialize(dropped, nullptr) || !s.Serialize(floats[0], nullptr) || !s.Serialize(floats[1], nullptr))
			return false;
	}
	if (!oSTSerialize<oCVec3>::Serialize(s, m_v3Target, nullptr))
		return false;
	float dropped[3] = {0.f, 0.f, 0.f};
	return m != 3 || (s.Serialize(dropped[0], nullptr) && s.Serialize(dropped[1], nullptr) && s.Serialize(dropped[2], nullptr));
}

void oCRVOTestAgentGo::GameStart()
{
	oCPosRotGo::GameStart();
	m_v3Position = GetInitialPos();
	m_v3Velocity = oCVec3::Null;
	// A stand-alone radius, replaced below by the scene's when a scene object is found.
	m_oNode.m_fRadius = 1.f;
	m_oNode.m_bHasRadius = true;
	m_oNode.m_v3Velocity = oCVec3::Null;
	m_oNode.m_bHasVelocity = true;
	m_oNode.m_v3Position = GetInitialPos();
	m_oNode.m_bHasPosition = true;
	oCGameScene* scene = GetScene();
	if (scene)
		if (oCGameObject* found = scene->FindGameObjectByType(oCRVOTestSceneGo::c_uClassId))
			m_pSceneGo = static_cast<oCRVOTestSceneGo*>(found);
	// The scene object is held by plain pointer from here to GameStop, so it has to outlive the
	// agent's play.
	if (m_pSceneGo)
	{
		m_pSceneGo->GrabRoot().AddGpn(m_oNode);
		if (!m_pResult)
			m_pResult = oNew<oCRVOResult>();
		// The solver's settings, radius and top speed are handed over at start only.
		// _DynamicUpdate reads the arrival steering, the stop limit and the top speed for arrival
		// and reach from the scene each frame.
		m_pResult->SetSettings(m_pSceneGo->m_oRVOSettings);
		m_pResult->m_v3Position = m_oNode.m_v3Position;
		m_pResult->m_fRadius = m_pSceneGo->m_fRadius;
		m_pResult->SetVelocityMax(m_pSceneGo->m_fVelocityMax);
		m_oNode.m_fRadius = m_pSceneGo->m_fRadius;
		// The radius changed after the node entered the root, so the node is refreshed once more.
		m_oNode.UpdatePosition();
	}
	// The flag keeps a second start without a stop from registering the steps twice.
	if (scene && !m_bStepsAdded)
	{
		oCScheduler& scheduler = scene->GrabScheduler();
		// Both steps share one id and differ in method and priority. GameStop has to pass the same
		// pairs to take them out.
		oTDynamicStep::RegisterToScheduler(scheduler, *this, oCTStrLiteral<char>("RVOTestAgentDynamic"), c_iDynamicPriority, c_uStepId, false);
		oTGpnStep::RegisterToScheduler(scheduler, *this, oCTStrLiteral<char>("RVOTestAgentGpn"), c_iGpnPriority, c_uStepId, false);
		m_bStepsAdded = true;
	}
}

void oCRVOTestAgentGo::GameStop()
{
	if (oCGameScene* scene = GetScene(); scene && m_bStepsAdded)
	{
		oCScheduler& scheduler = scene->GrabScheduler();
		// The steps go first, so that neither can be scheduled once the result and the scene
		// pointer are gone.
		oTGpnStep::UnregisterFromScheduler(scheduler, *this, c_iGpnPriority, c_uStepId);
		oTDynamicStep::UnregisterFromScheduler(scheduler, *this, c_iDynamicPriority, c_uStepId);
		m_bStepsAdded = false;
	}
	if (m_pSceneGo)
	{
		if (m_pResult)
			m_pResult->ClearResult();
		oDelete(m_pResult);
		m_pResult = nullptr;
		// Needs m_pSceneGo, hence the pointer is cleared only afterwards.
		m_pSceneGo->GrabRoot().RemoveGpn(m_oNode);
		m_pSceneGo = nullptr;
	}
	oCPosRotGo::GameStop();
}

void oCRVOTestAgentGo::_DynamicUpdate(oSTime const& time)
{
	if (!m_pSceneGo || !m_pResult)
		return;
	oCRVOTestSceneGo const& scene = *m_pSceneGo;
	m_v3ArrivalVelocity = oComputeArrivalSpeedTo(m_v3Position, m_v3Target, scene.m_fVelocityMax, scene.m_oTargetSteering.m_fRadius);
	// Position, present velocity and wanted velocity must be in the result before ComputeObstacles
	// and ComputeBestVelocity use it.
	m_pResult->m_v3Position = m_v3Position;
	m_pResult->SetCurrentVelocity(m_v3Velocity);
	m_pResult->SetTargetVelocity(m_v3ArrivalVelocity);
	// Only the nodes the solver can meet within its horizon: every agent of
	// the crowd shares the scene's top speed.
	m_aNeighbours.Truncate(0);
	float const reach = m_pResult->ComputeNeighbourReach(scene.m_fVelocityMax);
	m_pSceneGo->GrabRoot().GetAllGpnAroundPos(&m_aNeighbours, nullptr, m_v3Position, reach, false);
	m_pResult->ComputeObstacles(m_aNeighbours);
	oCVec3 const best = m_pResult->ComputeBestVelocity();
	// The weight is a gain per second. With weight 2, best (3,0,0) and velocity (1,0,0) the
	// steering is (4,0,0); after 0.1 s the velocity is (1.4,0,0), and the position moves by 0.14
	// because it uses the new velocity.
	m_v3Steering = (best - m_v3Velocity) * scene.m_oTargetSteering.m_fWeight;
	m_v3Velocity = m_v3Velocity + m_v3Steering * time.m_fDelta;
	m_v3Position = m_v3Position + m_v3Velocity * time.m_fDelta;
	// Vertical speed does not count: (0.03, 2, 0.04) measures 0.05 and is stopped at the default
	// limit of 0.1. The flag changes only what the node publishes; the agent keeps its velocity
	// and can move off again.
	m_bStopped = scene.m_fMaxSpeedToStop >= oLengthXZ(m_v3Velocity);
}

void oCRVOTestAgentGo::_GpnUpdate(oSTime const&)
{
	// Kept out of _DynamicUpdate: a node written there would show agents solved later in the frame
	// a position already moved.
	m_oNode.m_v3Velocity = m_bStopped ? oCVec3::Null : m_v3Velocity;
	m_oNode.m_bHasVelocity = !m_bStopped;
	m_oNode.m_v3Position = m_v3Position;
	m_oNode.m_bHasPosition = true;
	m_oNode.UpdatePosition();
}

void oCRVOTestAgentGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	if (!m_pSceneGo)
		return;
	renderer.DrawCircle(GetInitialPos(), m_pSceneGo->m_fRadius, oCVec3::UnitY, oCImDrawOpt(oColors::Blue));
	renderer.DrawCircle(m_v3Target, 0.5f, oCVec3::UnitY, oCImDrawOpt(oColors::LightBlue));
	if (!m_pResult)
		return;
	// Lines start at the published node, which is what the other agents react to.
	oCVec3 const p = m_oNode.m_bHasPosition ? m_oNode.m_v3Position : GetInitialPos();
	if (!info.m_bSelected)
		return;
	m_pResult->DebugDraw(renderer);
	if (!info.m_bInGame)
	{
		renderer.DrawLine(GetInitialPos(), m_v3Target, oCImDrawOpt(oColors::Blue));
		return;
	}
	if (m_oNode.m_bHasPosition)
		renderer.DrawLine(p, m_v3Target, oCImDrawOpt(oColors::Blue));
	renderer.DrawLine(p, p + m_v3Steering, oCImDrawOpt(oColors::Green));
	renderer.DrawLine(p, p + m_v3Velocity, oCImDrawOpt(oColors::Red));
}

// --- single test -------------------------------------------------------------------------------

void oCRVOTestGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel("RVO Test");
	oREGISTER_ATTRIBUTE(meta, oCRVOTestGo, m_fGpnRadius, 213439130);
	oREGISTER_ATTRIBUTE(meta, oCRVOTestGo, m_uGpnCount, 213439131);
	oREGISTER_ATTRIBUTE(meta, oCRVOTestGo, m_fGpnSpawnRadius, 213439132);
	oREGISTER_ATTRIBUTE(meta, oCRVOTestGo, m_fGpnSpeed, 213439133);
	oREGISTER_ATTRIBUTE(meta, oCRVOTestGo, m_fTestMaxSpeed, 213439134);
	oREGISTER_ATTRIBUTE(meta, oCRVOTestGo, m_fTestTargetSpeed, 213439135);
	oREGISTER_ATTRIBUTE(meta, oCRVOTestGo, m_fTestCurSpeed, 213439136);
	oREGISTER_ATTRIBUTE(meta, oCRVOTestGo, m_oRVOSettings, 213439137);
}
oREGISTER_CLASS(oCRVOTestGo)

oCRVOTestGo::oCRVOTestGo()
{
	SetGameUpdatable(true);
	m_oRoot.SetRootBounding(c_b2RootBounding);
	m_oResult.SetSettings(m_oRVOSettings);
}

oCRVOTestGo::~oCRVOTestGo()
{
	// The obstacles and the own node leave the root while it still exists. After a stop, or
	// without any start, the own node is not in the root, so RemoveGpn has to accept that.
	_ClearObstacles();
	m_oRoot.RemoveGpn(m_oNode);
}

bool oCRVOTestGo::Serialize(oISerializer& s)
{
	unsigned const m = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!oCPosRotGo::Serialize(s) || !s.Serialize(m_uGpnCount, nullptr) || !s.Serialize(m_fGpnRadius, nullptr) ||
		!s.Serialize(m_fGpnSpawnRadius, nullptr) || !s.Serialize(m_fGpnSpeed, nullptr) || !s.Serialize(m_oRVOSettings, nullptr))
		return false;
	// A 1.0 file keeps the defaults for top, wanted and present speed: 5, 2.5 and 1.
	return (m < 1 || (s.Serialize(m_fTestMaxSpeed, nullptr) && s.Serialize(m_fTestTargetSpeed, nullptr))) &&
		   (m < 2 || s.Serialize(m_fTestCurSpeed, nullptr));
}

void oCRVOTestGo::GameStart()
{
	oCPosRotGo::GameStart();
	_ClearObstacles();
	oCVec3 const origin = GetInitialPos();
	for (unsigned i = 0; i < m_uGpnCount; ++i)
	{
		oCGlobalPositioningNode* node = oNew<oCGlobalPositioningNode>();
		// The vector owns the node from here on; _ClearObstacles deletes it.
		m_apObstacles.AddCopy(node);
		float const a = oDrawUnit() * c_fTwoPi;
		// Angles run from +Z towards +X. Draws of 0.25 and 0.5 with a spawn radius of 10 put the
		// node 5 units along +X. The distance is drawn evenly, not the area, so nodes lie denser
		// near the centre.
		float const d = oDrawUnit() * m_fGpnSpawnRadius;
		node->m_v3Position = origin + oCVec3(std::sin(a) * d, 0.f, std::cos(a) * d);
		node->m_bHasPosition = true;
		node->m_fRadius = m_fGpnRadius;
		node->m_bHasRadius = true;
		float const b = oDrawUnit() * c_fTwoPi;
		// The heading has its own draw, independent of the place; all obstacles share one speed.
		node->m_v3Velocity = oCVec3(std::sin(b) * m_fGpnSpeed, 0.f, std::cos(b) * m_fGpnSpeed);
		node->m_bHasVelocity = true;
		m_oRoot.AddGpn(*node);
	}
	m_oRoot.AddGpn(m_oNode);
	// Fills the own node just added and refreshes its place in the root.
	ApplySettings();
}

void oCRVOTestGo::ApplySettings()
{
	// GameUpdate calls this each frame, so edited settings show at once. The obstacles are not
	// touched: a new m_fGpnRadius reaches them at the next start.
	oCVec3 const f = GetInitialRot().ComputeAt();
	m_oNode.m_v3Velocity = f * m_fTestCurSpeed;
	m_oNode.m_bHasVelocity = true;
	m_oNode.m_fRadius = m_fGpnRadius;
	m_oNode.m_bHasRadius = true;
	m_oNode.m_v3Position = GetInitialPos();
	m_oNode.m_bHasPosition = true;
	m_oNode.UpdatePosition();
	m_oResult.SetSettings(m_oRVOSettings);
	m_oResult.SetVelocityMax(m_fTestMaxSpeed);
	m_oResult.SetCurrentVelocity(f * m_fTestCurSpeed);
	m_oResult.SetTargetVelocity(f * m_fTestTargetSpeed);
	m_oResult.m_v3Position = m_oNode.m_v3Position;
	m_oResult.m_fRadius = m_fGpnRadius;
}

void oCRVOTestGo::GameUpdate(oSTime const& time)
{
	oCPosRotGo::GameUpdate(time);
	ApplySettings();
	m_oResult.ClearResult();
	// The tree is updated after ApplySettings has refreshed the own node and before the query
	// reads it.
	m_oRoot.UpdateTreeForm();
	m_aFound.Truncate(0);
	// Takes the whole root, without the reach limit the agents use.
	m_oRoot.GetAllGpn(&m_aFound, nullptr);
	m_oResult.ComputeObstacles(m_aFound);
	// The returned velocity is not needed here; DebugDraw shows what m_oResult holds.
	m_oResult.ComputeBestVelocity();
}

void oCRVOTestGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&) const { m_oResult.DebugDraw(renderer); }

void oCRVOTestGo::GameStop()
{
	m_oResult.ClearResult();
	_ClearObstacles();
	m_oRoot.RemoveGpn(m_oNode);
	oCPosRotGo::GameStop();
}

void oCRVOTestGo::_ClearObstacles()
{
	for (oCGlobalPositioningNode* node : m_apObstacles)
	{
		// Out of the root before deletion, or the root would keep a dangling node.
		m_oRoot.RemoveGpn(*node);
		oDelete(node);
	}
	// Start, stop and destructor all come through here, so the emptied vector is what prevents a
	// second delete.
	m_apObstacles.Truncate(0);
}
