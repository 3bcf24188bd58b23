/*
 * Converts a direction or a target point into a heading and writes it to the entity as its
 * orientation on each step. Three listeners, set up in Link, supply the inputs; the turn object
 * holds the current angle and moves it toward the target angle over time. Link builds that object
 * from the settings and activation then gives it the entity's present angle, so the order is link,
 * activate, step.
 */
#include "GameEntity/Move/oEntityCpntLookAt.h"

#include "GameEntity/Move/oEntityCpntCharacterMove.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"

namespace
{
	// Lets the constructor build a turn object before Link can use the component's own settings.
	oCSteeringAngleSettings const s_oLookAtDefaultTurn;
}

void oCEntityCpntLookAtSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Look At");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::EntityCpntLookAt);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Move());
}
oREGISTER_CLASS(oCEntityCpntLookAtSettings)

oCEntityCpntLookAtSettings::oCEntityCpntLookAtSettings()
{
	m_oLookDirection.SetOwnerAndDefaultValue(*this, oCVec3(0.f, 0.f, 0.f));
	m_oTargetPosition.SetOwnerAndDefaultValue(*this, oCVec3(0.f, 0.f, 0.f));
	m_oUseTargetPosition.SetOwnerAndDefaultValue(*this, false);
}

oIMetaClass const* oCEntityCpntLookAtSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntLookAt>::MetaClass(); }

bool oCEntityCpntLookAtSettings::Serialize(oISerializer& s)
{
	return oIEntityCpntSettings::Serialize(s) && s.Serialize(m_oTargetPosition, "m_oTargetPosition") &&
		   s.Serialize(m_oUseTargetPosition, "m_oUseTargetPosition") && s.Serialize(m_oLookDirection, "m_oLookDirection") &&
		   s.Serialize(m_oTurnSettings, "m_oTurnSettings");
}

void oCEntityCpntLookAtSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oLookDirection.OnGameRegister();
	m_oTargetPosition.OnGameRegister();
	m_oUseTargetPosition.OnGameRegister();
}

void oCEntityCpntLookAtSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oUseTargetPosition.OnGameUnregister();
	m_oTargetPosition.OnGameUnregister();
	m_oLookDirection.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCEntityCpntLookAt::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntLookAt)

oCEntityCpntLookAt::oCEntityCpntLookAt() : m_oTurn(s_oLookAtDefaultTurn) {}

void oCEntityCpntLookAt::Link()
{
	oIEntityCpnt::Link();
	oCEntity& entity = GrabEntity();
	// Replaces the whole turn object, so any angle it held is lost until activation sets it again.
	m_oTurn = oCSteeringAngle(Settings().m_oTurnSettings);
	m_oDirectionListener.Init(entity, Settings().m_oLookDirection);
	m_oTargetListener.Init(entity, Settings().m_oTargetPosition);
	m_oUseTargetListener.Init(entity, Settings().m_oUseTargetPosition);
}

void oCEntityCpntLookAt::Unlink()
{
	m_oDirectionListener.Destroy();
	m_oTargetListener.Destroy();
	m_oUseTargetListener.Destroy();
	oIEntityCpnt::Unlink();
}

void oCEntityCpntLookAt::InternActivate()
{
	ConnectToStepUpdate(c_iStepPriority);
	// Starts the turn from where the entity faces now, not from an angle left by an earlier
	// activation.
	m_oTurn.InitCurAngle(GrabEntity().GetOrientation().ComputeAtXZAngle());
}

void oCEntityCpntLookAt::InternDeactivate() { DisconnectToStepUpdate(c_iStepPriority); }

void oCEntityCpntLookAt::StepUpdate(oSTime const& time)
{
	oCEntity& entity = GrabEntity();
	oCVec3 d = m_oDirectionListener.GetValue().GetVec3();
	// The target replaces the direction entirely. A target at (4, 0, 3) seen from (1, 5, 3) gives
	// (3, -5, 0), of which X and Z make the heading. A flat length of 0.0005 squares to 2.5e-7,
	// under the 1e-6 limit, and sets no new target angle.
	if (m_oUseTargetListener.GetValue().GetBool())
		d = m_oTargetListener.GetValue().GetVec3() - entity.GetPosition();
	// NaN fails the test and keeps the last heading.
	if (d.m_fX * d.m_fX + d.m_fZ * d.m_fZ > 1e-6f)
		m_oTurn.SetTargetAngle(oMoveHeading(d.m_fX, d.m_fZ));
	// Runs without a new target angle too, so a turn already begun goes on.
	m_oTurn.UpdateCurAngle(time);
	entity.SetOrientation(oMoveHeadingRotation(m_oTurn.GetCurAngle()));
}
