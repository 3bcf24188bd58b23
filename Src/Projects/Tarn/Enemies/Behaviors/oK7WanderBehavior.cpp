/*
 * Sends an idle enemy to random points of a rectangle, one each time a countdown runs out. Link
 * records the home position, ComputeWander picks the rectangle and the point, and
 * TargetLocationReached shortens the countdown once the enemy has arrived. The settings supply the
 * size, the waits and an optional arena, whose pointer is resolved and released along with the
 * settings' registration.
 */
#include "Tarn/Enemies/Behaviors/oK7WanderBehavior.h"

#include <cmath>

#include "GameEntity/oEntity.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Tarn/Cameras/oK7CombatArenaGo.h"
#include "Tarn/Enemies/oK7Random.h"

char const* const oCK7EntityCpntWanderEnemyBehaviorSettings::c_szOldClassName = "oCK7EntityCpntWanderSettings";

void oCK7EntityCpntWanderEnemyBehaviorSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Wander Enemy Behavior");
	meta.SetVersion(oCVersion(1, c_uMinor));
}
oREGISTER_CLASS(oCK7EntityCpntWanderEnemyBehaviorSettings)

oCK7EntityCpntWanderEnemyBehaviorSettings::oCK7EntityCpntWanderEnemyBehaviorSettings()
	: m_oArena(*this, static_cast<oCK7CombatArenaGo*>(nullptr), oSGoPtrContext::Default)
{
}

oIMetaClass const* oCK7EntityCpntWanderEnemyBehaviorSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntWanderEnemyBehavior>::MetaClass();
}

bool oCK7EntityCpntWanderEnemyBehaviorSettings::Serialize(oISerializer& s)
{
	if (!oIK7EntityCpntEnemyBehaviorSettings::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!oSTSerialize<oCVec3>::Serialize(s, m_v3AreaCenter, "") || !oSTSerialize<oCVec2>::Serialize(s, m_v2AreaSize, "") ||
		!s.Serialize(m_fWaitAfterReached, nullptr))
		return false;
	// Data of minor 0 has no arena, so nothing is read for it and the pointer stays as
	// constructed.
	if ((saving || minor >= 1) && !m_oArena.Serialize(s, nullptr))
		return false;
	if (saving)
		return true;
	auto clamp = [](float& v) {
		// NaN fails the comparison and is replaced as well. The result tells whether the value had
		// to be changed.
		if (v >= 0.f && std::isfinite(v))
			return false;
		v = 0.f;
		return true;
	};
	// The single | is needed: with || the first bad value would end the expression and leave the
	// later ones unchecked.
	bool const bad = clamp(m_v2AreaSize.m_fX) | clamp(m_v2AreaSize.m_fY) | clamp(m_fWaitAfterReached);
	if (bad)
		oReportError("Tarn", "a wander behaviour with an area size or wait out of range: taken as 0");
	return true;
}

bool oCK7EntityCpntWanderEnemyBehaviorSettings::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	if (info.HandleClassNameChange(c_szOldClassName, ClassName()))
		return true;
	return oIK7EntityCpntEnemyBehaviorSettings::OnLoadingChangedClassHierarchy(info);
}

void oCK7EntityCpntWanderEnemyBehaviorSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIK7EntityCpntEnemyBehaviorSettings::OnGameRegister(owner);
	m_oArena._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCK7EntityCpntWanderEnemyBehaviorSettings::OnPostGameRegister(oCEntitySettings& owner)
{
	oIK7EntityCpntEnemyBehaviorSettings::OnPostGameRegister(owner);
	m_oArena.SceneChanged();
}

void oCK7EntityCpntWanderEnemyBehaviorSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// Released before the base unregisters, the reverse of OnGameRegister.
	m_oArena.Unresolve();
	oIK7EntityCpntEnemyBehaviorSettings::OnGameUnregister(owner);
}

void oCK7EntityCpntWanderEnemyBehavior::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntWanderEnemyBehavior)

void oCK7EntityCpntWanderEnemyBehavior::Link()
{
	oIK7EntityCpntEnemyBehavior::Link();
	oCVec3 const at = GrabEntity().GetPosition();
	// The ground plane is kept in two dimensions: the vector's Y holds the world z, here and in
	// ComputeWander.
	m_v2HomeXZ = oCVec2(at.m_fX, at.m_fZ);
}

void oCK7EntityCpntWanderEnemyBehavior::PreUpdate(oSTime const& time)
{
	ComputeWander(time);
	oIK7EntityCpntEnemyBehavior::PreUpdate(time);
}

void oCK7EntityCpntWanderEnemyBehavior::ComputeWander(oSTime const& time)
{
	oCK7EntityCpntWanderEnemyBehaviorSettings const& s = Settings();
	// Asked again at each update until the pointer yields an arena; until then the enemy wanders
	// around its home.
	if (!m_pArena)
		m_pArena = s.m_oArena.Get();
	oCVec2 centre = m_v2HomeXZ, size = s.m_v2AreaSize;
	if (m_pArena)
	{
		oCBox2 const& limits = m_pArena->GetWorldLimits();
		// The arena replaces both centre and size: limits from (0, 0) to (20, 10) give centre (10,
		// 5) and size (20, 10).
		centre = (limits.m_v2Min + limits.m_v2Max) * 0.5f;
		size = limits.m_v2Max - limits.m_v2Min;
	}
	m_fWanderTimer -= time.m_fDelta;
	if (m_fWanderTimer > 0.f)
		return;
	// Set afresh, not added to, so time overshot is not carried over. The timer starts at 0, which
	// makes the first update choose a point.
	m_fWanderTimer = s.m_fWanderPeriod;
	// The fraction less one half spreads the point evenly about the centre: centre 10, size 4 and
	// fraction 0.25 give 9. A size of 0 gives the centre itself, still at the cost of a draw.
	float const x = centre.m_fX + size.m_fX * (oK7RandomFraction() - 0.5f);
	float const z = centre.m_fY + size.m_fY * (oK7RandomFraction() - 0.5f);
	oCVec3 const p(x, 0.f, z);
	SetPosToMove(p);
	SetDirectionToLook(p - GrabEntity().GetPosition());
}

void oCK7EntityCpntWanderEnemyBehavior::TargetLocationReached()
{
	oIK7EntityCpntEnemyBehavior::TargetLocationReached();
	// The wait can shorten the countdown but not lengthen it: with a wait of 2 s, 7 s left becomes
	// 2 and 1.5 s left stays. Repeated calls therefore do not hold the enemy back.
	m_fWanderTimer = std::fmin(m_fWanderTimer, Settings().m_fWaitAfterReached);
}
