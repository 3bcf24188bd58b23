/*
 * Keeps an enemy on the spot, turns it to its target while its controller is in combat and asks
 * for the attack state while the cooldown is at or below zero. Activation sets a first position
 * and facing; PreUpdate then renews the position, and in combat the facing, before the base update
 * runs. The settings add no fields of their own.
 */
#include "Tarn/Enemies/Behaviors/oK7LookAtPlayerAndLaunchAttackBehavior.h"

#include <cmath>

#include "GameEntity/oEntity.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Enemies/Behaviors/oK7HoldingBehavior.h"
#include "Tarn/Enemies/oK7EnemyController.h"

void oCK7EntityCpntLookAtPlayerAndLaunchAttackEnemyBehaviorSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Look At Player & Launch Attack Enemy Behavior");
	meta.SetVersion(oCVersion(1, c_uMinor));
}
oREGISTER_CLASS(oCK7EntityCpntLookAtPlayerAndLaunchAttackEnemyBehaviorSettings)

oIMetaClass const* oCK7EntityCpntLookAtPlayerAndLaunchAttackEnemyBehaviorSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7EntityCpntLookAtPlayerAndLaunchAttackEnemyBehavior>::MetaClass(); }

bool oCK7EntityCpntLookAtPlayerAndLaunchAttackEnemyBehaviorSettings::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	// The sentry settings check for this same old name, so a change to it affects the loading of
	// both classes.
	if (info.HandleClassNameChange(oSK7HoldingBehavior::c_szOldClassName, ClassName()))
		return true;
	return oIK7EntityCpntEnemyBehaviorSettings::OnLoadingChangedClassHierarchy(info);
}

void oCK7EntityCpntLookAtPlayerAndLaunchAttackEnemyBehavior::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntLookAtPlayerAndLaunchAttackEnemyBehavior)

void oCK7EntityCpntLookAtPlayerAndLaunchAttackEnemyBehavior::InternActivate()
{
	oIK7EntityCpntEnemyBehavior::InternActivate();
	if (!m_pEnemyController || m_pEnemyController->GetCurrentBehavior() != this)
		return;
	SetPosToMove(GrabEntity().GetPosition());
	SetDirectionToLook(oSK7HoldingBehavior::Forward(*this));
}

void oCK7EntityCpntLookAtPlayerAndLaunchAttackEnemyBehavior::PreUpdate(oSTime const& time)
{
	oCVec3 const at = GrabEntity().GetPosition();
	// Taken anew each frame, so an enemy that gets pushed holds its new place instead of walking
	// back.
	SetPosToMove(at);
	// Out of combat the look direction is left alone here, so the one set last stays.
	if (m_pEnemyController && m_pEnemyController->IsInCombat())
	{
		SetDirectionToLook(m_pEnemyController->GetTargetPos() - at);
		if (m_pEnemyController->GetAttackCooldown() <= 0.f)
			m_pEnemyController->SetStateAsAttack();
	}
	oIK7EntityCpntEnemyBehavior::PreUpdate(time);
}
