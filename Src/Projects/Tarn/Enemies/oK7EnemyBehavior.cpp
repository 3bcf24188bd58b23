/*
 * Gives enemy behaviours a shared notion of a place to go and of having reached it. An active
 * behaviour occupies the single behaviour slot of its enemy controller and publishes its goal,
 * look direction and reached flag as value signals. Each pre-update compares the horizontal
 * distance to the goal with the settings' reach and leave distances and flips the flag. Setting a
 * new goal clears the flag, and while the flag is up the goal moves along with the entity.
 */
#include "Tarn/Enemies/oK7EnemyBehavior.h"

#include <cmath>

#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Enemies/oK7EnemyController.h"

// Name that loading also accepts for this class. It must stay as it is for data stored under it to
// resolve.
char const* const oIK7EntityCpntEnemyBehaviorSettings::c_szOldClassName = "oIK7EntityCpntMoveSettings";

void oIK7EntityCpntEnemyBehaviorSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Enemy Behavior");
	meta.SetVersion(oCVersion(1, c_uMinor));
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::IA());
}
oREGISTER_CLASS(oIK7EntityCpntEnemyBehaviorSettings)

oIK7EntityCpntEnemyBehaviorSettings::oIK7EntityCpntEnemyBehaviorSettings()
{
	m_oEnemyControllerPicker.SetOwner(*this);
	m_oEnemyControllerPicker.SetMetaClassFilter(*oCTRegisterClass<oCK7EntityCpntCrazyEnemyControllerSettings>::MetaClass(), true);
}

// The numbers are read into locals and reach the members only after the range check, so a refused
// file leaves the distances and factor untouched. The locals start from the members, so fields an
// older minor lacks keep their present values.
bool oIK7EntityCpntEnemyBehaviorSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if ((saving || minor >= 1) && !s.Serialize(m_oEnemyControllerPicker, nullptr))
		return false;
	float leave = m_fLeaveDistance, reach = m_fReachDistance, factor = m_fBehaviorFactor;
	if ((saving || minor >= 2) && !(s.Serialize(leave, nullptr) && s.Serialize(reach, nullptr)))
		return false;
	if ((saving || minor >= 3) && !s.Serialize(factor, nullptr))
		return false;
	if (saving)
		return true;
	// Written as a negated comparison so that a NaN is refused along with a negative distance;
	// isfinite then catches infinity. The factor may be negative but must be finite: -0.5 passes
	// as a factor and fails as a distance.
	if (!(leave >= 0.f) || !(reach >= 0.f) || !std::isfinite(leave) || !std::isfinite(reach) || !std::isfinite(factor))
	{
		oReportError("Tarn", "an enemy behaviour with a reach or leave distance out of range: refused");
		return false;
	}
	m_fLeaveDistance = leave;
	m_fReachDistance = reach;
	m_fBehaviorFactor = factor;
	return true;
}

bool oIK7EntityCpntEnemyBehaviorSettings::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	// Tries the old name first and leaves any other change in the hierarchy to the base.
	if (info.HandleClassNameChange(c_szOldClassName, ClassName()))
		return true;
	return oIEntityCpntSettings::OnLoadingChangedClassHierarchy(info);
}

void oIK7EntityCpntEnemyBehaviorSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oEnemyControllerPicker.OnGameRegister();
}

void oIK7EntityCpntEnemyBehaviorSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oEnemyControllerPicker.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

// --- component -----------------------------------------------------------------------------------

void oIK7EntityCpntEnemyBehavior::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oIK7EntityCpntEnemyBehavior)

void oIK7EntityCpntEnemyBehavior::Link()
{
	oIEntityCpnt::Link();
	m_pEnemyController = static_cast<oCK7EntityCpntCrazyEnemyController*>(BehaviorSettings().m_oEnemyControllerPicker.GetCpnt(
		GrabEntity(), *oCTRegisterClass<oCK7EntityCpntCrazyEnemyController>::MetaClass()));
}

void oIK7EntityCpntEnemyBehavior::Unlink()
{
	m_pEnemyController = nullptr;
	oIEntityCpnt::Unlink();
}

// Hands out the address of a member signal, so what others connect to lives as long as this
// component.
oTEntityValueSignal* oIK7EntityCpntEnemyBehavior::GrabValueSignal(int id)
{
	switch (id)
	{
	case c_iReachedSignalId: return &m_oReachedSignal;
	case c_iPosToMoveSignalId: return &m_oPosToMoveSignal;
	case c_iDirectionSignalId: return &m_oDirectionToLookSignal;
	default: return oIEntityCpnt::GrabValueSignal(id);
	}
}

void oIK7EntityCpntEnemyBehavior::InternActivate()
{
	// Both connections are made before the early exit below, because InternDeactivate removes them
	// without asking how far activation got.
	ConnectToPreUpdate(c_iPreUpdatePriority);
	GrabEntity().m_oPositionSignal.Add(this, &oIK7EntityCpntEnemyBehavior::_OnEntityMove);
	if (!m_pEnemyController || m_pEnemyController->GetCurrentBehavior())
	{
		// The behaviour already in the slot keeps it.
		AutoDeactivate();
		return;
	}
	m_pEnemyController->SetCurrentBehavior(*this);
	// The entity starts as its own goal, so there is no distance to cover until it moves or is
	// given another goal.
	SetPosToMove(GrabEntity().GetPosition());
}

void oIK7EntityCpntEnemyBehavior::InternDeactivate()
{
	DisconnectToPreUpdate(c_iPreUpdatePriority);
	GrabEntity().m_oPositionSignal.Remove(this, &oIK7EntityCpntEnemyBehavior::_OnEntityMove);
	m_v3PosToMove = oCVec3(0.f, 0.f, 0.f);
	m_bTargetReached = false;
	// A behaviour turned away at activation also comes through here, and must not empty a slot
	// that another one holds.
	if (m_pEnemyController && m_pEnemyController->GetCurrentBehavior() == this)
		m_pEnemyController->UnsetCurrentBehavior(*this);
}

// Height is ignored: a goal straight above the entity is at distance 0. Two thresholds keep the
// flag from flickering at the edge. With a reach of 1 and a leave distance of 2, a flag that is up
// stays up at 1.5 and drops at 2.5.
void oIK7EntityCpntEnemyBehavior::PreUpdate(oSTime const&)
{
	oCVec3 const at = GrabEntity().GetPosition();
	float const dx = at.m_fX - m_v3PosToMove.m_fX, dz = at.m_fZ - m_v3PosToMove.m_fZ;
	float const d = std::sqrt(dx * dx + dz * dz);
	oIK7EntityCpntEnemyBehaviorSettings const& s = BehaviorSettings();
	if (d <= s.m_fReachDistance + c_fReachMargin && !m_bTargetReached)
		TargetLocationReached();
	else if (d > s.m_fLeaveDistance && m_bTargetReached)
		ResetTargetReached();
}

void oIK7EntityCpntEnemyBehavior::TargetLocationReached()
{
	// This must come first, since SetPosToMove clears the flag. Listeners therefore receive false,
	// then the entity's position as the goal, then true.
	SetPosToMove(GrabEntity().GetPosition());
	m_oReachedSignal.Call(oCEntityValueUnion(true));
	m_bTargetReached = true;
}

// Stores the goal before any signal, so a listener that reads it back sees the new one. The false
// report is sent even if the flag was already down.
void oIK7EntityCpntEnemyBehavior::SetPosToMove(oCVec3 const& p)
{
	m_v3PosToMove = p;
	ResetTargetReached();
	m_oPosToMoveSignal.Call(oCEntityValueUnion(p));
}

void oIK7EntityCpntEnemyBehavior::ResetTargetReached()
{
	m_oReachedSignal.Call(oCEntityValueUnion(false));
	m_bTargetReached = false;
}

void oIK7EntityCpntEnemyBehavior::SetDirectionToLook(oCVec3 const& d)
{
	m_v3DirectionToLook = d;
	m_oDirectionToLookSignal.Call(oCEntityValueUnion(d));
}

// Once the target is reached, the goal follows the entity, so being pushed away does not make it
// walk back. SetPosToMove is not used because it would clear the flag.
void oIK7EntityCpntEnemyBehavior::_OnEntityMove(oCVec3 const& position)
{
	if (!m_bTargetReached)
		return;
	m_v3PosToMove = position;
	m_oPosToMoveSignal.Call(oCEntityValueUnion(position));
}

void oIK7EntityCpntEnemyBehavior::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&) const
{
	if (!IsDebugDrawRequested() || !IsActivated())
		return;
	oCVec3 const at = GrabEntity().GetPosition();
	// Both circles are centred on the entity, not on the goal: the goal is within reach when the
	// end of the line lies inside the light one. The reach margin is not drawn.
	renderer.DrawCircleXZ(at, BehaviorSettings().m_fLeaveDistance, oCImDrawOpt(oColors::DarkGray));
	renderer.DrawCircleXZ(at, BehaviorSettings().m_fReachDistance, oCImDrawOpt(oColors::LightGray));
	renderer.DrawLine(at, m_v3PosToMove, oCImDrawOpt(oColors::Gray));
}
