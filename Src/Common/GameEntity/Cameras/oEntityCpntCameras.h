#pragma once
// Entities with a camera role.
//
//     oCEntityCpntCamera          owns a camera object and copies its near,
//                                 far, field of view, aspect and projection
//                                 into it after every update (a base for
//                                 game cameras; it places nothing)
//     oCEntityCpntBasicCamera     sits the view on a 3D locator of the
//                                 entity, looking along its Z axis
//     oCEntityCpntTopDownCamera   looks at a point near the entity from a
//                                 fixed yaw, pitch and distance, and blends
//                                 the near and far distances in
//
// The two driving components start their modifiers under the root modifier
// of the scene's camera context, which blends them in and out with the
// other camera effects; a scene without that context keeps its view (the
// parameters are still computed). Their field of view is given over the
// game UI's root area and widened to the whole desktop's height. Main
// thread only; the modifiers apply at the frame's end, after the post-update
// at priority 92.

#include "Basis/oCamera.h"
#include "Basis/oCameraModifier.h"
#include "GameEntity/Spawning/oEntityLocators.h"
#include "GameEntity/oEntityCpnt.h"

class oIGame;

// 2 atan(tan(F/2) · desktop height / UI root height) in degrees; F itself
// when either height is not positive (a minimised or unsized window).
float oCorrectedFovDeg(float fovDeg, float uiRootHeight, float desktopHeight);
// The same with the heights of the game's windows.
float oCorrectedFovDeg(float fovDeg, oIGame const* game);

class oCEntityCpntCameraSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntCameraSettings, oIEntityCpntSettings, 286637503)
public:
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base, near, far, field of view, aspect, orthographic.
	bool Serialize(oISerializer& s) override;

	float m_fNear = 1.f;        // [Limit: > 0] [Units: m]
	float m_fFar = 100.f;       // [Limit: > near] [Units: m]
	float m_fFovDeg = 59.f;     // [Units: degrees] vertical
	float m_fAspectRatio = 0.f; // 0: the viewport's
	bool m_bOrthographic = false;
};

class oCEntityCpntCamera : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntCamera, oIEntityCpnt, 286637504)
public:
	static constexpr int c_iPostUpdatePriority = 92;

	oCEntityCpntCameraSettings const& Settings() const { return GetSettingsAs<oCEntityCpntCameraSettings>(); }
	void PostUpdate(oSTime const& time) override;
	oCCamera& GrabCamera() { return m_oCamera; }
	oCCamera const& GetCamera() const { return m_oCamera; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	oCCamera m_oCamera;
};

class oCEntityCpntBasicCameraSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntBasicCameraSettings, oIEntityCpntSettings, 291648866)
public:
	static constexpr unsigned c_uMinor = 1;

	oCEntityCpntBasicCameraSettings() { m_oLocator.SetOwner(*this); }
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base, blend time, field of view; minor 0 holds two plain locators
	// (dropped), minor 1 on the look distance and the 3D locator.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	float m_fBlendTime = 1.f;    // [Limit: >= 0] [Units: s] in and out
	float m_fFovDeg = 70.f;      // [Units: degrees] over the game UI's root area
	float m_fLookDistance = 1.f; // [Units: m] of the look-at point along the locator's Z
	oCEntity3dLocatorSettings m_oLocator;
};

class oCEntityCpntTopDownCameraSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntTopDownCameraSettings, oIEntityCpntSettings, 262170475)
public:
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base, distance, blend time, pitch, field of view, yaw, target
	// offset, near, far.
	bool Serialize(oISerializer& s) override;

	float m_fBlendTime = 1.f;    // [Limit: >= 0] [Units: s]
	float m_fPitch = 0.1f;       // [Units: rad] above the target
	float m_fDistance = 100.f;   // [Units: m] from the target
	float m_fFovDeg = 70.f;      // [Units: degrees] over the game UI's root area
	float m_fYaw = 0.785398f;    // [Units: rad] heading around +Y
	float m_fTargetOffset = 0.f; // [Units: m] along the heading
	float m_fNear = 1.f;         // [Units: m] blended in
	float m_fFar = 100.f;        // [Units: m] blended in
};

class oCEntityCpntBasicCamera : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntBasicCamera, oIEntityCpnt, 291648867)
public:
	static constexpr int c_iPostUpdatePriority = 92;

	oCEntityCpntBasicCameraSettings const& Settings() const { return GetSettingsAs<oCEntityCpntBasicCameraSettings>(); }
	void Link() override;
	void Unlink() override;
	void PostUpdate(oSTime const& time) override;
	oCPositionCameraModifier const& GetPositionModifier() const { return m_oPositionModifier; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _ApplyParameters();

	oCEntity3dLocator m_oLocator;
	oCPositionCameraModifier m_oPositionModifier;
};

class oCEntityCpntTopDownCamera : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntTopDownCamera, oIEntityCpnt, 262170473)
public:
	static constexpr int c_iPostUpdatePriority = 92;

	oCEntityCpntTopDownCameraSettings const& Settings() const { return GetSettingsAs<oCEntityCpntTopDownCameraSettings>(); }
	void PostUpdate(oSTime const& time) override;
	oCPositionCameraModifier const& GetPositionModifier() const { return m_oPositionModifier; }
	oCNearFarCameraModifier const& GetNearFarModifier() const { return m_oNearFarModifier; }
	// Where the camera sits and looks for an entity at p.
	static void ComputePlacement(oCEntityCpntTopDownCameraSettings const& s, oCVec3 const& p, oCVec3& position, oCVec3& target);

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _ApplyParameters();

	oCPositionCameraModifier m_oPositionModifier;
	oCNearFarCameraModifier m_oNearFarModifier;
};
