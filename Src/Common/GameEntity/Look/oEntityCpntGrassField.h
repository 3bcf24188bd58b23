#pragma once
// The grass field component: a field of grass blades (oCGrassField) kept at
// its entity while active, fed in the last update with the component's blade
// settings, the scene's wind (zero when the scene has no wind or the
// component does not use it) and the matrix of the main view's top-view
// layer (unchanged while that layer has no camera). The field's renderer
// objects live from Init to Destroy under the scene graph's root. Main
// thread only.

#include "Game/Terrain/oGrassField.h"
#include "GameEntity/oEntityCpnt.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"

class oCEntityCpntGrassFieldSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntGrassFieldSettings, oIEntityCpntSettings, 285413340)
public:
	static constexpr unsigned c_uMinor = 3;

	oCEntityCpntGrassFieldSettings() = default;
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base, the field settings, the material, the blade height, width
	// and noise ratios, camera oriented, (minor 2 and older) an object
	// pointer read and dropped, use wind, (minor 1 on) quads per blade.
	bool Serialize(oISerializer& s) override;

	oCGrassFieldSettings m_oFieldSettings;
	oCTResourceRef<oCMaterial> m_rMaterial;
	float m_fMaxHeight = 1.f;        // [Limit: >= 0] [Units: m]
	float m_fWidthRatio = 0.1f;      // blade width over its height [Limit: >= 0]
	float m_fHeightNoiseRatio = 1.f; // [Limit: 0 to 1]
	bool m_bCameraOriented = false;
	bool m_bUseWind = false;
	uint32_t m_uNbQuad = 1; // quads per blade [Limit: >= 1]
};

class oCEntityCpntGrassField : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntGrassField, oIEntityCpnt, 285413341)
public:
	static constexpr int c_iLastUpdatePriority = 90;

	oCEntityCpntGrassField() = default;
	void Init(oCEntity& entity) override;
	void Destroy() override;
	void LastUpdate(oSTime const& time) override;

	oCGrassField const& GetField() const { return m_oField; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	oCEntityCpntGrassFieldSettings const& _Settings() const { return GetSettingsAs<oCEntityCpntGrassFieldSettings>(); }
	void _Update();

	oCGrassField m_oField;
	bool m_bInited = false;
};
