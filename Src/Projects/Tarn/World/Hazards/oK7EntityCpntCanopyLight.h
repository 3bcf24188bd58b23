#pragma once
// oCK7EntityCpntCanopyLight: a directional light under foliage that shines
// from the direction and in the colour of another directional light (the
// level's sun), keeping its own extent, range and shadow settings. The
// source is the entity an entity spawner level object holds:
//
//     settings.m_oSourceLightGo.SetTargetName("Sun");   // the sun's spawner
//
// Each last update the directional light's own values go to the node, then
// the source entity's orientation (only when it differs from the node's,
// so a still sun leaves the node clean) and, when it has a directional
// light, that light's colour. An unset or unresolved source, or one whose
// entity is not spawned, leaves a plain directional light. Main thread only.

#include "Engine/Pointers/oGoPtr.h"
#include "GameEntity/Look/oEntityCpntLights.h"

class oCEntitySpawnerGo;

// Stored (minor 0) as the directional light's settings, then the source.
class oCK7EntityCpntCanopyLightSettings : public oCEntityCpntDirectionalLightSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntCanopyLightSettings, oCEntityCpntDirectionalLightSettings, 288612737)
public:
	oCK7EntityCpntCanopyLightSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnPostGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	oCTGoPtr<oCEntitySpawnerGo> m_oSourceLightGo;
};

class oCK7EntityCpntCanopyLight : public oCEntityCpntDirectionalLight
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntCanopyLight, oCEntityCpntDirectionalLight, 288613155)
public:
	oCK7EntityCpntCanopyLightSettings const& CanopySettings() const { return GetSettingsAs<oCK7EntityCpntCanopyLightSettings>(); }
	void _UpdateDatas() override;
};
