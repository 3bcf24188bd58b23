#pragma once
// Lights are scene-graph nodes: placed, rotated and attached like any node.
// The world transform gives a light's position (row 3) and its axes (rows 0
// to 2); a light shines along its third axis. oC3dLightBase holds what every
// light shares (colour and intensities, shadow switches, the pipelines it
// takes part in, the one layer it may be restricted to); four kinds derive
// from it, each entering its scene graph's list of that kind when it joins
// the graph:
//
//     oC3dOmniLight* lamp = oNew<oC3dOmniLight>();
//     lamp->m_fRange = 5.f;
//     lamp->SetTranslation(oCVec3(0.f, 2.f, 0.f));
//     graph.AttachToRootNode(*lamp);           // first in graph.GetOmniLights()
//     graph._UpdateSceneGraph();
//     if (lamp->CullingTest(frustum, camera)) ...  // the sphere touches the view
//
// oSLightRenderSettings is the flat copy of one light that the deferred light
// materials read. Lights are not stored themselves: the level objects and
// components that own them set their fields. Main thread only.

#include <cstdint>

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Containers/oList.h"
#include "Kernel/Strings/oString.h"
#include "Math/Geometry/oInterval.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Resource/oLibrary.h"

class oCCamera;
class oCFrustum;
class oCMaterial;

// Which render paths a light takes part in: bit 0 forward, bit 1 deferred.
struct oSLightRenderPipeline
{
	enum EType : int32_t
	{
		None = 0,
		Forward = 1,
		Deferred = 2,
		Both = 3,
	};
	// "None", "Forward", "Deferred"; empty for any other value.
	static oCTStr<char> GetLabel(unsigned value);
};

struct oSLightType
{
	enum EType : int32_t
	{
		Unknown = -1,
		Ambient = 0,
		Directional = 1,
		Spot = 2,
		Omni = 3,
	};
};

class oC3dLightBase : public oCBasic3dGraphNode
{
	oREFLECTED_VIRTUAL_CLASS(oC3dLightBase, oCBasic3dGraphNode, 22075330)
	oREFLECTED_ABSTRACT

public:
	~oC3dLightBase() override;

	// The shadow-map size factor times the configured "ShadowMapSize".
	unsigned GetShadowMapSize() const { return GetShadowMapSize(m_uShadowMapSizeFactor); }
	static unsigned GetShadowMapSize(unsigned factor);
	// True for an empty layer name, else only for the layer of that name
	// (render layers ask with their own name).
	bool IsActiveOnLayer(oCTStr<char> const& layerName) const;
	bool TakesPartIn(oSLightRenderPipeline::EType path) const { return (m_eRenderPipeline & path) != 0; }
	// False when the light cannot touch the frustum: an omni sphere, or a
	// bounded directional box, wholly outside it; an omni light of range 0 or
	// less (or not a number) reaches nothing and is culled too. Ambient,
	// spot and unbounded directional lights are never culled here.
	bool CullingTest(oCFrustum const& frustum, oCCamera const& camera) const;

	oSLightType::EType GetLightType() const { return m_eLightType; }
	oCVec3 GetWorldPosition() const { return GetWorldTransform().GetTranslation(); }
	// The light material holds one reference.
	void SetLightMaterial(oCMaterial* material);
	oCMaterial* GetLightMaterial() const { return m_pLightMaterial.Get(); }

	oCColor m_cColor = oCColor(1.f, 1.f, 1.f, 1.f);
	float m_fAmbientIntensity = 0.f;
	float m_fDiffuseIntensity = 1.f;
	// Passed on to the render light record after the two intensities.
	float m_fFactor = 1.f;
	// Times the material's specular multiplier; positive: a specular forward light.
	float m_fSpecularIntensity = 1.f;
	// Passed on to the render light record.
	float m_fSmallThreshold = 0.00001f;
	// The shadow map's depth bias is multiplied by (bias + 1).
	float m_fShadowBias = 0.f;
	bool m_bCastsShadows = false;
	// Unset: the render settings' default.
	oCTriBool m_oShadowFrontFaceCulling;
	// 0, 1 or 2: the spot's render light kind.
	int32_t m_iSpotKind = 0;
	uint32_t m_uShadowMapSizeFactor = 1;
	// Empty: every layer.
	oCTString<char> m_sLayerName;
	bool m_bShadowFrustumOverride = false;
	oCVec3 m_v3OverrideDirection = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3OverridePosition = oCVec3(0.f, 0.f, 0.f);
	float m_fOverrideAngle = 0.f; // half angle, radians
	// First sort key of deferred lights (the light material is the second).
	uint8_t m_u8MaterialSlot = 0;
	// Bounded directional lights: the culling box ends at the range instead
	// of at the far distance.
	bool m_bUseRangeAsDepth = false;
	// Radius of influence, metres.
	float m_fRange = 1.f;
	uint8_t m_u8Priority = 0;
	oSLightRenderPipeline::EType m_eRenderPipeline = oSLightRenderPipeline::Both;
	// Directional lights: the shadow map's clamp mode choice.
	int32_t m_iClampFlag = 0;
	// Directional lights: a finite extent culled as an oriented box.
	bool m_bBounded = false;

protected:
	explicit oC3dLightBase(oSLightType::EType type);

private:
	oSLightType::EType m_eLightType;
	oCTResourcePtr<oCMaterial> m_pLightMaterial;
};

class oC3dAmbientLight : public oC3dLightBase, public oCTNodeListNode<oC3dAmbientLight>
{
	oREFLECTED_VIRTUAL_CLASS(oC3dAmbientLight, oC3dLightBase, 279368646)
public:
	oC3dAmbientLight();
	// Leaves its graph's list of the kind: the base's detach runs too late
	// to know the kind.
	~oC3dAmbientLight() override;
	void _AddedToGraph() override;
	void _RemovingFromGraph() override;
};

class oC3dDirectionalLight : public oC3dLightBase, public oCTNodeListNode<oC3dDirectionalLight>
{
	oREFLECTED_VIRTUAL_CLASS(oC3dDirectionalLight, oC3dLightBase, 23906768)
public:
	oC3dDirectionalLight();
	// Leaves its graph's list of the kind: the base's detach runs too late
	// to know the kind.
	~oC3dDirectionalLight() override;
	void _AddedToGraph() override;
	void _RemovingFromGraph() override;

	// When either component is 0 or less, each component below 1 becomes 1.
	void SetExtent(oCVec2 const& extent);
	oCVec2 const& GetExtent() const { return m_v2Extent; }

	float m_fNear = 1.f; // shadow near distance, metres
	float m_fFar = 100.f;
	// A light that casts no shadow leaves the shadow inputs of its light pass
	// as they are (off: they are reset to no shadow).
	bool m_bHoldShadowParams = false;

private:
	oCVec2 m_v2Extent = oCVec2(100.f, 100.f);
};

class oC3dSpotLight : public oC3dLightBase, public oCTNodeListNode<oC3dSpotLight>
{
	oREFLECTED_VIRTUAL_CLASS(oC3dSpotLight, oC3dLightBase, 22084100)
public:
	oC3dSpotLight();
	// Leaves its graph's list of the kind: the base's detach runs too late
	// to know the kind.
	~oC3dSpotLight() override;
	void _AddedToGraph() override;
	void _RemovingFromGraph() override;

	// (1 - tan(pi/2 - 2 angle) tan(angle)) x range.
	float ComputeCenterDist() const;

	static constexpr float c_fDefaultAngle = 0.9817477f; // 56.25 degrees

	float m_fDistMin = 0.f;           // metres; the range is the base's
	float m_fAngle = c_fDefaultAngle; // half angle, radians
};

class oC3dOmniLight : public oC3dLightBase, public oCTNodeListNode<oC3dOmniLight>
{
	oREFLECTED_VIRTUAL_CLASS(oC3dOmniLight, oC3dLightBase, 5804)
public:
	oC3dOmniLight();
	// Leaves its graph's list of the kind: the base's detach runs too late
	// to know the kind.
	~oC3dOmniLight() override;
	void _AddedToGraph() override;
	void _RemovingFromGraph() override;

	float m_fDistMin = 0.f;  // metres, at least 0
	float m_fDistMax = 20.f; // metres, at least 0
};

// The flat copy of one light that the deferred light materials consume.
struct oSLightRenderSettings
{
	oSLightRenderSettings() = default;
	explicit oSLightRenderSettings(oC3dLightBase const& light);

	oC3dLightBase const* m_pLight = nullptr;
	oCColor m_cColor;
	bool m_bCastsShadows = false;
	oCQuaternion m_qRotation = oCQuaternion::Identity; // the light's local rotation
	oCVec3 m_v3Position = oCVec3(0.f, 0.f, 0.f);       // row 3 of its world transform
	float m_fRange = 0.f;
	float m_fDiffuseIntensity = 0.f;
	oSLightType::EType m_eLightType = oSLightType::Unknown;
	uint8_t m_u8MaterialSlot = 0;
	uint8_t m_u8Priority = 0;
	oCMaterial const* m_pLightMaterial = nullptr;
};
