/*
 * Walks an enemy to the slot held by its controller's aggro attacker and turns it to the target.
 * Activation looks up the attacker and takes the slot; PreUpdate compares the current slot with
 * the one last taken, takes it again after a large enough move, and renews the goal if needed.
 * Taking a slot keeps two points: the slot itself, for measuring drift, and the goal, which may be
 * moved onto the navigation mesh. The attacker pointer is kept from activation to deactivation,
 * and a null one leaves the update to the base.
 */
#include "Tarn/Enemies/Behaviors/oK7MoveToAggroPositionBehavior.h"

#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "GameEntity/Move/oEntityCpntPathfindingProfile.h"
#include "GameEntity/oEntity.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Tarn/Enemies/oK7AggroAttacker.h"
#include "Tarn/Enemies/oK7EnemyController.h"

namespace
{
	// How far around a slot the mesh is searched for its nearest point: the
	// ring cuts at most a wall's thickness and an enemy's radius into a wall.
	oCVec3 const c_v3SlotSearch = oCVec3(2.f, 2.f, 2.f); // [Units: m] half extents

	// Squared and without height; callers compare it with a squared distance, which saves the
	// root.
	float FlatSquareDistance(oCVec3 const& a, oCVec3 const& b)
	{
		float const dx = a.m_fX - b.m_fX, dz = a.m_fZ - b.m_fZ;
		return dx * dx + dz * dz;
	}
} // namespace

void oCK7EntityCpntMoveToAggroPositionEnemyBehaviorSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn MoveToAggroPosition Enemy Behavior");
	meta.SetVersion(oCVersion(1, 4));
}
oREGISTER_CLASS(oCK7EntityCpntMoveToAggroPositionEnemyBehaviorSettings)

oIMetaClass const* oCK7EntityCpntMoveToAggroPositionEnemyBehaviorSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntMoveToAggroPositionEnemyBehavior>::MetaClass();
}

void oCK7EntityCpntMoveToAggroPositionEnemyBehavior::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntMoveToAggroPositionEnemyBehavior)

void oCK7EntityCpntMoveToAggroPositionEnemyBehavior::InternActivate()
{
	oIK7EntityCpntEnemyBehavior::InternActivate();
	if (!m_pEnemyController || m_pEnemyController->GetCurrentBehavior() != this)
		return; // refused by the base
	// Null both without an attacker and with one of an unrelated class.
	m_pAggroAttacker = dynamic_cast<oCK7EntityCpntAggroAttacker*>(m_pEnemyController->GetAggroAttacker());
	if (!m_pAggroAttacker)
	{
		// Stays where it stands: nothing gives it a slot.
		oReportError("Tarn", "a move-to-aggro-position behaviour on an enemy without an aggro attacker: it stays in place");
		return;
	}
	_TakeSlot(m_pAggroAttacker->GetAggroPosition());
}

void oCK7EntityCpntMoveToAggroPositionEnemyBehavior::_TakeSlot(oCVec3 const& slot)
{
	// Both start as the raw slot, so a search that finds nothing leaves the slot as the goal.
	m_v3AggroSlot = m_v3AggroGoal = slot;
	oCEntity const& entity = GrabEntity();
	auto const* profile = static_cast<oCEntityCpntPathfindingProfile const*>(
		entity.FindFirstEntityCpnt(*oCTRegisterClass<oCEntityCpntPathfindingProfile>::MetaClass(), oCHashId(), false));
	oCDetourNavMeshByTiles const* mesh = profile ? profile->GetNavMesh() : nullptr;
	unsigned ref = 0;
	oCVec3 nearest;
	// No mesh, or none near: the slot as it is (the go-to steering walks
	// straight where it finds no path).
	if (mesh && mesh->FindPolyRefFromPosition(slot, c_v3SlotSearch, ref, &nearest) && ref != 0)
		m_v3AggroGoal = nearest;
}

void oCK7EntityCpntMoveToAggroPositionEnemyBehavior::InternDeactivate()
{
	// The pointer is not owned, so it is dropped here; the next activation looks it up again.
	m_pAggroAttacker = nullptr;
	oIK7EntityCpntEnemyBehavior::InternDeactivate();
}

void oCK7EntityCpntMoveToAggroPositionEnemyBehavior::PreUpdate(oSTime const& time)
{
	if (!m_pAggroAttacker || !m_pEnemyController)
	{
		oIK7EntityCpntEnemyBehavior::PreUpdate(time);
		return;
	}
	float const d = BehaviorSettings().m_fLeaveDistance;
	oCVec3 const& slot = m_pAggroAttacker->GetAggroPosition();
	// The drift is measured from the raw slot and not from the goal: with a leave distance of 1 m,
	// a goal moved 1.5 m onto the mesh would otherwise count as a new move in every frame. Small
	// shifts add up, as the stored slot changes only when one is taken: 0.8 m keeps the goal, 1.2
	// m in all replaces it.
	if (FlatSquareDistance(slot, m_v3AggroSlot) > d * d)
		_TakeSlot(slot);
	oCVec3 const at = GrabEntity().GetPosition();
	// After arrival the goal is set again only when the enemy is farther than the leave distance
	// from it, so a small push does not start a walk.
	if (!m_bTargetReached || FlatSquareDistance(at, m_v3AggroGoal) > d * d)
		SetPosToMove(m_v3AggroGoal);
	SetDirectionToLook(m_pEnemyController->GetTargetPos() - at);
	oIK7EntityCpntEnemyBehavior::PreUpdate(time);
}

void oCK7EntityCpntMoveToAggroPositionEnemyBehavior::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oIK7EntityCpntEnemyBehavior::DebugDraw(renderer, info);
	// The goal outlasts a deactivation, so it is drawn only while the behaviour is active.
	if (IsDebugDrawRequested() && IsActivated())
		renderer.DrawSphere(m_v3AggroGoal, 0.2f, oCImDrawOpt(oColors::Blue));
}
