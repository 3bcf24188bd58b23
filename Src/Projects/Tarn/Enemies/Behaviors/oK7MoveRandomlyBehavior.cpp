/*
 * Makes an enemy wander by steering a heading with random turns. Each PreUpdate draws a turn
 * acceleration, applies it to the turn speed and that to the heading, and sets a goal and a look
 * direction from the result before the base update. Activation takes the starting heading from the
 * entity's facing, while the turn speed carries on from the last activation. The settings supply
 * the two bounds, which Serialize keeps finite and not negative on loading.
 */
#include "Tarn/Enemies/Behaviors/oK7MoveRandomlyBehavior.h"

#include <algorithm>
#include <cmath>

#include "GameEntity/Move/oEntityCpntLookAt.h"
#include "GameEntity/oEntity.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/Enemies/oK7Random.h"

char const* const oCK7EntityCpntMoveRandomlyEnemyBehaviorSettings::c_szOldClassName = "oCK7EntityCpntMoveRandomlySettings";

void oCK7EntityCpntMoveRandomlyEnemyBehaviorSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Move Randomly Enemy Behavior");
	meta.SetVersion(oCVersion(1, c_uMinor));
}
oREGISTER_CLASS(oCK7EntityCpntMoveRandomlyEnemyBehaviorSettings)

oIMetaClass const* oCK7EntityCpntMoveRandomlyEnemyBehaviorSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntMoveRandomlyEnemyBehavior>::MetaClass();
}

bool oCK7EntityCpntMoveRandomlyEnemyBehaviorSettings::Serialize(oISerializer& s)
{
	if (!oIK7EntityCpntEnemyBehaviorSettings::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Each field has its own minor: data of minor 1 gives the turn speed and leaves the
	// acceleration at its default.
	if ((saving || minor >= 1) && !s.Serialize(m_fMaxTurnSpeed, nullptr))
		return false;
	if ((saving || minor >= 2) && !s.Serialize(m_fTurnAcceleration, nullptr))
		return false;
	if (saving)
		return true;
	bool bad = false;
	// Both bounds are checked before the report, so two bad values give one message.
	for (float* v : {&m_fMaxTurnSpeed, &m_fTurnAcceleration})
		if (!(*v >= 0.f && std::isfinite(*v)))
		{
			*v = 0.f;
			bad = true;
		}
	if (bad)
		oReportError("Tarn", "a move-randomly behaviour with a turn bound out of range: taken as 0");
	return true;
}

bool oCK7EntityCpntMoveRandomlyEnemyBehaviorSettings::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	if (info.HandleClassNameChange(c_szOldClassName, ClassName()))
		return true;
	return oIK7EntityCpntEnemyBehaviorSettings::OnLoadingChangedClassHierarchy(info);
}

void oCK7EntityCpntMoveRandomlyEnemyBehavior::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntMoveRandomlyEnemyBehavior)

void oCK7EntityCpntMoveRandomlyEnemyBehavior::InternActivate()
{
	oIK7EntityCpntEnemyBehavior::InternActivate();
	if (!m_pEnemyController || m_pEnemyController->GetCurrentBehavior() != this)
		return;
	if (!GrabEntity().FindFirstEntityCpnt(*oCTRegisterClass<oCEntityCpntLookAt>::MetaClass(), oCHashId(), false))
	{
		AutoDeactivate();
		return;
	}
	oCVec3 const at = GrabEntity().GetOrientation().ComputeAt();
	// X comes first, so heading 0 faces +Z and a quarter turn faces +X, matching the sine and
	// cosine in PreUpdate.
	m_fHeading = std::atan2(at.m_fX, at.m_fZ);
}

void oCK7EntityCpntMoveRandomlyEnemyBehavior::PreUpdate(oSTime const& time)
{
	oCK7EntityCpntMoveRandomlyEnemyBehaviorSettings const& s = Settings();
	float const dt = time.m_fDelta;
	// Draws of 0, 500 and 999 give factors of -1, 0 and 0.998. With an acceleration of 3.14, a
	// draw of 750 gives 1.57 rad/s², which over 0.1 s changes the speed by 0.157 rad/s.
	float const a = (float(oK7Random() % 1000) * 0.001f * 2.f - 1.f) * s.m_fTurnAcceleration;
	// The bound must be 0 or more: a negative one would put the lower limit above the upper, which
	// std::clamp does not allow.
	m_fTurnSpeed = std::clamp(m_fTurnSpeed + a * dt, -s.m_fMaxTurnSpeed, s.m_fMaxTurnSpeed);
	// The heading is not wrapped; sine and cosine repeat, so it still gives a direction past a
	// full turn.
	m_fHeading += m_fTurnSpeed * dt;
	oCVec3 const dir(std::sin(m_fHeading), 0.f, std::cos(m_fHeading));
	SetPosToMove(GrabEntity().GetPosition() + dir);
	SetDirectionToLook(dir);
	oIK7EntityCpntEnemyBehavior::PreUpdate(time);
}
