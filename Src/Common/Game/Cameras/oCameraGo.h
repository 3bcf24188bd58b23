#pragma once
// Level cameras: objects that can produce a view.
//
//     oICameraInterfaceGo   what the scene's camera context knows of a
//                           camera: it fills an oCCamera and hears when it
//                           becomes or stops being the camera in use
//       oCBasicCameraGo     a minimal camera with its own position and
//                           rotation and no view (gameplay cameras build on it)
//       oCCameraGameObject  the designer's camera: a fixed place or one that
//                           follows a target with an offset, a look-at point
//                           on the target or a fixed point, smoothed through
//                           a screen dead zone, field of view, near and far,
//                           roll, fog, lights switched while it is in use
//
//     camera.m_oTarget.SetTargetName(oCTStrLiteral<char>("level:Hero"));
//     camera.m_bFollowTarget = true;
//     camera.m_v3FollowOffset = oCVec3(0, 3, -6);  // behind and above
//     camera.m_bStartActive = true;                // writes the game camera itself
//
// A started camera writes the game's camera directly each frame (priority
// 60) or, without m_bApplyDirectly, through a position modifier under the
// camera context's root. The camera context (oCameraSceneContext.h) decides
// which camera is in use. Main thread only.
//
// Stored form of the designer's camera (minor 19), after the game-object
// part: position, look-at point; 1 to 4 an animation track (read, dropped);
// 2 the target and its offset; 3 the field of view; 3 to 10 fog as four
// fields, from 11 the fog record; 4 start active (older data: true); 6 follow;
// 7 to 18 the old offset flag (TargetLocal or World); 8 look-at smoothing and
// a reserved float; 9 four lights on; 10 roll; 12 four lights off; 13 all
// lights off; 14 the screen dead zone; 15 four more lights on; 16 the follow
// offset; 17 near and far; 18 apply directly; 19 the offset mode.

#include "Basis/oCameraModifier.h"
#include "Basis/oCameraSettings.h"
#include "Engine/Objects/oGameObject.h"
#include "Engine/Pointers/oGoPtr.h"
#include "Game/Cameras/oCameraSceneContext.h"
#include "Math/Geometry/oInterval.h"
#include "Reflection/oMetaEnum.h"

class oCBaseLightGo;
struct oSTime;

class oICameraInterfaceGo : public oCGameObject
{
	oREFLECTED_VIRTUAL_CLASS(oICameraInterfaceGo, oCGameObject, 278954308)
	oREFLECTED_ABSTRACT
public:
	oICameraInterfaceGo() = default;

	// Fills the camera with this object's view.
	virtual void ApplyToCamera(oCCamera& camera) = 0;
	// True when the object becomes the camera in use, false when it stops.
	virtual void SetCameraStageActive(bool active) = 0;
	// Each time the object is asked for as the wanted camera.
	virtual void OnSetActiveCb() {}
	// The camera icon at the initial position and, when visible, a frustum
	// from pos along dir (fov in radians, no roll): highlighted, blue, or
	// near 0.2 and far 1 when neither selected nor hovered nor flagged.
	virtual void DebugDrawCamera(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oCVec3 const& pos,
		oCVec3 const& dir, float fov, float nearZ, float farZ, bool highlighted, bool full) const;
	// Data saved before this class existed gains it below oCGameObject.
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;

	// The view for a blend or a comparison: ApplyToCamera without counting
	// as the camera in use (IsSampling is true while it runs).
	void SampleView(oCCamera& camera);
	bool IsSampling() const { return m_bSampling; }
	// The main desktop's client size in pixels: the viewport the cameras'
	// frustums are computed for (1280 × 720 without a game or a size).
	static oCUInt2 ComputeViewportSize(oIGame const* game);

private:
	bool m_bSampling = false;
};

class oCBasicCameraGo : public oICameraInterfaceGo
{
	oREFLECTED_VIRTUAL_CLASS(oCBasicCameraGo, oICameraInterfaceGo, 279023367)
public:
	oCBasicCameraGo() = default;
	oCBasicCameraGo(oCBasicCameraGo const&) = delete;
	oCBasicCameraGo& operator=(oCBasicCameraGo const&) = delete;

	// The game-object part, the initial position and rotation.
	bool Serialize(oISerializer& s) override;
	oCVec3 GetInitialPos() const override { return m_v3InitialPos; }
	void SetInitialPos(oCVec3 const& pos) override { m_v3InitialPos = pos; }
	oCQuaternion GetInitialRot() const override { return m_qInitialRot; }
	void SetInitialRot(oCQuaternion const& rot) override { m_qInitialRot = rot; }
	oCVec3 GetPos() const override { return m_v3Pos; }
	void SetPos(oCVec3 const& pos) override { m_v3Pos = pos; }
	oCQuaternion GetRot() const override { return m_qRot; }
	void SetRot(oCQuaternion const& rot) override { m_qRot = rot; }
	void ApplyToCamera(oCCamera&) override {}
	void SetCameraStageActive(bool) override {}
	// Each copies the initial placement into the current one; leaving the
	// scene also tells the camera context.
	void OnGameRegister() override;
	void GameStart() override;
	void GameStop() override;
	void OnGameUnregister() override;

protected:
	oCVec3 m_v3InitialPos = oCVec3(1.f, 1.f, 1.f);
	oCQuaternion m_qInitialRot = oCQuaternion::Identity;
	oCVec3 m_v3Pos = oCVec3(1.f, 1.f, 1.f);
	oCQuaternion m_qRot = oCQuaternion::Identity;
};

struct oECameraGoOffsetMode
{
	enum EType
	{
		World,       // the offset as is
		TargetLocal, // turned by the target's rotation
		CameraLocal, // turned by the camera's view (only after the look-at)
	};
};
oDECLARE_ENUM(oECameraGoOffsetMode::EType, 223989689)

class oCCameraGameObject : public oICameraInterfaceGo
{
	oREFLECTED_VIRTUAL_CLASS(oCCameraGameObject, oICameraInterfaceGo, 5710)
public:
	static constexpr unsigned c_uMinor = 19;
	static constexpr int c_iStepPriority = 60;
	static constexpr unsigned c_uLightOnCount = 8;
	static constexpr unsigned c_uLightOffCount = 4;
	static constexpr int c_iDebugDrawFlagId = 302440771;
	static constexpr unsigned c_uIsActiveMethodId = 47314138;

	oCCameraGameObject();
	oCCameraGameObject(oCCameraGameObject const&) = delete;
	oCCameraGameObject& operator=(oCCameraGameObject const&) = delete;
	~oCCameraGameObject() override;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	void GameStart() override;
	void GameStop() override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	// Lens, placement, look-at and fog into the camera. The look-at
	// smoothing advances once per scene frame, whatever the number of calls.
	void ApplyToCamera(oCCamera& camera) override;
	// On a change, OnCameraStageActiveChange with the new value.
	void SetCameraStageActive(bool active) override;
	bool IsCameraStageActive() const { return m_bStageActive; }
	// On true: the smoothed look-at restarts at the target, the lights switch.
	virtual void OnCameraStageActiveChange(bool active);

	// The initial and current position are one stored field; a following
	// camera moves its current position only.
	oCVec3 GetInitialPos() const override { return m_v3Pos; }
	void SetInitialPos(oCVec3 const& pos) override { m_v3Pos = m_v3CurPos = pos; }
	// A camera has no rotation of its own.
	void SetInitialRot(oCQuaternion const&) override {}
	oCVec3 GetPos() const override { return m_v3CurPos; }
	void SetPos(oCVec3 const& pos) override { m_v3CurPos = pos; }

	// The target object's position with the offset (World, TargetLocal), or
	// the fixed look-at point without a resolved target.
	virtual oCVec3 ComputeTargetPosition() const;
	// The CameraLocal offset turned by the view from the camera to lookAt;
	// zero in the other modes.
	oCVec3 ComputePostOffset(oCVec3 const& lookAt) const;
	void SetTargetPosition(oCVec3 const& target) { m_v3TargetPos = target; }
	oCVec3 const& GetTargetPosition() const { return m_v3TargetPos; }
	oCGameObject* GetTargetGo() const { return m_oTarget.Get(); }
	// The look-at point the last ApplyToCamera used.
	oCVec3 const& GetCurLookAt() const { return m_v3SmoothedLookAt; }
	void _ForceCameraLookAtCut();
	// The camera produced a view in the current frame.
	bool Sc_GetCameraIsActive() const;
	bool IsActivated() const { return m_bActivated; }
	oCPositionCameraModifier const& GetPositionModifier() const { return m_oPositionModifier; }

	void _Activate();
	void _Deactivate();
	// Per-class step: the view into the game's camera, or into the position
	// modifier without m_bApplyDirectly.
	void _ApplyToGameCamera(oSTime const& time);
	void _ApplyLightSettings();

	oCVec3 m_v3TargetPos = oCVec3(0.f, 0.f, 0.f);
	oCTGoPtr<oCGameObject> m_oTarget{*this, oSGoPtrContext::Default};
	oCVec3 m_v3TargetOffset = oCVec3(0.f, 0.f, 0.f);
	float m_fFov = 70.f; // degrees, vertical
	oCFogSettings m_oFog;
	bool m_bStartActive = false;
	bool m_bFollowTarget = false;
	float m_fLookAtSmoothing = 0.f; // per second; 0: no smoothing
	float m_fReserved = 0.f;
	oCTGoPtr<oCBaseLightGo> m_aLightOn[c_uLightOnCount]{{*this, oSGoPtrContext::Default}, {*this, oSGoPtrContext::Default}, {*this, oSGoPtrContext::Default}, {*this, oSGoPtrContext::Default}, {*this, oSGoPtrContext::Default}, {*this, oSGoPtrContext::Default}, {*this, oSGoPtrContext::Default}, {*this, oSGoPtrContext::Default}};
	oCTGoPtr<oCBaseLightGo> m_aLightOff[c_uLightOffCount]{{*this, oSGoPtrContext::Default}, {*this, oSGoPtrContext::Default}, {*this, oSGoPtrContext::Default}, {*this, oSGoPtrContext::Default}};
	float m_fRoll = 0.f; // radians about the view direction
	bool m_bDisableAllLights = false;
	oCVec2 m_v2ScreenDeadZone = oCVec2(0.2f, 0.2f); // normalised screen half-extents
	oCVec3 m_v3FollowOffset = oCVec3(1.f, 1.f, 1.f);
	oCFloatInterval m_oNearFar = oCFloatInterval(0.1f, 5000.f);
	bool m_bApplyDirectly = true;
	oECameraGoOffsetMode::EType m_eOffsetMode = oECameraGoOffsetMode::World;

private:
	void _ResolveReferences(oSGoPtrResolvingChangeReason::EType reason);
	void _UnresolveReferences();
	oCVec3 _ComputeLookAt(oCVec3 const& target, oCCamera const& camera);

	oCVec3 m_v3Pos = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3CurPos = oCVec3(0.f, 0.f, 0.f);
	oCCameraSceneContext* m_pContext = nullptr;
	bool m_bStageActive = false;
	bool m_bActivated = false;
	float m_fLastApplyTime = -1.f;     // scene time of the last view in use
	float m_fLastSmoothingTime = -1.f; // scene time the smoothing last advanced
	oCVec3 m_v3SmoothedLookAt = oCVec3(0.f, 0.f, 0.f);
	oCPositionCameraModifier m_oPositionModifier;
};
