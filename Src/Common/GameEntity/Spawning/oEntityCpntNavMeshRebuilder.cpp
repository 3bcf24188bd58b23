/*
 * On activation the component reads its radius, builds a box around the entity's position and
 * marks the navigation tiles within it as out of date. The settings hold the radius picker, and
 * Link binds the component's listener to that picker for this entity. Unlink releases the
 * listener, so activation belongs between the two.
 */
#include "GameEntity/Spawning/oEntityCpntNavMeshRebuilder.h"

#include "Detour/oDetourWorld.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"

void oCEntityCpntNavMeshRebuilderSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("NavMesh Rebuilder");
	meta.SetIcon(oIcons::PathFindingMesh);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::PathFinding());
}
oREGISTER_CLASS(oCEntityCpntNavMeshRebuilderSettings)

oCEntityCpntNavMeshRebuilderSettings::oCEntityCpntNavMeshRebuilderSettings()
{
	SetAutoDeactivate(true);
	m_oRadiusValuePicker.SetOwnerAndDefaultValue(*this, 1.f);
}

oIMetaClass const* oCEntityCpntNavMeshRebuilderSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntNavMeshRebuilder>::MetaClass();
}

bool oCEntityCpntNavMeshRebuilderSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s) || !s.Serialize(m_oRadiusValuePicker, "m_oRadiusValuePicker"))
		return false;
	// Locked on: a stored flag never turns it off.
	SetAutoDeactivate(true);
	return true;
}

void oCEntityCpntNavMeshRebuilderSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oRadiusValuePicker.OnGameRegister();
}

void oCEntityCpntNavMeshRebuilderSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// Undone in the reverse order of OnGameRegister: the picker goes before the base.
	m_oRadiusValuePicker.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCEntityCpntNavMeshRebuilder::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntNavMeshRebuilder)

void oCEntityCpntNavMeshRebuilder::Link()
{
	oIEntityCpnt::Link();
	m_oRadius.Init(GrabEntity(), GetSettingsAs<oCEntityCpntNavMeshRebuilderSettings>().m_oRadiusValuePicker);
}

void oCEntityCpntNavMeshRebuilder::Unlink()
{
	m_oRadius.Destroy();
	oIEntityCpnt::Unlink();
}

void oCEntityCpntNavMeshRebuilder::InternActivate() { _RebuildNavmesh(); }

void oCEntityCpntNavMeshRebuilder::_RebuildNavmesh()
{
	oCEntitySceneContext* entities = GrabEntity().GetEntityContext();
	oIGameScene* scene = entities ? entities->GetScene() : nullptr;
	oCDetourSceneContext* navigation = scene ? oFindDetourContext(*scene) : nullptr;
	// An entity without a context, a context without a scene and a scene without navigation all
	// end here. The request is dropped, not kept for a later try.
	if (!navigation)
		return;
	float const r = m_oRadius.GetValue().GetFloat();
	oCVec3 const at = GrabEntity().GetPosition();
	// The radius is taken along each axis, height included: with r = 2 at (10, 0, 5) the box runs
	// from (8, -2, 3) to (12, 2, 7).
	navigation->GrabWorld().InvalidateTilesWithinBounds(at - oCVec3(r, r, r), at + oCVec3(r, r, r));
}
