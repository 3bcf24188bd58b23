/*
 * Runs two independent components. The first resolves its volume and optional sibling at Link,
 * then at each entity step has the volume refresh its contacts, switches the sibling on or off by
 * whether there are contacts, and sends the grouped contacts to its signal. The second hooks the
 * entity's move signal while active and shortens a long move by rewriting its target in place.
 * Both settings classes hold only the configuration that the components read back through
 * Settings().
 */
#include "GameEntity/Body/oEntityCpntCollisionVolumeDetector.h"

#include "Basis/oGameScene.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Physics/oPhysicWorld.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"

// --- detector ----------------------------------------------------------------------------------

void oCEntityCpntCollisionVolumeDetectorSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Collision Volume Detector");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::ColMesh);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Physic());
}
oREGISTER_CLASS(oCEntityCpntCollisionVolumeDetectorSettings)

oCEntityCpntCollisionVolumeDetectorSettings::oCEntityCpntCollisionVolumeDetectorSettings()
{
	SetActivateOnStart(true);
	m_oCollisionVolume.SetOwner(*this);
	// The filter names the settings class, while Link asks the same picker for the component
	// class.
	m_oCollisionVolume.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntCollisionVolumeSettings>::MetaClass(), true);
	m_oActivateWhileTouching.SetOwner(*this);
}

oIMetaClass const* oCEntityCpntCollisionVolumeDetectorSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntCollisionVolumeDetector>::MetaClass();
}

bool oCEntityCpntCollisionVolumeDetectorSettings::Serialize(oISerializer& s)
{
	// The stored format is positional, so changing the order of these calls would misread existing
	// data.
	return oIEntityCpntSettings::Serialize(s) && s.Serialize(m_oCollisionVolume, nullptr) && s.Serialize(m_oActivateWhileTouching, nullptr);
}

void oCEntityCpntCollisionVolumeDetector::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntCollisionVolumeDetector)

void oCEntityCpntCollisionVolumeDetector::Link()
{
	oIEntityCpnt::Link();
	oCEntity& entity = GrabEntity();
	// The cast relies on GetCpnt returning a component of the class passed to it, or null.
	m_pVolume = static_cast<oCEntityCpntCollisionVolume*>(
		Settings().m_oCollisionVolume.GetCpnt(entity, *oCTRegisterClass<oCEntityCpntCollisionVolume>::MetaClass()));
	m_pOnTouch = Settings().m_oActivateWhileTouching.GetCpnt(entity);
}

void oCEntityCpntCollisionVolumeDetector::Unlink()
{
	m_pVolume = nullptr;
	m_pOnTouch = nullptr;
	oIEntityCpnt::Unlink();
}

void oCEntityCpntCollisionVolumeDetector::InternActivate()
{
	ConnectToStepUpdate(c_iStepPriority);
	// A detector without a volume has nothing to poll and switches itself off; the disconnect
	// tests for a connection first.
	if (!m_pVolume)
		AutoDeactivate();
}

void oCEntityCpntCollisionVolumeDetector::InternDeactivate()
{
	if (IsConnectedToStepUpdate())
		DisconnectToStepUpdate(c_iStepPriority);
}

void oCEntityCpntCollisionVolumeDetector::StepUpdate(oSTime const&)
{
	if (!m_pVolume)
		return;
	// The pass must come before the contacts are read. A volume that is not an active ghost keeps
	// its previous contacts, and the sibling then follows those.
	m_pVolume->ProcessCollisions();
	SafeSetActivateCpnt(m_pOnTouch, !m_pVolume->GetContacts().IsEmpty());
	if (m_oContactSignal.IsEmpty())
		return;
	// Groups are copies: a subscriber may run a pass of its own.
	m_aGroups.Clear();
	// This call appends, so without the Clear above the groups of earlier steps would be sent
	// again.
	m_pVolume->ComputeSortedCollisionData(m_aGroups);
	for (unsigned i = 0; i < m_aGroups.GetLength(); ++i)
		m_oContactSignal.Call(m_aGroups[i]);
}

// --- entity raycast ----------------------------------------------------------------------------

void oCEntityCpntCollisionEntityRaycastSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Collision Entity Raycast");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::ColMesh);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Physic());
}
oREGISTER_CLASS(oCEntityCpntCollisionEntityRaycastSettings)

oCEntityCpntCollisionEntityRaycastSettings::oCEntityCpntCollisionEntityRaycastSettings() { SetActivateOnStart(true); }

oIMetaClass const* oCEntityCpntCollisionEntityRaycastSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntCollisionEntityRaycast>::MetaClass();
}

bool oCEntityCpntCollisionEntityRaycastSettings::Serialize(oISerializer& s)
{
	return oIEntityCpntSettings::Serialize(s) && s.Serialize(m_fMinDistance, nullptr) && m_oFilter.Serialize(s, nullptr);
}

void oCEntityCpntCollisionEntityRaycast::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntCollisionEntityRaycast)

void oCEntityCpntCollisionEntityRaycast::InternActivate()
{
	GrabEntity().m_oMoveSignal.Add(this, &oCEntityCpntCollisionEntityRaycast::_OnEntityMove);
}

void oCEntityCpntCollisionEntityRaycast::InternDeactivate()
{
	GrabEntity().m_oMoveSignal.Remove(this, &oCEntityCpntCollisionEntityRaycast::_OnEntityMove);
}

void oCEntityCpntCollisionEntityRaycast::_OnEntityMove(oCVec3 const& from, oCVec3& to)
{
	float const min = Settings().m_fMinDistance;
	// Squares are compared to avoid a root: with a minimum of 0.5, a move of 0.4 (0.16 against
	// 0.25) passes uncut and one of 0.6 (0.36) is tested. The negated test also sends a NaN length
	// down the early return.
	if (!((to - from).GetSquareNorm() > min * min))
		return;
	oIPhysicWorld* world = oEntityPhysicWorld(*this);
	oCVec3 hit;
	// Without a world or a hit, the target stays as the caller gave it.
	if (world && world->RayCast(Settings().m_oFilter, from, to, &hit, nullptr, nullptr))
		to = hit;
}
