/*
 * Records an enemy's place and facing when it is linked and sends it back there on activation or
 * when it has strayed too far. The home pair is written in Link and only read afterwards, so Link
 * has to run before the behavior is activated or updated.
 */
#include "Tarn/Enemies/Behaviors/oK7KeepPositionBehavior.h"

#include <cmath>

#include "GameEntity/oEntity.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Tarn/Enemies/Behaviors/oK7HoldingBehavior.h"
#include "Tarn/Enemies/oK7EnemyController.h"

void oCK7EntityCpntKeepPositionEnemyBehaviorSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Keep Position Enemy Behavior");
	meta.SetVersion(oCVersion(1, c_uMinor));
}
oREGISTER_CLASS(oCK7EntityCpntKeepPositionEnemyBehaviorSettings)

oIMetaClass const* oCK7EntityCpntKeepPositionEnemyBehaviorSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7EntityCpntKeepPositionEnemyBehavior>::MetaClass(); }

bool oCK7EntityCpntKeepPositionEnemyBehaviorSettings::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	// Tried before the base so that the older shared name becomes this class.
	if (info.HandleClassNameChange(oSK7HoldingBehavior::c_szOldClassName, ClassName()))
		return true;
	return oIK7EntityCpntEnemyBehaviorSettings::OnLoadingChangedClassHierarchy(info);
}

void oCK7EntityCpntKeepPositionEnemyBehavior::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntKeepPositionEnemyBehavior)

bool oCK7EntityCpntKeepPositionEnemyBehaviorSettings::Serialize(oISerializer& s)
{
	return oIK7EntityCpntEnemyBehaviorSettings::Serialize(s) && oSTSerialize<oCVec3>::Serialize(s, m_v3Position, "");
}

void oCK7EntityCpntKeepPositionEnemyBehavior::Link()
{
	oIK7EntityCpntEnemyBehavior::Link();
	// Taken here and not on activation, so an enemy activated elsewhere returns to where it was
	// linked.
	m_v3HomePosition = GrabEntity().GetPosition();
	m_v3HomeDirection = oSK7HoldingBehavior::Forward(*this);
}

void oCK7EntityCpntKeepPositionEnemyBehavior::InternActivate()
{
	oIK7EntityCpntEnemyBehavior::InternActivate();
	// A behavior that is not the controller's current one leaves the targets alone.
	if (!m_pEnemyController || m_pEnemyController->GetCurrentBehavior() != this)
		return;
	SetPosToMove(m_v3HomePosition);
	SetDirectionToLook(m_v3HomeDirection);
}

void oCK7EntityCpntKeepPositionEnemyBehavior::PreUpdate(oSTime const& time)
{
	oCVec3 const at = GrabEntity().GetPosition();
	// Measured across the ground only, so a difference in height never sends the guard home.
	float const dx = at.m_fX - m_v3HomePosition.m_fX, dz = at.m_fZ - m_v3HomePosition.m_fZ;
	float const leave = BehaviorSettings().m_fLeaveDistance;
	// Squares are compared to spare a root: with a leave distance of 2, offsets of 1.5 and 1.5
	// give 4.5 against 4, so it walks home. Inside the distance the target is not touched, and a
	// walk already begun goes on.
	if (dx * dx + dz * dz > leave * leave)
		SetPosToMove(m_v3HomePosition);
	oIK7EntityCpntEnemyBehavior::PreUpdate(time);
}

void oCK7EntityCpntKeepPositionEnemyBehavior::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oIK7EntityCpntEnemyBehavior::DebugDraw(renderer, info);
	// Marks the position stored in the settings, which can differ from the home position in use.
	if (IsDebugDrawRequested())
		renderer.DrawSphere(Settings().m_v3Position, 0.25f, oCImDrawOpt(oColors::Hover));
}
