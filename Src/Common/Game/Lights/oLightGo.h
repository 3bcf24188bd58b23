#pragma once
// Placed light objects. oCBaseLightGo is the base of the four kinds (spot,
// omni, directional, ambient), each embedding the light component of its
// kind; the base decides whether the light is lit:
//
//     lit = visible (the object's flag) and camera enabled
//
// (or, with a resolved light controller, whatever the controller says), and
// passes it to the component and the lens flare. Cameras and cinematic
// blocks switch the camera-enabled flag; a camera-independent light ignores
// them. oCLightGo is the older combined engine light: an omni, a spot and a
// directional component on one plain object.
//
//     oCSpotLightGo spot;          // made by the level from its file
//     spot.SetCameraEnabled(false); // unlit, the visible flag untouched
//     spot.SetShadowOverride(cone, mask);
//
// Main thread only.

#include "Engine/Objects/oGameObject.h"
#include "Engine/Objects/oImmaterialGo.h"
#include "Engine/Saves/oStateSave.h"
#include "Game/Lights/oGoCptLensFlareRuntime.h"
#include "Game/Lights/oGoCptLight.h"

class oCBaseLightGo;

// The run-time state a save keeps of a light.
class oCGoStateBaseLight : public oIGoState
{
	oREFLECTED_VIRTUAL_CLASS(oCGoStateBaseLight, oIGoState, 112034394)
public:
	oCGoStateBaseLight() = default;
	// The base part, the visible flag, then (from minor 1) camera enabled.
	bool Serialize(oISerializer& s) override;

	bool m_bVisible = false;
	bool m_bCameraEnabled = true;
};

// An object that drives lights: it replaces a light's visibility rule and
// hears its state loads, starts and stops. No concrete one exists yet.
class oCLightControllerGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCLightControllerGo, oIImmaterialGo, 142081560)
	oREFLECTED_ABSTRACT
public:
	oCLightControllerGo() = default;
	virtual void OnLightVisibilityUpdate(oCBaseLightGo& light) {}
	virtual void OnLightStateLoaded(oCBaseLightGo& light) {}
	virtual void OnLightGameStart(oCBaseLightGo& light) {}
	virtual void OnLightGameStop(oCBaseLightGo& light) {}
};

class oCBaseLightGo : public oCGameObject
{
	oREFLECTED_VIRTUAL_CLASS(oCBaseLightGo, oCGameObject, 27108610)
	oREFLECTED_ABSTRACT
public:
	explicit oCBaseLightGo(oCGoCptLightBase& light);
	~oCBaseLightGo() override = default;

	// The object part, then the placement and the light's own fields by
	// stored minor (1.6 written).
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	void GameStart() override;
	void GameStop() override;
	// An unchanged value does nothing.
	void SetVisible(bool visible) override;
	bool IsImRVisibleWhenHidden() const override { return true; }
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	// A cube of half size max(0.25, 0.02 x the distance to the camera) about
	// the initial position; the transform is set to the identity.
	void GetWorldOBox(oCOBox3& box) const override;
	void SetVisibleOnStart(bool visible) override;
	oIMetaType const* GetGoStateType() const override;
	void SaveGoState(oIGoState& state) const override;
	void LoadGoState(oIGoState const& state) override;
	oCVec3 GetInitialPos() const override { return m_v3InitialPos; }
	oCQuaternion GetInitialRot() const override { return m_qInitialRot; }

	// Ignored by a camera-independent light.
	void SetCameraEnabled(bool enabled);
	bool IsCameraEnabled() const { return m_bCameraEnabled; }
	void SetCameraIndependent(bool independent) { m_bCameraIndependent = independent; }
	bool IsCameraIndependent() const { return m_bCameraIndependent; }
	void UpdateLightVisibility();

	void SetShadowOverride(oC3dLightBaseShadow const& shadow, oISerializable* owner) { m_rLight.SetShadowOverride(shadow, owner); }
	void ClearShadowOverride(oISerializable* owner) { m_rLight.ClearShadowOverride(owner); }

	void ForceLensFlareWorldPosition(oCVec3 const& position);
	oCVec3 ComputeLensFlarePosition() const;
	void SetLensFlareOffset(oCVec3 const& offset, bool enabled)
	{
		m_v3LensFlareOffset = offset;
		m_bLensFlareOffsetEnabled = enabled;
	}

	oCGoCptLightBase& GrabLightComponent() { return m_rLight; }
	oCGoCptLightBase const& GetLightComponent() const { return m_rLight; }
	oCGoCptLensFlareRuntime const& GetLensFlare() const { return m_oLensFlare; }
	oCGoCptLensFlareRuntime& GrabLensFlare() { return m_oLensFlare; }
	oCTGoPtr<oCGameObject>& GrabLensFlarePosGo() { return m_pLensFlarePosGo; }
	oCTGoPtr<oCLightControllerGo>& GrabController() { return m_pController; }

	// Script methods.
	bool Sc_IsLightVisible() const { return Sc_IsVisible(); }
	void Sc_SetLightVisible(bool visible) { Sc_SetVisible(visible); }
	void Sc_ToggleLightVisibility() { Sc_ToggleVisibility(); }
	void Sc_HideLight() { Sc_Hide(); }
	void Sc_ShowLight() { Sc_Show(); }
	void Sc_SetDiffuseIntensity(float intensity) { m_rLight.SetDiffuseIntensity(intensity); }
	void Sc_SetAmbientIntensity(float intensity) { m_rLight.SetAmbientIntensity(intensity); }
	void Sc_SetSpecularIntensity(float intensity) { m_rLight.SetSpecIntensity(intensity); }
	void Sc_SetSpecularPower(float power) { m_rLight.SetSpecExponent(power); }

protected:
	void _ComputeLensFlareEmissionParam(oSLensFlareEmissionParam& param) const;
	// The concrete kind's component after the base's fields.
	bool _SerializeComponent(oISerializer& s) { return s.Serialize(static_cast<oISerializable&>(m_rLight), nullptr); }

	oCVec3 m_v3InitialPos = oCVec3(0.f, 0.f, 0.f);
	oCQuaternion m_qInitialRot = oCQuaternion::Identity;

private:
	oCGoCptLensFlareRuntime m_oLensFlare;
	oCVec3 m_v3LensFlareOffset = oCVec3(0.f, 0.f, 0.f);
	oCTGoPtr<oCGameObject> m_pLensFlarePosGo;
	bool m_bLensFlareOffsetEnabled = false;
	oCTGoPtr<oCLightControllerGo> m_pController;
	bool m_bCameraIndependent = false;
	bool m_bCameraEnabled = true;
	bool m_bLensFlarePosForced = false;
	oCVec3 m_v3ForcedLensFlarePos = oCVec3(0.f, 0.f, 0.f);
	oCGoCptLightBase& m_rLight;
};

class oCSpotLightGo : public oCBaseLightGo
{
	oREFLECTED_VIRTUAL_CLASS(oCSpotLightGo, oCBaseLightGo, 27108416)
public:
	oCSpotLightGo();
	bool Serialize(oISerializer& s) override { return oCBaseLightGo::Serialize(s) && _SerializeComponent(s); }
	void OnGameRegister() override;
	void SetInitialPos(oCVec3 const& pos) override;
	void SetInitialRot(oCQuaternion const& rot) override;
	oCVec3 GetPos() const override { return m_oSpot.GetTranslation(); }
	void SetPos(oCVec3 const& pos) override { m_oSpot.SetTranslation(pos); }
	oCQuaternion GetRot() const override { return m_oSpot.GetOrientation(); }
	void SetRot(oCQuaternion const& rot) override { m_oSpot.SetOrientation(rot); }

	void SetAngleMax(float radians) { m_oSpot.SetAngleMax(radians); }
	float GetAngleMax() const { return m_oSpot.GetAngleMax(); }
	void Sc_SetDistanceFalloff(float falloff) { m_oSpot.SetDistanceFalloff(falloff); }
	void Sc_SetDistance(float distance) { m_oSpot.SetDistance(distance); }
	void Sc_SetAngleMin(float degrees) { m_oSpot.SetAngleMin(degrees * 0.017453292f); }
	void Sc_SetAngleMax(float degrees) { m_oSpot.SetAngleMax(degrees * 0.017453292f); }
	oCGoCptSpotLight& GrabSpot() { return m_oSpot; }

private:
	oCGoCptSpotLight m_oSpot;
};

class oCOmniLightGo : public oCBaseLightGo
{
	oREFLECTED_VIRTUAL_CLASS(oCOmniLightGo, oCBaseLightGo, 27108298)
public:
	oCOmniLightGo();
	bool Serialize(oISerializer& s) override { return oCBaseLightGo::Serialize(s) && _SerializeComponent(s); }
	void OnGameRegister() override;
	void SetInitialPos(oCVec3 const& pos) override;
	void SetInitialRot(oCQuaternion const& rot) override { m_qInitialRot = rot; }
	oCVec3 GetPos() const override { return m_oOmni.GetTranslation(); }
	void SetPos(oCVec3 const& pos) override { m_oOmni.SetTranslation(pos); }
	// An omni light has no rotation.
	oCQuaternion GetRot() const override { return oCQuaternion::Identity; }
	void SetRot(oCQuaternion const& rot) override {}
	oCAxisFreedom GetRotFreedom() const override;
	oCGoCptOmniLight& GrabOmni() { return m_oOmni; }

private:
	oCGoCptOmniLight m_oOmni;
};

class oCDirectionnalLightGo : public oCBaseLightGo
{
	oREFLECTED_VIRTUAL_CLASS(oCDirectionnalLightGo, oCBaseLightGo, 27108432)
public:
	oCDirectionnalLightGo();
	bool Serialize(oISerializer& s) override { return oCBaseLightGo::Serialize(s) && _SerializeComponent(s); }
	void OnGameRegister() override;
	void SetInitialPos(oCVec3 const& pos) override;
	void SetInitialRot(oCQuaternion const& rot) override;
	oCVec3 GetPos() const override { return m_oDirectional.GetTranslation(); }
	void SetPos(oCVec3 const& pos) override { m_oDirectional.SetTranslation(pos); }
	oCQuaternion GetRot() const override { return m_oDirectional.GetOrientation(); }
	void SetRot(oCQuaternion const& rot) override { m_oDirectional.SetOrientation(rot); }
	oCGoCptDirectionnalLight& GrabDirectional() { return m_oDirectional; }

private:
	oCGoCptDirectionnalLight m_oDirectional;
};

class oCAmbientLightGo : public oCBaseLightGo
{
	oREFLECTED_VIRTUAL_CLASS(oCAmbientLightGo, oCBaseLightGo, 279377747)
public:
	oCAmbientLightGo();
	bool Serialize(oISerializer& s) override { return oCBaseLightGo::Serialize(s) && _SerializeComponent(s); }
	oCGoCptAmbientLight& GrabAmbient() { return m_oAmbient; }

private:
	oCGoCptAmbientLight m_oAmbient;
};

// The combined engine light: the object's visibility does not reach its
// components, each stays as its visible-on-start flag left it.
class oCLightGo : public oCGameObject
{
	oREFLECTED_VIRTUAL_CLASS(oCLightGo, oCGameObject, 5485820)
public:
	oCLightGo();
	// The object part, the position, the omni, then by stored minor: the
	// spot (1), the rotation (2), the directional (3).
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	// A 0.5 m cube about the initial position.
	void GetWorldOBox(oCOBox3& box) const override;
	oCVec3 GetInitialPos() const override { return m_v3InitialPos; }
	void SetInitialPos(oCVec3 const& pos) override;
	oCQuaternion GetInitialRot() const override { return m_qInitialRot; }
	void SetInitialRot(oCQuaternion const& rot) override;

	oCGoCptOmniLight& GrabOmni() { return m_oOmni; }
	oCGoCptSpotLight& GrabSpot() { return m_oSpot; }
	oCGoCptDirectionnalLight& GrabDirectional() { return m_oDirectional; }

private:
	oCVec3 m_v3InitialPos = oCVec3(0.f, 0.f, 0.f);
	oCGoCptOmniLight m_oOmni;
	oCGoCptSpotLight m_oSpot;
	oCGoCptDirectionnalLight m_oDirectional;
	oCQuaternion m_qInitialRot = oCQuaternion::Identity;
};
