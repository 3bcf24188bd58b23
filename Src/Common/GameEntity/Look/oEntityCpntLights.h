#pragma once
// Light components: an entity's light in the scene graph. The family's base
// owns one light node (the kind's embedded one), hidden at Init under the
// graph's root, shown while the component is active, and copies its
// settings into the node once a frame in the last update (priority 91); an
// inactive light keeps the last values it pushed. The kinds:
//
//     directional   the entity's orientation; may fit its shadow box to the
//                   current camera (dynamic extent) and snap it to shadow
//                   texels (follow camera)
//     omni          on a locator of the entity's look, radius as range
//     ambient       the base values only
//     point         beside the family: range, colour and intensity come
//                   from sibling values (a torch that dims with a gauge)
//
// Node translation and rotation are written only when they change, so only
// lights that moved cost the graph a transform update; the entity's
// orientation reaches the node only when the entity turned, so a kind that
// steers its own node's rotation keeps it (and the node clean) while the
// entity stands still. Main thread only.

#include "GameEntity/Spawning/oEntityLocators.h"
#include "GameEntity/oEntityCpnt.h"
#include "Kernel/Numbers/oColor.h"
#include "Math/Geometry/oInterval.h"
#include "Render/2d/o2dDrawer.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Scene/oLight.h"
#include "Render/Scene/oWorldLocator.h"
#include "Resource/oLibrary.h"

class oIEntityCpntLightSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oIEntityCpntLightSettings, oIEntityCpntSettings, 280596504)
	oREFLECTED_ABSTRACT
public:
	static constexpr unsigned c_uMinor = 5;

	int GetDisplayPriority() const override { return 500; }
	// The base, then colour, intensity, shadow switches and bias, the light
	// material (minor 2 on), the priority (3), the render paths (4), the
	// shadow reuse flag (5).
	bool Serialize(oISerializer& s) override;
	// Requests a set material; one that does not load is reported and the
	// node goes without.
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	void SetColor(oCColor const& c) { m_cColor = c; }
	void SetIntensity(float f) { m_fIntensity = f; }
	void SetCastShadow(bool on) { m_bCastShadow = on; }
	void SetShadowMapFactor(unsigned f) { m_uShadowMapFactor = f; }
	void SetShadowFaceCulling(oCTriBool cull) { m_oShadowFaceCulling = cull; }
	void SetShadowBiasRatio(float f) { m_fShadowBiasRatio = f; }
	void SetLightMaterial(oCTResourceRef<oCMaterial> const& material);
	void SetPriority(int priority) { m_iPriority = priority; }
	oCMaterial* GetLoadedMaterial() const { return m_rLightMaterial.Get(); }

	oCColor m_cColor = oCColor(1.f, 1.f, 1.f, 1.f);
	float m_fIntensity = 1.f;
	bool m_bCastShadow = false;
	uint32_t m_uShadowMapFactor = 1; // [Limit: >= 1] times the global shadow-map size
	oCTriBool m_oShadowFaceCulling;  // undefined: the render settings' choice
	float m_fShadowBiasRatio = 0.f;
	oCTResourceRef<oCMaterial> m_rLightMaterial; // the loaded material sits in it
	int32_t m_iPriority = 0;                     // the node keeps the low 8 bits
	oSLightRenderPipeline::EType m_eRenderPipeline = oSLightRenderPipeline::Both;
	bool m_bShadowReuse = false;

private:
	void _LoadMaterial();
};

class oCEntityCpntDirectionalLightSettings : public oIEntityCpntLightSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntDirectionalLightSettings, oIEntityCpntLightSettings, 280659815)
public:
	static constexpr unsigned c_uMinor = 11;

	oIMetaClass const* GetCpntMetaClass() const override;
	// The light settings, then by stored minor: near, far, extent (one float
	// below 7), the old border flag (to 9), follow camera, dynamic extent
	// (3), dynamic in edition (4), a dropped float (5 to 8), range (8), border
	// colour and light only in extent (10), range as far (11). The old flag
	// gives a white border and light everywhere.
	bool Serialize(oISerializer& s) override;

	void SetNear(float f) { m_fNear = f; }
	void SetFar(float f) { m_fFar = f; }
	void SetExtent(oCVec2 const& v) { m_v2Extent = v; }
	void SetFollowCamera(bool on) { m_bFollowCamera = on; }
	void SetDynamicExtent(bool on) { m_bDynamicExtent = on; }
	void SetDynamicInEdition(bool on) { m_bDynamicInEdition = on; }
	void SetRange(float f) { m_fRange = f; }
	void SetShadowMapBorderColor(oSColor::EType c) { m_eShadowMapBorderColor = c; }
	void SetLightOnlyInExtent(bool on) { m_bLightOnlyInExtent = on; }
	void SetUseRangeAsFar(bool on) { m_bUseRangeAsFar = on; }

	// New settings take the node's own shadow distances.
	float m_fNear = 1.f;                  // [Units: m]
	float m_fFar = 100.f;                 // [Units: m]
	oCVec2 m_v2Extent = oCVec2(0.f, 0.f); // [Units: m] a side not above 0 makes each side below 1 one
	bool m_bFollowCamera = false;
	bool m_bDynamicExtent = false;
	bool m_bDynamicInEdition = false; // stored and edited; the game reads it not
	float m_fRange = 100.f;           // [Units: m]
	oSColor::EType m_eShadowMapBorderColor = oSColor::Black;
	bool m_bLightOnlyInExtent = false;
	bool m_bUseRangeAsFar = false;
};

class oCEntityCpntOmniLightSettings : public oIEntityCpntLightSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntOmniLightSettings, oIEntityCpntLightSettings, 286623723)
public:
	oCEntityCpntOmniLightSettings() { m_oLocator.SetOwner(*this); }
	oIMetaClass const* GetCpntMetaClass() const override;
	// The light settings, the locator, the radius.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	void SetRadius(float f) { m_fRadius = f; }

	oC3dGraphicObjectCpntLocator m_oLocator;
	float m_fRadius = 0.f; // [Limit: >= 0] [Units: m] range and farthest lit distance
};

class oCEntityCpntAmbientLightSettings : public oIEntityCpntLightSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntAmbientLightSettings, oIEntityCpntLightSettings, 285762285)
public:
	oIMetaClass const* GetCpntMetaClass() const override;
};

class oIEntityCpntLight : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oIEntityCpntLight, oIEntityCpnt, 280596505)
	oREFLECTED_ABSTRACT
public:
	static constexpr int c_iLastUpdatePriority = 91;
	static constexpr float c_fShadowBiasBase = 0.00001f;

	// Hidden, under the scene graph's root when it has no parent.
	void Init(oCEntity& entity) override;
	void Destroy() override;
	void Link() override;
	void Unlink() override;

	oC3dLightBase& GrabLightNode() const { return m_rNode; }
	oIEntityCpntLightSettings const& LightSettings() const { return GetSettingsAs<oIEntityCpntLightSettings>(); }
	// The entity's place and every light value of the settings to the node.
	virtual void _UpdateDatas();

protected:
	explicit oIEntityCpntLight(oC3dLightBase& node) : m_rNode(node) {}
	void InternActivate() override;
	void InternDeactivate() override;

private:
	oC3dLightBase& m_rNode;          // the kind's member
	oCQuaternion m_qWrittenRotation; // the entity's orientation last written to the node
	bool m_bRotationWritten = false;
};

class oCEntityCpntDirectionalLight : public oIEntityCpntLight
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntDirectionalLight, oIEntityCpntLight, 280659816)
public:
	// The ground plane of the dynamic extent lies this far below the look-at.
	static constexpr float c_fGroundBelowLookAt = 2.5f; // [Units: m]
	// How far back along the light the tracked centre sits.
	static constexpr float c_fCentreBack = 50.f; // [Units: m]

	oCEntityCpntDirectionalLight() : oIEntityCpntLight(m_oNode) {}
	oCEntityCpntDirectionalLightSettings const& Settings() const { return GetSettingsAs<oCEntityCpntDirectionalLightSettings>(); }
	void LastUpdate(oSTime const& time) override;
	void _UpdateDatas() override;
	// Fits the shadow box to the scene's camera and snaps it to texels; see
	// the source for the steps.
	void _CameraTracking();

	oC3dDirectionalLight const& GetNode() const { return m_oNode; }

private:
	oC3dDirectionalLight m_oNode;
};

class oCEntityCpntOmniLight : public oIEntityCpntLight
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntOmniLight, oIEntityCpntLight, 286623883)
public:
	oCEntityCpntOmniLight() : oIEntityCpntLight(m_oNode) {}
	oCEntityCpntOmniLightSettings const& Settings() const { return GetSettingsAs<oCEntityCpntOmniLightSettings>(); }
	void Link() override;
	void Unlink() override;
	void LastUpdate(oSTime const& time) override;
	void _UpdateDatas() override;

	oC3dOmniLight const& GetNode() const { return m_oNode; }

private:
	oCWorldLocator m_oLocator;
	oC3dOmniLight m_oNode;
};

class oCEntityCpntAmbientLight : public oIEntityCpntLight
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntAmbientLight, oIEntityCpntLight, 285762348)
public:
	oCEntityCpntAmbientLight() : oIEntityCpntLight(m_oNode) {}
	void LastUpdate(oSTime const& time) override;

	oC3dAmbientLight const& GetNode() const { return m_oNode; }

private:
	oC3dAmbientLight m_oNode;
};

class oCEntityCpntPointLightSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntPointLightSettings, oIEntityCpntSettings, 261823390)
public:
	static constexpr unsigned c_uMinor = 2;

	oCEntityCpntPointLightSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 500; }
	// The base, range, colour, locator, material sort group (minor 1 on),
	// intensity (2 on).
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	oCEntityCpntValuePicker m_oRange; // float, 1 [Units: m]
	oCEntityCpntValuePicker m_oColor; // colour, white
	oC3dGraphicObjectCpntLocator m_oLocator;
	uint32_t m_uMaterialSortGroup = 0;    // the node keeps the low 8 bits
	oCEntityCpntValuePicker m_oIntensity; // float, 1, multiplies the colour
};

class oCEntityCpntPointLight : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntPointLight, oIEntityCpnt, 261823391)
public:
	static constexpr int c_iLastUpdatePriority = 91;

	oCEntityCpntPointLight() = default;
	oCEntityCpntPointLightSettings const& Settings() const { return GetSettingsAs<oCEntityCpntPointLightSettings>(); }
	void Init(oCEntity& entity) override;
	void Destroy() override;
	void Link() override;
	void Unlink() override;
	void LastUpdate(oSTime const& time) override;

	oC3dOmniLight const& GetNode() const { return m_oNode; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	// Range, farthest distance and colour times intensity from the values.
	void _ApplyValues();
	void _Place();

	oCEntityCpntValueListener m_oRange;
	oCEntityCpntValueListener m_oColor;
	oCEntityCpntValueListener m_oIntensity;
	oCWorldLocator m_oLocator;
	oC3dOmniLight m_oNode;
};
