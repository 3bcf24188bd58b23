/*
 * Picks the current target of two position computers from the nodes they detect. Both hand over to
 * one shared routine, which collects the detected nodes and decides between the current target and
 * the first node found. The attack computer adds a filter that tests the line of sight, keeping
 * the last ray result and reusing it while both ends stay almost still; the alert computer passes
 * no filter.
 */
#include "Tarn/Enemies/Behaviors/oK7PosComputers.h"

#include <cmath>

#include "GameEntity/Positioning/oEntityCpntGpn.h"
#include "GameEntity/oEntity.h"
#include "Physics/oPhysicFilter.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/Scene/oK7PhysicsUtils.h"

namespace
{
	float FlatDistance(oCVec3 const& a, oCVec3 const& b) { return std::hypot(a.m_fX - b.m_fX, a.m_fZ - b.m_fZ); }

	// Away by more than the threshold; a position that is not a number never is.
	bool MovedAway(oCVec3 const& a, oCVec3 const& b)
	{
		// Measured in three dimensions, and squared on both sides to avoid the root.
		float const t = oCK7EntityCpntAttackPosComputer::c_fSightMoveThreshold;
		return (a - b).GetSquareNorm() > t * t;
	}
} // namespace

void oCK7EntityCpntAttackPosComputerSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("K7 Attack Pos Computer");
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCK7EntityCpntAttackPosComputerSettings)

oIMetaClass const* oCK7EntityCpntAttackPosComputerSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntAttackPosComputer>::MetaClass();
}

void oCK7EntityCpntAlertPosComputerSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("K7 Alert Pos Computer");
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCK7EntityCpntAlertPosComputerSettings)

oIMetaClass const* oCK7EntityCpntAlertPosComputerSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntAlertPosComputer>::MetaClass();
}

void oK7ReChooseTarget(oCEntityCpntAttackPosComputer& computer, oCTVector<oCEntityCpntGpn*>& scratch, oTGpnFilter* filter)
{
	// The list belongs to the caller and is used again in later steps; clearing it keeps nodes of
	// an earlier step from being chosen.
	scratch.Clear();
	computer._DetectTarget(scratch, filter);
	// With nothing detected the target is dropped, even one that is still near.
	if (scratch.IsEmpty())
	{
		computer._SetCurrentTarget(nullptr);
		return;
	}
	// Only the first node competes with the current target, so the order in which _DetectTarget
	// leaves the list matters.
	oCEntityCpntGpn* const first = scratch[0];
	oCEntityCpntGpn* const current = computer.GetTarget();
	// The margin below stops the target from flipping between two nodes at similar distances. If
	// it were 1 m, a current target at 6 m would stay against a first node at 5.5 m and lose to
	// one at 4.5 m.
	oCVec3 const at = computer.GrabEntity().GetPosition();
	// A current target not detected this step stays while it is close enough.
	if (!current || FlatDistance(at, current->GetGpn().m_v3Position) - FlatDistance(at, first->GetGpn().m_v3Position) >
						oCK7EntityCpntAttackPosComputer::c_fSwitchMargin)
		computer._SetCurrentTarget(first);
}

// --- attack position computer ----------------------------------------------------------------------

void oCK7EntityCpntAttackPosComputer::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntAttackPosComputer)

oCK7EntityCpntAttackPosComputer::oCK7EntityCpntAttackPosComputer() = default;

void oCK7EntityCpntAttackPosComputer::_UpdateCurrentTarget()
{
	// The filter is bound to this object and lives on the stack, which is long enough for the call
	// below.
	oTGpnFilter filter(this, &oCK7EntityCpntAttackPosComputer::TestLineOfSight);
	oK7ReChooseTarget(*this, m_aDetectedNodes, &filter);
}

bool oCK7EntityCpntAttackPosComputer::TestLineOfSight(oCGlobalPositioningNode const& node)
{
	oCEntityCpntGpnDetector const* detector = GetDetector();
	// Without a detector, or with one that asks for no sight test, the node passes.
	if (!detector || !detector->TestLineOfSight())
		return true;
	oCVec3 const from = GrabEntity().GetPosition(), to = node.m_v3Position;
	// Both ends are compared with those of the last cast, not of the last call, so slow movement
	// adds up until a new ray is due. One pair is kept, so testing two nodes far apart in turn
	// casts again each time.
	if (!MovedAway(from, m_v3SightFrom) && !MovedAway(to, m_v3SightTo))
		return m_bLineOfSightClear;
	m_v3SightFrom = from;
	m_v3SightTo = to;
	++m_uRayCasts;
	oCVec3 hit;
	oCK7GameScene* scene = oK7GetScene(*this);
	// A hit means the sight is blocked. Without a scene no ray is cast and the sight counts as
	// clear, though the counter above still goes up.
	m_bLineOfSightClear = !(scene && oK7PhysicsUtils::QuickRayCast(*scene, from, to, oCPhysicRaycastFilter(0, 0, 65535), &hit, nullptr));
	return m_bLineOfSightClear;
}

// --- alert position computer -----------------------------------------------------------------------

void oCK7EntityCpntAlertPosComputer::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntAlertPosComputer)

void oCK7EntityCpntAlertPosComputer::_UpdateCurrentTarget() { oK7ReChooseTarget(*this, m_aDetectedNodes, nullptr); }
