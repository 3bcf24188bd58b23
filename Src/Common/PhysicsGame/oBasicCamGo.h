#pragma once
// Two small camera objects that keep the view out of walls with rays into
// the scene's physics world.
//
// oCBasicCamGo follows a target object: camera and look-at point sit at
// offsets in the target's frame (x along its right, y straight up, z along
// its forward), a pad stick swings both around it (free look, or a manual
// orientation that stays until the target moves or turns), the camera is
// held 1 m above the ground below it and swung up while the target is
// hidden from it, and the result reaches the scene's camera through a
// position modifier under the camera context's root, whose weight fades in
// while the object is visible and drops to 0 when it is hidden:
//
//     cam.m_v3CamPosOffset = oCVec3(0, 2, -5);   // 2 m up, 5 m behind
//     cam.m_v3CamTgtOffset = oCVec3(0, 1, 0);    // looks 1 m above the target
//     cam.m_pTarget.SetTargetName(oCTStrLiteral<char>("level:Hero"));
//
// oCSphericalCameraGo keeps a level camera's look-at point and puts the
// camera on a sphere around it, turned by the right stick, Z Q S D and
// right-button mouse drags, pulled in along the radius in eight steps while
// static geometry blocks the view.
//
// Stored forms: the basic camera (minor 6) after the placed-object part:
// position offset, look-at offset, position smoothing, look-at smoothing,
// free-look smoothing, look-at and position amplitudes, the target; from 1
// the field of view; 2 the left-stick switch; 3 the manual-orientation
// switch; 4 its fade time, the collision switch and the target radius; 5
// the fade speed; 6 the listener switch. The spherical camera (minor 3)
// after the level camera's: normal radius; from 1 the minimum radius; 2 the
// two speeds; 3 the latitude margin. Values that are not finite are
// refused. Main thread only.

#include "Engine/Pointers/oGoPtr.h"
#include "Game/Cameras/oCameraGo.h"
#include "Game/Objects/oPosRotGo.h"
#include "Math/Vectors/oQuaternion.h"

struct oSTime;

class oCBasicCamGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCBasicCamGo, oCPosRotGo, 41701168)
public:
	static constexpr unsigned c_uMinor = 6;
	static constexpr int c_iStepPriority = 40;

	oCBasicCamGo() = default;
	oCBasicCamGo(oCBasicCamGo const&) = delete;
	oCBasicCamGo& operator=(oCBasicCamGo const&) = delete;
	~oCBasicCamGo() override;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	void GameStart() override;
	void GameStop() override;
	// Hiding while the game runs cuts the view at once; showing fades in.
	void SetVisible(bool visible) override;
	oCVec3 GetPos() const override { return m_v3CurPos; }
	oCQuaternion GetRot() const override { return m_qCurRot; }

	void _GameUpdate(oSTime const& time);

	oCPositionCameraModifier const& GetModifier() const { return m_oModifier; }
	float GetPitchOffset() const { return m_fPitchOffset; }
	oCVec2 const& GetFreeLookOffset() const { return m_v2FreeLook; }
	bool IsManualOrientationActive() const { return m_bManualOrientation; }

	oCTGoPtr<oCGameObject> m_pTarget{*this, oSGoPtrContext::Default};
	float m_fTargetRadius = 1.5f;
	oCVec3 m_v3CamPosOffset = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3CamTgtOffset = oCVec3(0.f, 0.f, 0.f);
	float m_fCamPosSmooth = 0.f;
	float m_fCamTgtSmooth = 0.f;
	float m_fSmoothIntensity = 0.f; // weight per second; 0: at once
	float m_fCamHeightFov = 70.f;   // degrees
	float m_fFreeLookSmooth = 0.f;
	oCVec2 m_v2FreeLookTgtAmplitude = oCVec2(0.f, 0.f); // radians per unit of offset
	oCVec2 m_v2FreeLookPosAmplitude = oCVec2(0.f, 0.f);
	bool m_bEnableManualOrientation = false;
	float m_fManualOrientationFadeOutTime = 1.5f; // seconds
	bool m_bMoveWithLeftPad = false;
	bool m_bAssignAudioListener = true;
	bool m_bUsePhysicCollision = true;

private:
	oCVec3 m_v3CurPos = oCVec3(0.f, 0.f, 0.f);
	oCQuaternion m_qCurRot = oCQuaternion::Identity;
	oCVec2 m_v2FreeLook = oCVec2(0.f, 0.f);
	bool m_bManualOrientation = false;
	bool m_bModifierStarted = false;
	oCVec3 m_v3SavedTargetPos = oCVec3(0.f, 0.f, 0.f);
	oCQuaternion m_qSavedTargetRot = oCQuaternion::Identity;
	float m_fFadeTimer = 0.f;
	float m_fWeight = 0.f;
	float m_fPitchOffset = 0.f;
	oCPositionCameraModifier m_oModifier;
};

class oCSphericalCameraGo : public oCCameraGameObject
{
	oREFLECTED_VIRTUAL_CLASS(oCSphericalCameraGo, oCCameraGameObject, 51702177)
public:
	static constexpr unsigned c_uMinor = 3;
	// The pull-in tries the normal radius, then eight steps down to the minimum.
	static constexpr unsigned c_uPullInSteps = 8;

	oCSphericalCameraGo() = default;

	bool Serialize(oISerializer& s) override;
	void GameStart() override;
	void ApplyToCamera(oCCamera& camera) override;

	oCSpherical const& GetSpherical() const { return m_oSpherical; }

	float m_fSphericalRadiusNormal = 5.f;
	float m_fSphericalRadiusMin = 1.f;
	float m_fSphericalSpeedX = -3.1415927f; // radians per unit of input
	float m_fSphericalSpeedY = 1.5707964f;
	float m_fLatitudeMinMax = 0.19634955f; // kept from straight up and down

private:
	oCSpherical m_oSpherical;
};
