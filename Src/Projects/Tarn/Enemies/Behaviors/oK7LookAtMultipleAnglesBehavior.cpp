/*
 * Makes an enemy stand guard at one spot and turn through a fixed list of directions. The settings
 * load a look period and a list of angles, and Link turns those angles into world directions from
 * the entity's facing at that moment. Activation sends the enemy to the spot kept by Link and
 * starts at the first direction; PreUpdate then counts a timer down and steps to the next. Link
 * has to run before activation, since an empty direction list makes the behaviour switch itself
 * off.
 */
#include "Tarn/Enemies/Behaviors/oK7LookAtMultipleAnglesBehavior.h"

#include <cmath>

#include "GameEntity/oEntity.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Enemies/Behaviors/oK7HoldingBehavior.h"
#include "Tarn/Enemies/oK7EnemyController.h"

void oCK7EntityCpntKeepPositionAndLookAtMultiplesAnglesEnemyBehaviorSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Keep Position And Look At Multiples Angles Enemy Behavior");
	meta.SetVersion(oCVersion(1, c_uMinor));
}
oREGISTER_CLASS(oCK7EntityCpntKeepPositionAndLookAtMultiplesAnglesEnemyBehaviorSettings)

oIMetaClass const* oCK7EntityCpntKeepPositionAndLookAtMultiplesAnglesEnemyBehaviorSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7EntityCpntKeepPositionAndLookAtMultiplesAnglesEnemyBehavior>::MetaClass(); }

bool oCK7EntityCpntKeepPositionAndLookAtMultiplesAnglesEnemyBehaviorSettings::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	if (info.HandleClassNameChange(oSK7HoldingBehavior::c_szOldClassName, ClassName()))
		return true;
	return oIK7EntityCpntEnemyBehaviorSettings::OnLoadingChangedClassHierarchy(info);
}

void oCK7EntityCpntKeepPositionAndLookAtMultiplesAnglesEnemyBehavior::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntKeepPositionAndLookAtMultiplesAnglesEnemyBehavior)

bool oCK7EntityCpntKeepPositionAndLookAtMultiplesAnglesEnemyBehaviorSettings::Serialize(oISerializer& s)
{
	if (!oIK7EntityCpntEnemyBehaviorSettings::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Data of minor 0 holds neither field, so the members keep the values they were built with.
	if (!saving && minor < 1)
		return true;
	if (!s.Serialize(m_fLookPeriod, nullptr) || !oSTSerialize<oCTVector<float>>::Serialize(s, m_afLookAngles, ""))
		return false;
	if (saving)
		return true;
	// The test is negated so that a period that is not a number, which fails the comparison, is
	// caught along with negative ones; isfinite catches infinity.
	if (!(m_fLookPeriod >= 0.f && std::isfinite(m_fLookPeriod)))
	{
		oReportError("Tarn", "a sentry behaviour with a look period out of range: taken as 0");
		m_fLookPeriod = 0.f;
	}
	// Goes from the end down, so that a removal leaves the indices still to visit untouched; an
	// empty list skips the loop.
	for (unsigned i = m_afLookAngles.GetLength(); i-- > 0;)
		if (!std::isfinite(m_afLookAngles[i]))
		{
			oReportError("Tarn", "a sentry behaviour with a look angle that is not a number: dropped");
			m_afLookAngles.Remove(i);
		}
	return true;
}

void oCK7EntityCpntKeepPositionAndLookAtMultiplesAnglesEnemyBehaviorSettings::ComputeLookAtDirection(
	oCQuaternion const& frame, oCTVector<oCVec3>& out) const
{
	out.Clear();
	oCVec3 const forward = frame.ComputeAt();
	for (float angle : m_afLookAngles)
		out.AddCopy(oSK7HoldingBehavior::TurnAboutY(forward, angle));
}

void oCK7EntityCpntKeepPositionAndLookAtMultiplesAnglesEnemyBehavior::Link()
{
	oIK7EntityCpntEnemyBehavior::Link();
	// The home is read here and not at activation, so an enemy moved while the behaviour was off
	// is sent back to its link-time place.
	m_v3HomePosition = GrabEntity().GetPosition();
	Settings().ComputeLookAtDirection(GrabEntity().GetOrientation(), m_av3LookDirections);
}

void oCK7EntityCpntKeepPositionAndLookAtMultiplesAnglesEnemyBehavior::InternActivate()
{
	oIK7EntityCpntEnemyBehavior::InternActivate();
	// The base call can leave another behaviour as the current one; the steps below are then
	// skipped.
	if (!m_pEnemyController || m_pEnemyController->GetCurrentBehavior() != this)
		return;
	if (m_av3LookDirections.IsEmpty())
	{
		AutoDeactivate();
		return;
	}
	SetPosToMove(m_v3HomePosition);
	m_uLookIndex = 0;
	SetDirectionToLook(m_av3LookDirections[0]);
	m_fLookTimer = Settings().m_fLookPeriod;
}

void oCK7EntityCpntKeepPositionAndLookAtMultiplesAnglesEnemyBehavior::PreUpdate(oSTime const& time)
{
	// Also guards the modulo below against a length of zero.
	if (!m_av3LookDirections.IsEmpty())
	{
		m_fLookTimer -= time.m_fDelta;
		if (m_fLookTimer <= 0.f)
		{
			m_uLookIndex = (m_uLookIndex + 1) % m_av3LookDirections.GetLength();
			SetDirectionToLook(m_av3LookDirections[m_uLookIndex]);
			// The timer restarts from the full period and drops the overshoot: with 2 s and frames
			// of 0.3 s the turn comes in the seventh frame, at 2.1 s. A period of 0 turns once per
			// frame.
			m_fLookTimer = Settings().m_fLookPeriod;
		}
	}
	oIK7EntityCpntEnemyBehavior::PreUpdate(time);
}

void oCK7EntityCpntKeepPositionAndLookAtMultiplesAnglesEnemyBehavior::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oIK7EntityCpntEnemyBehavior::DebugDraw(renderer, info);
	if (!IsDebugDrawRequested())
		return;
	oCVec3 const at = GrabEntity().GetPosition();
	for (oCVec3 const& d : m_av3LookDirections)
		renderer.DrawArrow(at, at + d * 2.f, 0.3f, oCImDrawOpt(oColors::Blue));
}
