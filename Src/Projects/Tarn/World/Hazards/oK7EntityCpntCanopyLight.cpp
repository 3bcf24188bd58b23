/*
 * Makes a directional light follow another one: the settings hold a pointer to an entity spawner,
 * and on each update the component copies the orientation and light colour of that spawner's
 * entity onto its own light node. The pointer is serialized with the settings, resolved around
 * their registration with the game and released when they are unregistered. The component stores
 * nothing about the source and looks it up anew on each update.
 */
#include "Tarn/World/Hazards/oK7EntityCpntCanopyLight.h"

#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaCategory.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"

// --- settings -------------------------------------------------------------------------------

void oCK7EntityCpntCanopyLightSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Canopy light"));
	meta.SetIcon(oIcons::DirLight);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Graphic());
}
oREGISTER_CLASS(oCK7EntityCpntCanopyLightSettings)

oCK7EntityCpntCanopyLightSettings::oCK7EntityCpntCanopyLightSettings()
	: m_oSourceLightGo(*this, static_cast<oCEntitySpawnerGo*>(nullptr), oSGoPtrContext::Default)
{
}

oIMetaClass const* oCK7EntityCpntCanopyLightSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntCanopyLight>::MetaClass();
}

bool oCK7EntityCpntCanopyLightSettings::Serialize(oISerializer& s)
{
	return oCEntityCpntDirectionalLightSettings::Serialize(s) && m_oSourceLightGo.Serialize(s, nullptr);
}

void oCK7EntityCpntCanopyLightSettings::OnGameRegister(oCEntitySettings& owner)
{
	oCEntityCpntDirectionalLightSettings::OnGameRegister(owner);
	m_oSourceLightGo._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCK7EntityCpntCanopyLightSettings::OnPostGameRegister(oCEntitySettings& owner)
{
	oCEntityCpntDirectionalLightSettings::OnPostGameRegister(owner);
	m_oSourceLightGo.SceneChanged();
}

void oCK7EntityCpntCanopyLightSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oSourceLightGo.Unresolve();
	oCEntityCpntDirectionalLightSettings::OnGameUnregister(owner);
}

// --- component ------------------------------------------------------------------------------

void oCK7EntityCpntCanopyLight::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCK7EntityCpntCanopyLight)

void oCK7EntityCpntCanopyLight::_UpdateDatas()
{
	// Runs first because it writes this light's own values to the node; called later, it would
	// overwrite the colour taken from the source.
	oCEntityCpntDirectionalLight::_UpdateDatas();
	oCEntitySpawnerGo const* spawner = CanopySettings().m_oSourceLightGo.Get();
	oCEntity* source = spawner ? spawner->GetEntity() : nullptr;
	if (!source)
		return;
	// SetRotation marks the world transform dirty only when it changes.
	GrabLightNode().SetRotation(source->GetOrientation());
	auto const* light = static_cast<oCEntityCpntDirectionalLight const*>(
		source->FindFirstEntityCpnt(*oCTRegisterClass<oCEntityCpntDirectionalLight>::MetaClass(), oCHashId(), false));
	// The source may be the entity this light sits on, and the search can then return this very
	// component, whose colour is already in the node. A source without a directional light still
	// gives its orientation, set above.
	if (light && light != this)
		GrabLightNode().m_cColor = light->GetNode().m_cColor;
}
