/*
 * Finds the ground under an entity with vertical rays, then either publishes the offset to it or
 * puts the entity on it. The calculator keeps its last hit in m_v3GroundPos and m_bGroundFound:
 * linking and activation refresh them, and PostUpdate turns them into a value relative to where
 * the entity is now. Its world locator has to be set up before the first ray. The stick-to-ground
 * component keeps no state and does its work in InternActivate.
 */
#include "Tarn/Heroes/Character/oK7EntityCpntGround.h"

#include "Engine/Scene/oGameScene.h"
#include "GameEntity/Body/oEntityCpntCollisionVolume.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "GameEntity/oEntitySceneContext.h"
#include "GameEntity/oEntityValueUnion.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Vectors/oQuaternion.h"
#include "Physics/oPhysicWorld.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Scene/oK7PhysicsUtils.h"

// --- ground calculator -----------------------------------------------------------------------

void oCK7EntityCpntGroundCalculatorSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Ground Calculator");
	meta.SetVersion(oCVersion(1, c_uMinor));
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Physic());
}
oREGISTER_CLASS(oCK7EntityCpntGroundCalculatorSettings)

oCK7EntityCpntGroundCalculatorSettings::oCK7EntityCpntGroundCalculatorSettings()
{
	SetActivateOnStart(true);
	SetAutoDeactivate(true);
	m_oLocator.SetOwner(*this);
}

oIMetaClass const* oCK7EntityCpntGroundCalculatorSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntGroundCalculator>::MetaClass();
}

bool oCK7EntityCpntGroundCalculatorSettings::Serialize(oISerializer& s)
{
	// The order of this chain is the stored order, and the first failure ends it.
	return oIEntityCpntSettings::Serialize(s) && s.Serialize(m_oLocator, nullptr) && m_oPhysicFilter.Serialize(s, nullptr);
}

void oCK7EntityCpntGroundCalculatorSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oLocator.OnGameRegister();
}

void oCK7EntityCpntGroundCalculatorSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oLocator.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCK7EntityCpntGroundCalculator::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntGroundCalculator)

void oCK7EntityCpntGroundCalculator::Link()
{
	oIEntityCpnt::Link();
	Settings().m_oLocator.SetupLocator(GrabEntity(), m_oWorldLocator);
	// Published for the whole linked life, active or not.
	ConnectToPostUpdate(c_iPostUpdatePriority, false);
	// Measured after the locator is set up, so the first PostUpdate has a result to publish even
	// if the component is not activated.
	_CalculateGroundPos();
}

void oCK7EntityCpntGroundCalculator::Unlink()
{
	if (IsConnectedToPostUpdate())
		DisconnectToPostUpdate(c_iPostUpdatePriority);
	m_oWorldLocator.Destroy();
	oIEntityCpnt::Unlink();
}

// With auto-deactivation one measurement is enough: m_bContinuous stays false and PostUpdate goes
// on publishing that hit.
void oCK7EntityCpntGroundCalculator::InternActivate()
{
	if (Settings().IsAutoDeactivate())
		_CalculateGroundPos();
	else
		m_bContinuous = true;
}

// Ends the measuring but not the publishing: the last hit is kept.
void oCK7EntityCpntGroundCalculator::InternDeactivate() { m_bContinuous = false; }

oTEntityValueSignal* oCK7EntityCpntGroundCalculator::GrabValueSignal(int id)
{
	return id == c_iGroundOffsetSignalId ? &m_oGroundOffsetSignal : oIEntityCpnt::GrabValueSignal(id);
}

void oCK7EntityCpntGroundCalculator::_CalculateGroundPos()
{
	oCMatrix4 m;
	m_oWorldLocator.ComputeWorldMatrix(m);
	oCVec3 const p = m.GetTranslation();
	oIPhysicWorld* world = oEntityPhysicWorld(*this);
	// Without a physics world the test stops here and counts as no ground. A locator at height 3
	// is probed down to height -97.
	m_bGroundFound = world &&
					 world->RayCast(oK7PhysicsUtils::GroundRayCastFilter, p, p - oCVec3(0.f, c_fProbeLength, 0.f), &m_v3GroundPos, nullptr, nullptr, false);
	if (!m_bGroundFound)
		m_v3GroundPos = oCVec3(0.f, 0.f, 0.f);
}

void oCK7EntityCpntGroundCalculator::PostUpdate(oSTime const&)
{
	// Measured first, so that the offset below uses this frame's ground.
	if (m_bContinuous)
		_CalculateGroundPos();
	// Without ground the signal is not called at all, rather than given a zero offset. Ground at
	// (2, 0, 5) under an entity at (2, 1.5, 5) gives (0, -1.5, 0); the offset starts at the
	// entity's position even when the ray started at another point.
	if (m_bGroundFound)
		m_oGroundOffsetSignal.Call(oCEntityValueUnion(m_v3GroundPos - GrabEntity().GetPosition()));
}

// --- stick to ground -------------------------------------------------------------------------

void oCK7EntityCpntStickToGroundSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Stick To Ground");
	meta.SetVersion(oCVersion(1, 0));
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Physic());
}
oREGISTER_CLASS(oCK7EntityCpntStickToGroundSettings)

oCK7EntityCpntStickToGroundSettings::oCK7EntityCpntStickToGroundSettings() { SetAutoDeactivate(true); }

oIMetaClass const* oCK7EntityCpntStickToGroundSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntStickToGround>::MetaClass();
}

void oCK7EntityCpntStickToGround::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntStickToGround)

void oCK7EntityCpntStickToGround::InternActivate()
{
	oCEntity& entity = GrabEntity();
	oCVec3 const p = entity.GetPosition();
	oCEntitySceneContext* context = entity.GetEntityContext();
	// Without a context, or in a scene of another type, the drop is skipped but the entity is
	// still stood upright.
	oCGameScene* scene = context ? dynamic_cast<oCGameScene*>(context->GetScene()) : nullptr;
	oCVec3 hit;
	// The ray only goes down from the entity's position. On a miss the entity keeps its height.
	if (scene && oK7PhysicsUtils::QuickRayCast(*scene, p, p - oCVec3(0.f, c_fProbeLength, 0.f), oCPhysicRaycastFilter(0xFFFF, 0, 0xFFFF), &hit, nullptr))
		entity.MoveTo(hit);
	oCVec3 at = entity.GetOrientation().ComputeAt();
	// Dropping the height leaves the heading: (0.6, 0.8, 0) becomes (0.6, 0, 0), then (1, 0, 0).
	// An entity looking straight up or down has no heading left and takes +Z.
	at.m_fY = 0.f;
	at = at.GetSafeNormalized(oCVec3(0.f, 0.f, 1.f));
	entity.SetOrientation(oCQuaternion::FromAtAndUp(at, oCVec3(0.f, 1.f, 0.f)));
}
