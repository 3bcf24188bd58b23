/*
 * Holds an enemy within a band of distances around its controller's target. PreUpdate passes the
 * target position and the two radii from the settings to the ring step, which either picks a new
 * goal or settles the enemy where it stands, and then turns the enemy to the target. The ring step
 * keeps its state in the reached mark of the behaviour handed to it, so it can serve other
 * behaviours too.
 */
#include "Tarn/Enemies/Behaviors/oK7MoveNearPlayerBehavior.h"

#include <algorithm>
#include <cmath>

#include "GameEntity/oEntity.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Enemies/oK7EnemyController.h"

char const* const oCK7EntityCpntMoveNearPlayerEnemyBehaviorSettings::c_szOldClassName = "oCK7EntityCpntMoveNearPlayerSettings";

void oCK7EntityCpntMoveNearPlayerEnemyBehaviorSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Move Near Player Enemy Behavior");
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCK7EntityCpntMoveNearPlayerEnemyBehaviorSettings)

oIMetaClass const* oCK7EntityCpntMoveNearPlayerEnemyBehaviorSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntMoveNearPlayerEnemyBehavior>::MetaClass();
}

bool oCK7EntityCpntMoveNearPlayerEnemyBehaviorSettings::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	if (info.HandleClassNameChange(c_szOldClassName, ClassName()))
		return true;
	return oIK7EntityCpntEnemyBehaviorSettings::OnLoadingChangedClassHierarchy(info);
}

void oCK7EntityCpntMoveNearPlayerEnemyBehavior::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntMoveNearPlayerEnemyBehavior)

void oCK7EntityCpntMoveNearPlayerEnemyBehavior::InternActivate()
{
	oIK7EntityCpntEnemyBehavior::InternActivate();
	// Without a controller nothing happens here; the first PreUpdate switches the behaviour off.
	if (m_pEnemyController && !m_pEnemyController->IsInCombat())
		AutoDeactivate();
}

void oCK7EntityCpntMoveNearPlayerEnemyBehavior::PreUpdate(oSTime const&)
{
	if (!m_pEnemyController || !m_pEnemyController->IsInCombat())
	{
		oIEntityCpnt::SafeDeactivate(this);
		return;
	}
	oIK7EntityCpntEnemyBehaviorSettings const& s = BehaviorSettings();
	oCVec3 const target = m_pEnemyController->GetTargetPos();
	oK7RingStep(*this, target, s.m_fReachDistance, s.m_fLeaveDistance);
	SetDirectionToLook(target - GrabEntity().GetPosition());
}

void oK7RingStep(oIK7EntityCpntEnemyBehavior& behavior, oCVec3 const& target, float inner, float outer)
{
	inner = std::min(inner, outer);
	oCVec3 const at = behavior.GrabEntity().GetPosition();
	// Distance is measured in the XZ plane, so a difference in height does not count.
	float const dx = at.m_fX - target.m_fX, dz = at.m_fZ - target.m_fZ;
	float const d = std::sqrt(dx * dx + dz * dz);
	// With radii 3 and 5, a walking enemy settles between them, while a settled one stays until it
	// is at 5.2 or beyond, or at 2.8 or nearer. Without the margin, a target shifting near an edge
	// would start and stop the walk again and again.
	float const m = behavior.IsTargetReached() ? oCK7EntityCpntMoveNearPlayerEnemyBehavior::c_fSettledMargin : 0.f;
	// A distance that is not a number fails both tests and so leaves the enemy in place.
	if (d >= outer + m || d <= inner - m)
	{
		oCVec3 away = at - target;
		float const length = std::sqrt(away.GetSquareNorm());
		// On the target (within a millimetre across): the facing, not straight up.
		if (d > 1e-3f && std::isfinite(length))
			away = away * (1.f / length);
		else
			away = behavior.GrabEntity().GetOrientation().ComputeAt();
		// Clearing the mark drops the margin, so the enemy has to get back within the plain radii
		// before it settles here.
		if (behavior.IsTargetReached())
			behavior.ResetTargetReached();
		// With radii 3 and 5 the goal lies 4 from the target, midway between the edges.
		behavior.SetPosToMove(target + away * ((inner + outer) * 0.5f));
		return;
	}
	behavior.SetPosToMove(at);
	behavior.TargetLocationReached();
}
