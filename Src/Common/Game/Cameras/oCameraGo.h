#pragma once
// Level cameras and the scene's camera arbiter, in their least form.
//
//     oICameraInterfaceGo      what the arbiter knows of a camera: it fills
//                              an oCCamera and hears when it becomes or stops
//                              being the camera in use
//       oCCameraGameObject     the designer's camera; only its game-object
//                              part is stored yet, and it produces no view
//     oCCameraSceneContext     one per scene: at frame start the wanted
//                              camera is forgotten, cameras ask to be seen
//                              during the frame, at frame end a change of
//                              camera raises the camera-changed signal, the
//                              wanted camera writes the context's final
//                              camera and the root modifier's tree (shakes
//                              and other modifiers) applies over it; the
//                              final camera then becomes the game's camera
//     oCCameraStagingGoState   the saved state of a camera staging volume
//
//     oCCameraSceneContext* cams = oCCameraSceneContext::FindInScene(scene);
//     cams->GrabCameraChangedSignal().Add(this, &oCMyGo::OnCameraChange);
//     cams->SetActiveCamera(camera);  // during the frame; the last call wins
//     ...
//     cams->GrabCameraChangedSignal().Remove(this, &oCMyGo::OnCameraChange);
//
// Camera changes are cuts: nothing blends yet. Main thread only.

#include "Basis/oCameraModifier.h"
#include "Basis/oGameScene.h"
#include "Engine/Objects/oGameObject.h"
#include "Engine/Saves/oStateSave.h"
#include "Kernel/Runtime/oSignal.h"
#include "Threading/oScheduler.h"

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
};

class oCCameraGameObject : public oICameraInterfaceGo
{
	oREFLECTED_VIRTUAL_CLASS(oCCameraGameObject, oICameraInterfaceGo, 5710)
public:
	oCCameraGameObject() = default;

	// The game-object part only.
	bool Serialize(oISerializer& s) override;
	void OnGameUnregister() override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	// Keeps ComputeTargetPosition as the current look-at point; the camera
	// itself is left as it was (no lens, fog or placement is stored yet).
	void ApplyToCamera(oCCamera& camera) override { m_v3CurLookAt = ComputeTargetPosition(); }
	void SetCameraStageActive(bool active) override { m_bStageActive = active; }
	bool IsCameraStageActive() const { return m_bStageActive; }

	oCVec3 GetInitialPos() const override { return m_v3Pos; }
	void SetInitialPos(oCVec3 const& pos) override { m_v3Pos = m_v3CurPos = pos; }
	// A camera has no rotation of its own.
	void SetInitialRot(oCQuaternion const& rot) override {}
	// The current position: the initial one until a derived camera moves it.
	oCVec3 GetPos() const override { return m_v3CurPos; }
	void SetPos(oCVec3 const& pos) override { m_v3CurPos = pos; }
	void GameStart() override;

	// What the camera looks at: the point set by code (no target object is
	// stored yet), and the one the last ApplyToCamera kept.
	virtual oCVec3 ComputeTargetPosition() const { return m_v3TargetPos; }
	void SetTargetPosition(oCVec3 const& target) { m_v3TargetPos = target; }
	oCVec3 const& GetCurLookAt() const { return m_v3CurLookAt; }

protected:
	oCVec3 m_v3CurLookAt = oCVec3(0.f, 0.f, 0.f);

private:
	oCVec3 m_v3Pos = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3CurPos = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3TargetPos = oCVec3(0.f, 0.f, 0.f);
	bool m_bStageActive = false;
};

class oCCameraSceneContext : public oIGameSceneContext
{
	oREFLECTED_VIRTUAL_CLASS(oCCameraSceneContext, oIGameSceneContext, 56892339)
public:
	static constexpr int c_iClearPriority = 12000;
	static constexpr int c_iFinalPriority = -5000;

	oCCameraSceneContext();
	~oCCameraSceneContext() override;

	// The two frame steps join and leave the scene's scheduler.
	void AddToScene(oIGameScene& scene) override;
	void RemoveFromScene(oIGameScene& scene) override;
	// No camera in use; the first change after it is a cut too.
	void PreGameStart() override;

	// The wanted camera of this frame, then its OnSetActiveCb.
	void SetActiveCamera(oICameraInterfaceGo& camera);
	// Forgets the camera wherever it is held; every camera calls it when it
	// leaves the scene.
	void NofyCameraRemoved(oICameraInterfaceGo& camera);
	oICameraInterfaceGo* GetCurrentCamera() const { return m_pCurrentCamera; }
	oICameraInterfaceGo* GetWantedCamera() const { return m_pWantedCamera; }

	// Called with the new camera (maybe null) whenever the camera in use
	// changes; listeners add and remove their calls themselves.
	oCTCallSignal1<oICameraInterfaceGo*>& GrabCameraChangedSignal() { return m_oCameraChangedSignal; }

	// Modifiers are started under it (shakes, zooms, fixed positions); the
	// final step updates it over the final camera with weight 1.
	oCCameraModifier& GrabRootModifier() { return m_oRootModifier; }
	// The frame's camera: the wanted camera's view, the modifiers over it.
	// Without a wanted camera it keeps what it had, plus this frame's
	// modifiers.
	oCCamera const& GetFinalCamera() const { return m_oFinalCamera; }

	// Frame start: the wanted camera becomes the current one and is forgotten.
	void _ClearCurrentCamera(oSTime const& time);
	// Frame end: a wanted camera other than the current one is a change;
	// then the final camera is written, modified, and handed to the scene's
	// game as its camera.
	void _FinalCameraUpdate(oSTime const& time);

	// The scene's camera context, or null.
	static oCCameraSceneContext* FindInScene(oIGameScene const* scene);

	// A cut: the next camera change is immediate (nothing blends from the
	// camera before it).
	void RequestImmediateCut()
	{
		m_bImmediateCut = true;
		m_bBlending = false;
	}
	bool m_bImmediateCut = false;
	bool m_bBlending = false;
	// Where sectorization measures from (the first player's hero).
	oCVec3 m_v3SectorizationPoint = oCVec3(0.f, 0.f, 0.f);
	// Whether an arena camera may give its own far-sectorization distance.
	bool m_bAllowArenaFarSectorization = true;
	// A global far-sectorization distance, over any camera's.
	static inline bool s_bFarSectorizationActivators = false;
	static inline float s_fFarSectorizationActivatorsDistance = 0.f;

private:
	oICameraInterfaceGo* m_pCurrentCamera = nullptr; // the camera of the previous frame
	oICameraInterfaceGo* m_pWantedCamera = nullptr;  // asked for during this frame
	oCTCallSignal1<oICameraInterfaceGo*> m_oCameraChangedSignal;
	oCCameraModifier m_oRootModifier;
	oCCamera m_oFinalCamera;
	oCCallScheduleStep m_oClearStep;
	oCCallScheduleStep m_oFinalStep;
};

class oCCameraStagingGoState : public oIGoState
{
	oREFLECTED_VIRTUAL_CLASS(oCCameraStagingGoState, oIGoState, 5638)
public:
	oCCameraStagingGoState() = default;
	// The base part, then the detection flag.
	bool Serialize(oISerializer& s) override;

	bool m_bDetectionEnabled = true;
};
