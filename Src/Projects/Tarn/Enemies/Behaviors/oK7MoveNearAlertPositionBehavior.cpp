/*
 * Sends an enemy to the alert position of its controller and lets it look around there. Activation
 * sets the first goal and switches the behaviour off outside the Alert state; PreUpdate repeats
 * that check, reads the alert position again and sets goal and facing before the base update. On
 * the way the enemy faces the alert position; once the target counts as reached, a timer and a
 * random draw choose the facing.
 */
#include "Tarn/Enemies/Behaviors/oK7MoveNearAlertPositionBehavior.h"

#include <cmath>

#include "GameEntity/oEntity.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Vectors/oQuaternion.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/Enemies/oK7Random.h"

char const* const oCK7EntityCpntMoveNearAlertPositionEnemyBehaviorSettings::c_szOldClassName = "oCK7EntityCpntMoveNearAlertPositionSettings";

void oCK7EntityCpntMoveNearAlertPositionEnemyBehaviorSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Move Near Alert Pos Enemy Behavior");
	meta.SetVersion(oCVersion(1, c_uMinor));
}
oREGISTER_CLASS(oCK7EntityCpntMoveNearAlertPositionEnemyBehaviorSettings)

oIMetaClass const* oCK7EntityCpntMoveNearAlertPositionEnemyBehaviorSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntMoveNearAlertPositionEnemyBehavior>::MetaClass();
}

bool oCK7EntityCpntMoveNearAlertPositionEnemyBehaviorSettings::Serialize(oISerializer& s)
{
	if (!oIK7EntityCpntEnemyBehaviorSettings::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Data of minor 0 has no period, so the default of 0.5 s stays.
	if (!(saving || minor >= 1))
		return true;
	if (!s.Serialize(m_fLookAroundPeriod, nullptr))
		return false;
	if (!saving && !(m_fLookAroundPeriod >= 0.f && std::isfinite(m_fLookAroundPeriod)))
	{
		oReportError("Tarn", "a move-near-alert-position behaviour with a look-around period out of range: taken as 0");
		m_fLookAroundPeriod = 0.f;
	}
	return true;
}

bool oCK7EntityCpntMoveNearAlertPositionEnemyBehaviorSettings::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	if (info.HandleClassNameChange(c_szOldClassName, ClassName()))
		return true;
	return oIK7EntityCpntEnemyBehaviorSettings::OnLoadingChangedClassHierarchy(info);
}

void oCK7EntityCpntMoveNearAlertPositionEnemyBehavior::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntMoveNearAlertPositionEnemyBehavior)

void oCK7EntityCpntMoveNearAlertPositionEnemyBehavior::InternActivate()
{
	oIK7EntityCpntEnemyBehavior::InternActivate();
	if (!m_pEnemyController || m_pEnemyController->GetCurrentBehavior() != this)
		return;
	if (!m_pEnemyController->IsStateAlert())
	{
		AutoDeactivate();
		return;
	}
	oCVec3 const alert = m_pEnemyController->GetAlertPos();
	SetPosToMove(alert);
	SetDirectionToLook(alert - GrabEntity().GetPosition());
}

void oCK7EntityCpntMoveNearAlertPositionEnemyBehavior::PreUpdate(oSTime const& time)
{
	if (!m_pEnemyController || !m_pEnemyController->IsStateAlert())
	{
		// Leaves before the base update, so no goal is set here for a frame outside the Alert
		// state.
		AutoDeactivate();
		return;
	}
	oCVec3 const alert = m_pEnemyController->GetAlertPos();
	if (m_bTargetReached)
	{
		// Runs only while the target is reached and is not reset at activation, so time gathered
		// in an earlier stay counts towards the next turn.
		m_fLookAroundTimer += time.m_fDelta;
		if (m_fLookAroundTimer >= Settings().m_fLookAroundPeriod)
		{
			// A draw of 250 gives a quarter of a turn, theta = 1.5708. The quaternion takes the
			// half angle, so it becomes (0, 0.7071, 0, 0.7071).
			float const theta = float(oK7Random() % 1000) * 0.001f * 6.2831855f;
			oCQuaternion const turn(0.f, std::sin(theta * 0.5f), 0.f, std::cos(theta * 0.5f));
			// Turns the stored direction, not the entity's facing, so the draws build on each
			// other; a rotation keeps the length as it was.
			m_v3LookAroundDirection = turn.TransformVector(m_v3LookAroundDirection);
			m_fLookAroundTimer = 0.f;
		}
		SetDirectionToLook(m_v3LookAroundDirection);
	}
	else
		SetDirectionToLook(alert - GrabEntity().GetPosition());
	SetPosToMove(alert);
	oIK7EntityCpntEnemyBehavior::PreUpdate(time);
}
