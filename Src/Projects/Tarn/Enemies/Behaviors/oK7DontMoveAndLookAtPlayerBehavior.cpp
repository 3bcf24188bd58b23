/*
 * Holds an enemy where it stands and, while its controller is in combat, turns its look direction
 * towards the target in limited steps. The settings supply the turn limit. Each update writes the
 * move and look targets first and then lets the base behavior run on them.
 */
#include "Tarn/Enemies/Behaviors/oK7DontMoveAndLookAtPlayerBehavior.h"

#include <cmath>

#include "GameEntity/oEntity.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Enemies/Behaviors/oK7HoldingBehavior.h"
#include "Tarn/Enemies/oK7EnemyController.h"

void oCK7EntityCpntDontMoveAndLookAtPlayerEnemyBehaviorSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Dont Move & Look At Player Enemy Behavior");
	meta.SetVersion(oCVersion(1, c_uMinor));
}
oREGISTER_CLASS(oCK7EntityCpntDontMoveAndLookAtPlayerEnemyBehaviorSettings)

oIMetaClass const* oCK7EntityCpntDontMoveAndLookAtPlayerEnemyBehaviorSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7EntityCpntDontMoveAndLookAtPlayerEnemyBehavior>::MetaClass(); }

bool oCK7EntityCpntDontMoveAndLookAtPlayerEnemyBehaviorSettings::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	// The older name is shared with other holding behaviors, so it is resolved to this class
	// first; other changes go to the base.
	if (info.HandleClassNameChange(oSK7HoldingBehavior::c_szOldClassName, ClassName()))
		return true;
	return oIK7EntityCpntEnemyBehaviorSettings::OnLoadingChangedClassHierarchy(info);
}

void oCK7EntityCpntDontMoveAndLookAtPlayerEnemyBehavior::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntDontMoveAndLookAtPlayerEnemyBehavior)

namespace
{
	// atan2(x, z), with a vertical-free fallback when z is nearly 0.
	float HoldingYaw(float x, float z)
	{
		if (std::fabs(z) < 1e-6f)
			return x >= 0.f ? 1.5707964f : -1.5707964f;
		return std::atan2(x, z);
	}
} // namespace

bool oCK7EntityCpntDontMoveAndLookAtPlayerEnemyBehaviorSettings::Serialize(oISerializer& s)
{
	if (!oIK7EntityCpntEnemyBehaviorSettings::Serialize(s))
		return false;
	// Read into a local, so a bad value never reaches the member.
	float angle = m_fMaxTurnAngle;
	if (!s.Serialize(angle, nullptr))
		return false;
	if (s.IsSaving())
		return true;
	// Written as a negated test so that NaN, which fails every comparison, is refused as well. The
	// load still succeeds.
	if (!(angle >= 0.f && std::isfinite(angle)))
		oReportError("Tarn", "a look-at-player behaviour with a turn angle out of range: the default kept");
	else
		m_fMaxTurnAngle = angle;
	return true;
}

void oCK7EntityCpntDontMoveAndLookAtPlayerEnemyBehavior::InternActivate()
{
	oIK7EntityCpntEnemyBehavior::InternActivate();
	// Only the controller's current behavior may set the targets.
	if (!m_pEnemyController || m_pEnemyController->GetCurrentBehavior() != this)
		return;
	SetPosToMove(GrabEntity().GetPosition());
	SetDirectionToLook(oSK7HoldingBehavior::Forward(*this));
}

void oCK7EntityCpntDontMoveAndLookAtPlayerEnemyBehavior::PreUpdate(oSTime const& time)
{
	oCVec3 const at = GrabEntity().GetPosition();
	// The target follows the present position, so an enemy that was pushed stays at its new place
	// and does not walk back.
	SetPosToMove(at);
	if (m_pEnemyController && m_pEnemyController->IsInCombat())
	{
		oCVec3 const t = m_pEnemyController->GetTargetPos();
		float const wx = t.m_fX - at.m_fX, wz = t.m_fZ - at.m_fZ;
		float ux = m_v3DirectionToLook.m_fX, uz = m_v3DirectionToLook.m_fZ;
		float const w2 = wx * wx + wz * wz, u2 = ux * ux + uz * uz;
		// Below a ground length of about 0.0017 a vector gives no usable heading. The look
		// direction is then left alone, which also avoids a division by zero.
		if (w2 > 3e-6f && u2 > 3e-6f)
		{
			float const ul = std::sqrt(u2), wl = std::sqrt(w2);
			ux /= ul;
			uz /= ul;
			// Both yaws lie within a half turn of zero, so their difference may go the long way
			// round. From 3.0 to -3.0 it is -6.0, which the wrap turns into about 0.283.
			float delta = HoldingYaw(wx / wl, wz / wl) - HoldingYaw(ux, uz);
			if (delta > 3.1415927f)
				delta -= 6.2831855f;
			else if (delta < -3.1415927f)
				delta += 6.2831855f;
			// The limit applies to the size and the sign is put back after: a difference of -0.5
			// with a limit of 0.1 turns by -0.1.
			float const turn = std::fmin(std::fabs(delta), Settings().m_fMaxTurnAngle);
			SetDirectionToLook(oSK7HoldingBehavior::TurnAboutY(oCVec3(ux, 0.f, uz), delta >= 0.f ? turn : -turn));
		}
	}
	oIK7EntityCpntEnemyBehavior::PreUpdate(time);
}
