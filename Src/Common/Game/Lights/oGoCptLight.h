#pragma once
// Light components: a game-object component that owns one light node of the
// scene graph for its object. The base keeps the light's parameters while no
// node exists, creates the node (the kind's embedded one) and attaches it to
// the scene graph's root the first time the light is shown, pushes every
// later change to it, detaches it at unregistration, and keeps a stack of
// shadow overrides that other objects push and clear by owner:
//
//     oCGoCptOmniLight lamp;             // member of its object
//     object.AddExistingComponent(lamp, "Omni");
//     lamp.SetRadius(5.f);               // stored; reaches the node later
//     ...registration...                 // node created, deferred-only
//     lamp.SetShadowOverride(cone, mask); // the top entry is in force
//     lamp.ClearShadowOverride(mask);
//
// Node fields: specular exponent -> m_fFactor, shadow bias base ->
// m_fSmallThreshold, shadow bias boost ratio -> m_fShadowBias, spot shadow
// mode -> m_iSpotKind. Every registered node renders deferred only.
// Main thread only.

#include "Engine/Objects/oGoComponent.h"
#include "Kernel/Numbers/oColor.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Geometry/oInterval.h"
#include "Render/Scene/oLight.h"

class oCMetaClass;

// The stored minor of a class while reading, the current one while writing.
unsigned oLightStoredMinor(oISerializer& s, unsigned classId, unsigned current);
// Light classes only load: the editor creates none.
void oMarkObsoleteLightClass(oCMetaClass& meta, char const* label, oCTStr<char> const& icon);

// The shadow projection an override puts on a light.
struct oC3dLightBaseShadow
{
	bool m_bFlag = false; // carried with the entry, not given to the node
	oCVec3 m_v3Direction = oCVec3(0.f, 0.f, 1.f);
	oCVec3 m_v3Position = oCVec3(0.f, 0.f, 0.f);
	float m_fHalfAngle = 0.f; // radians
};

class oCGoCptLightBase : public oCGoComponent
{
	oREFLECTED_VIRTUAL_CLASS(oCGoCptLightBase, oCGoComponent, 22074866)
	oREFLECTED_ABSTRACT
public:
	oCGoCptLightBase() = default;
	~oCGoCptLightBase() override = default;

	// The component part, then the light's fields by stored minor (1.17
	// written). The shadow bias base is not part of the stored form.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	virtual bool GetShadowCastAvailable() const { return true; }
	// The kind places and sizes its embedded node and returns it.
	virtual oC3dLightBase* OnCreateLight() = 0;
	virtual void OnDestroyLight(oC3dLightBase& light) = 0;

	// Parameters: stored, and written to the node when there is one.
	void SetColor(oCColor const& color);
	void SetAmbientIntensity(float intensity);
	void SetDiffuseIntensity(float intensity);
	void SetSpecExponent(float exponent);
	void SetSpecIntensity(float intensity);
	void SetShadowMapFactor(unsigned factor);
	void SetShadowBiasBase(float bias);
	void SetShadowBiasBoostRatio(float ratio);
	void SetShadowFaceCull(oCTriBool cull);
	// The node casts when asked to and the render quality allows it.
	void SetCastsShadow(bool casts);
	void SetQualityLevelToEnableshadow(unsigned level);
	bool GetShadowEnabledByQualityLevel() const;
	void SetLightOutOfShadow(bool on) { m_o.m_bLightOutOfShadow = on; }
	// Whatever the value, an existing node renders deferred only.
	void SetIsDeferred(bool deferred);
	void SetForceRenderLayerName(oCTStr<char> const& name);

	oCColor const& GetColor() const { return m_o.m_cColor; }
	float GetAmbientIntensity() const { return m_o.m_fAmbientIntensity; }
	float GetDiffuseIntensity() const { return m_o.m_fDiffuseIntensity; }
	float GetSpecExponent() const { return m_o.m_fSpecExponent; }
	float GetSpecIntensity() const { return m_o.m_fSpecIntensity; }
	unsigned GetShadowMapFactor() const { return m_o.m_uShadowMapFactor; }
	float GetShadowBiasBase() const { return m_o.m_fShadowBiasBase; }
	float GetShadowBiasBoostRatio() const { return m_o.m_fShadowBiasBoostRatio; }
	oCTriBool GetShadowFaceCull() const { return m_o.m_oShadowFaceCull; }
	bool GetCastsShadow() const { return m_o.m_bCastsShadow; }
	unsigned GetQualityLevelToEnableShadow() const { return m_o.m_uQualityLevelToEnableShadow; }
	bool GetLightOutOfShadow() const { return m_o.m_bLightOutOfShadow; }
	bool GetIsDeferred() const { return m_o.m_bIsDeferred; }
	oCTString<char> const& GetForceRenderLayerName() const { return m_o.m_sForceRenderLayerName; }

	// Visibility and the node's life.
	void SetVisibleOnStart(bool visible);
	bool GetVisibleOnStart() const { return m_o.m_bVisibleOnStart; }
	// True shows (creating the node when needed); false hides an existing
	// node, which stays in the graph.
	void SetVisible(bool visible);
	void Show();
	void Hide();
	// False without a node.
	bool GetVisible() const;
	void CreateInSceneGraph(bool visible);
	void DestroyInSceneGraph();
	// The node while it is in the scene graph, else null.
	oC3dLightBase* GetLight() const { return m_pLight; }

	// Shadow overrides: the last entry is in force.
	void SetShadowOverride(oC3dLightBaseShadow const& shadow, oISerializable* owner);
	// The first entry of that owner, from the bottom; nothing when none.
	void ClearShadowOverride(oISerializable* owner);
	bool GetTopShadowOverride(oC3dLightBaseShadow& out) const;
	unsigned GetShadowOverrideCount() const { return m_aShadowOverrides.GetLength(); }

protected:
	// The owner's initial position, or the origin without an owner.
	oCVec3 _GetOwnerInitialPos() const;

private:
	struct oSShadowOvr
	{
		oC3dLightBaseShadow m_oShadow;
		oISerializable* m_pOwner = nullptr; // only to find the entry again
	};

	void _ApplyOverrideToLight();
	bool _ComputeNodeCastsShadow() const;

	// The stored fields, read whole into a copy before they are taken.
	struct oSParams
	{
		float m_fSpecExponent = 1.f;
		float m_fSpecIntensity = 1.f;
		float m_fAmbientIntensity = 0.f;
		float m_fDiffuseIntensity = 1.f;
		bool m_bVisibleOnStart = true;
		bool m_bCastsShadow = false;
		unsigned m_uQualityLevelToEnableShadow = 100;
		float m_fShadowBiasBase = 0.00001f;
		float m_fShadowBiasBoostRatio = 0.f;
		oCTriBool m_oShadowFaceCull;
		bool m_bLightOutOfShadow = true; // stored only
		unsigned m_uShadowMapFactor = 1;
		oCColor m_cColor = oCColor(1.f, 1.f, 1.f, 1.f);
		oCTString<char> m_sForceRenderLayerName;
		bool m_bIsDeferred = false; // stored only
	};
	oSParams m_o;
	oC3dLightBase* m_pLight = nullptr;
	oCTVector<oSShadowOvr> m_aShadowOverrides;
};

// A cone with a lit range along its axis: from distance - falloff to
// distance + falloff (metres); the falloff stays in [0, distance].
class oCGoCptSpotLight : public oCGoCptLightBase
{
	oREFLECTED_VIRTUAL_CLASS(oCGoCptSpotLight, oCGoCptLightBase, 22083622)
public:
	oCGoCptSpotLight();

	bool Serialize(oISerializer& s) override;
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	oC3dLightBase* OnCreateLight() override;
	void OnDestroyLight(oC3dLightBase& light) override;

	// At least the falloff.
	void SetDistance(float distance);
	// Clamped to [0, distance]; 0 for a value that is not a number.
	void SetDistanceFalloff(float falloff);
	void SetAngleMin(float angle) {} // no effect on the node
	void SetAngleMax(float angle);
	void SetShadowModes(bool mode1, bool mode2);
	void SetTranslation(oCVec3 const& translation);
	void SetOrientation(oCQuaternion const& orientation);

	float GetDistance() const { return m_fDistance; }
	float GetDistanceFalloff() const { return m_fDistanceFalloff; }
	float GetAngleMin() const { return m_fAngleMin; }
	float GetAngleMax() const { return m_fAngleMax; }
	oCVec3 const& GetTranslation() const { return m_v3Translation; }
	oCQuaternion const& GetOrientation() const { return m_qOrientation; }
	oC3dSpotLight& GrabNode() { return m_oNode; }
	oC3dSpotLight const& GetNode() const { return m_oNode; }

private:
	void _UpdateRange();
	void _UpdateShadowMode();

	float m_fDistance = 10.f;
	float m_fDistanceFalloff = 0.f;
	float m_fAngleMin = 0.19634955f; // saved only
	float m_fAngleMax = 0.39269909f; // cone half angle, radians
	bool m_bShadowMode1 = false;
	bool m_bShadowMode2 = false; // wins over mode 1
	oC3dSpotLight m_oNode;
	oCQuaternion m_qOrientation = oCQuaternion::Identity;
	oCVec3 m_v3Translation = oCVec3(0.f, 0.f, 0.f);
};

// A point light lit from radius - falloff to radius + falloff (metres, not
// clamped), placed at the translation plus an offset.
class oCGoCptOmniLight : public oCGoCptLightBase
{
	oREFLECTED_VIRTUAL_CLASS(oCGoCptOmniLight, oCGoCptLightBase, 4277193)
public:
	oCGoCptOmniLight() = default;

	bool Serialize(oISerializer& s) override;
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	oC3dLightBase* OnCreateLight() override;
	void OnDestroyLight(oC3dLightBase& light) override {}

	void SetRadius(float radius);
	void SetFalloff(float falloff);
	void SetTranslation(oCVec3 const& translation);
	// Then places the node at the owner's initial position plus the offset.
	void SetPosOffset(oCVec3 const& offset);
	float GetRadius() const { return m_fRadius; }
	float GetFalloff() const { return m_fFalloff; }
	oCVec3 const& GetTranslation() const { return m_v3Translation; }
	oCVec3 const& GetPosOffset() const { return m_v3PosOffset; }
	oC3dOmniLight const& GetNode() const { return m_oNode; }

private:
	void _UpdateRange();
	void _PlaceNode(oCVec3 const& position);

	oC3dOmniLight m_oNode;
	oCVec3 m_v3Translation = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3PosOffset = oCVec3(0.f, 0.f, 0.f);
	float m_fRadius = 5.f;
	float m_fFalloff = 0.f;
};

// A directional light with a square shadow box (metres).
class oCGoCptDirectionnalLight : public oCGoCptLightBase
{
	oREFLECTED_VIRTUAL_CLASS(oCGoCptDirectionnalLight, oCGoCptLightBase, 23906462)
public:
	oCGoCptDirectionnalLight();

	bool Serialize(oISerializer& s) override;
	oC3dLightBase* OnCreateLight() override;
	void OnDestroyLight(oC3dLightBase& light) override {}

	void SetShadowExtent(float extent);
	void SetShadowNear(float nearDistance);
	void SetShadowFar(float farDistance);
	void SetTranslation(oCVec3 const& translation);
	void SetOrientation(oCQuaternion const& orientation);
	float GetShadowExtent() const { return m_fShadowExtent; }
	float GetShadowNear() const { return m_fShadowNear; }
	float GetShadowFar() const { return m_fShadowFar; }
	oCVec3 const& GetTranslation() const { return m_v3Translation; }
	oCQuaternion const& GetOrientation() const { return m_qOrientation; }
	oC3dDirectionalLight const& GetNode() const { return m_oNode; }

private:
	oC3dDirectionalLight m_oNode;
	oCVec3 m_v3Translation = oCVec3(0.f, 0.f, 0.f);
	oCQuaternion m_qOrientation = oCQuaternion::Identity;
	float m_fShadowExtent = 100.f;
	float m_fShadowNear = 1.f;
	float m_fShadowFar = 250.f;
};

class oCGoCptAmbientLight : public oCGoCptLightBase
{
	oREFLECTED_VIRTUAL_CLASS(oCGoCptAmbientLight, oCGoCptLightBase, 279378088)
public:
	oCGoCptAmbientLight() = default;

	bool Serialize(oISerializer& s) override { return oCGoCptLightBase::Serialize(s); }
	oC3dLightBase* OnCreateLight() override { return &m_oNode; }
	void OnDestroyLight(oC3dLightBase& light) override {}
	oC3dAmbientLight const& GetNode() const { return m_oNode; }

private:
	oC3dAmbientLight m_oNode;
};
