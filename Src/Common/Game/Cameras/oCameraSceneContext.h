#pragma once
// The scene's camera arbiter: one per scene, it decides once per frame which
// camera object drives the view and cuts or blends to it.
//
//     frame start (12000)  the wanted camera of the last frame becomes the
//                          current one and is forgotten
//     during the frame     cameras ask to be seen (SetActiveCamera, the last
//                          call wins); staging volumes register while their
//                          activator stands inside them
//     frame end (-5000)    the winning staging volume's camera, else the last
//                          camera asked for, is the wanted camera; a change
//                          raises the camera-changed signal and is a cut, or
//                          with a staging volume a blend of its duration;
//                          the view is written into the final camera (and
//                          the game's camera), then the root modifier's tree
//                          (shakes and other overrides) applies over it
//
//     oCCameraSceneContext* cams = oCCameraSceneContext::FindInScene(scene);
//     cams->GrabCameraChangedSignal().Add(this, &oCMyGo::OnCameraChange);
//     cams->SetActiveCamera(camera);  // during the frame
//     cams->RequestCameraCut();       // a teleport: no blend this frame and the next
//
// Blends: a live blend (from the camera in use, still evaluated) eases in
// and out along (1 − cos πt)/2; a blend re-targeted while one runs starts
// from the frozen view on the fast-start curve 1 − √(1 − sin(πt/2)), for a
// time shortened by how much of the way is left. Views handed to a blend are
// sampled (oICameraInterfaceGo::SampleView): a camera only sampled is not
// the camera in use. Main thread only.

#include "Basis/oCameraModifier.h"
#include "Basis/oGameScene.h"
#include "Kernel/Containers/oList.h"
#include "Kernel/Runtime/oSignal.h"
#include "Math/Vectors/oVec.h"
#include "Serialization/oSerializer.h"
#include "Threading/oScheduler.h"

class oICameraInterfaceGo;
class oCCameraStagingGO;
class oCCameraSceneContext;

// Two read-only properties for debug displays: the wanted camera's name and
// the active staging volume's.
class oCCameraSceneContextDebugObject : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCCameraSceneContextDebugObject, oISerializable, 134830117)
public:
	explicit oCCameraSceneContextDebugObject(oCCameraSceneContext* context = nullptr) : m_pContext(context) {}

	// "<no camera>" without a wanted camera.
	oCTString<char> Ui_GetCamera() const;
	// "<no staging>" without an active staging volume.
	oCTString<char> Ui_GetStaging() const;

private:
	oCCameraSceneContext* m_pContext;
};

class oCCameraSceneContext : public oIGameSceneContext
{
	oREFLECTED_VIRTUAL_CLASS(oCCameraSceneContext, oIGameSceneContext, 56892339)
public:
	static constexpr int c_iClearPriority = 12000;
	static constexpr int c_iFinalPriority = -5000;
	// A cut request covers the final updates of the frame it was made in and
	// of the next one.
	static constexpr unsigned c_uForceCutFrames = 3;

	oCCameraSceneContext();
	oCCameraSceneContext(oCCameraSceneContext const&) = delete;
	oCCameraSceneContext& operator=(oCCameraSceneContext const&) = delete;
	~oCCameraSceneContext() override;

	// The two frame steps join and leave the scene's scheduler; the debug
	// object lives while the context is in a scene.
	void AddToScene(oIGameScene& scene) override;
	void RemoveFromScene(oIGameScene& scene) override;
	// No camera, staging or blend; the first change after it is a cut.
	void PreGameStart() override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	// The wanted camera of this frame, then its OnSetActiveCb.
	void SetActiveCamera(oICameraInterfaceGo& camera);
	// A staging volume whose activator came in: it wins when none is active
	// or it overrides the active one; it joins the list as the newest.
	void SetStagingActive(oCCameraStagingGO& staging);
	// Unlinks the volume; when it was the active one the list re-elects from
	// newest to oldest (equal priorities keep the most recent in charge).
	void NofyStagingRemoved(oCCameraStagingGO& staging);
	// Forgets the camera wherever it is held; every camera calls it when it
	// leaves the scene.
	void NofyCameraRemoved(oICameraInterfaceGo& camera);
	// A teleport or respawn: the camera changes of this frame and the next
	// are cuts, and a running blend stops.
	void RequestCameraCut();

	oICameraInterfaceGo* GetCurrentCamera() const { return m_pCurrentCamera; }
	oICameraInterfaceGo* GetWantedCamera() const { return m_pWantedCamera; }
	oICameraInterfaceGo* GetBlendFromCamera() const { return m_pBlendFromCamera; }
	oCCameraStagingGO* GetActiveStaging() const { return m_pActiveStaging; }
	oCTNodeList<oCCameraStagingGO, 0> const& GetStagings() const { return m_lStagings; }
	bool IsBlending() const { return m_fTransitionDuration > 0.f; }
	bool IsCutRequested() const { return m_bForceCut; }
	float GetTransitionTime() const { return m_fTransitionTime; }
	float GetTransitionDuration() const { return m_fTransitionDuration; }
	oCCameraSceneContextDebugObject const* GetDebugObject() const { return m_pDebugObject; }

	// Called with the new camera (maybe null) whenever the camera in use
	// changes; listeners add and remove their calls themselves.
	oCTCallSignal1<oICameraInterfaceGo*>& GrabCameraChangedSignal() { return m_oCameraChangedSignal; }

	// Modifiers are started under it (shakes, zooms, fixed positions); the
	// final step updates it over the final camera with weight 1.
	oCCameraModifier& GrabRootModifier() { return m_oRootModifier; }
	// The frame's camera: the view, the modifiers over it. Without a wanted
	// camera it keeps what it had, plus this frame's modifiers.
	oCCamera const& GetFinalCamera() const { return m_oFinalCamera; }
	// The view of the last frame with a wanted camera, before the modifiers,
	// and its look-at point (blended with the looks of a staged blend).
	oCCamera const& GetLastOutput() const { return m_oLastOutput; }
	oCVec3 const& GetLookAt() const { return m_v3LookAt; }

	// Frame start: the wanted camera becomes the current one and is forgotten.
	void _ClearCurrentCamera(oSTime const& time);
	// Frame end: the change, the blend, the output and the modifiers.
	void _FinalCameraUpdate(oSTime const& time);
	// The blend time left when a new camera is asked for mid-blend: the
	// duration scaled by the larger of the angle and distance fractions of
	// the way from the frozen view to the new one.
	static float _ComputeTotalTransitionTimeWhenAlreadyInTransition(oCCamera const& oldCam, oCCamera const& frozen,
		oCCamera const& newCam, float duration);

	// The scene's camera context, or null.
	static oCCameraSceneContext* FindInScene(oIGameScene const* scene);

	// A point kept beside the look-at (the origin unless a camera sets it);
	// the directional lights' shadow tracking takes its height.
	oCVec3 m_v3StoredTarget = oCVec3(0.f, 0.f, 0.f);
	// Where sectorization measures from (the first player's hero).
	oCVec3 m_v3SectorizationPoint = oCVec3(0.f, 0.f, 0.f);
	// Whether an arena camera may give its own far-sectorization distance.
	bool m_bAllowArenaFarSectorization = true;
	// Where the cinematic camera blocks' shakes measure from, whether they
	// measure in the ground plane, and their default inner and outer radii.
	oCVec3 m_v3CamShakePosition = oCVec3(0.f, 0.f, 0.f);
	bool m_bCamShakeFlatDistance = false;
	float m_fCamShakeInnerRadius = 10.f; // [Units: m] full shake within
	float m_fCamShakeOuterRadius = 20.f; // [Units: m] no shake beyond
	void SetCamShakeDefaultRadiuses(float inner, float outer)
	{
		m_fCamShakeInnerRadius = inner;
		m_fCamShakeOuterRadius = outer;
	}

	// Switches for the whole program, set by the gameplay camera and the
	// cinematic camera blocks, read by the directional-light shadow tracking
	// and the heroes' sectorization.
	static inline oCVec2 s_v2NearFar = oCVec2(1.f, 100.f);
	static inline oCVec2 s_v2Extent = oCVec2(50.f, 50.f);
	static inline bool s_bForceExtentValues = false;
	static inline int s_iForceExtentValuesCounter = 0; // forcing is on while above 0 too
	static inline bool s_bForcePosOffset = false;
	static inline oCVec2 s_v2PosOffset = oCVec2(0.f, 0.f);
	static inline bool s_bFarSectorizationActivators = false;
	static inline float s_fFarSectorizationActivatorsDistance = 0.f;

private:
	void _ChooseTransition(float previousDuration);
	void _WriteOutput(oSTime const& time, oCCamera& output);

	oICameraInterfaceGo* m_pCurrentCamera = nullptr;   // drove the view in the previous frame
	oICameraInterfaceGo* m_pWantedCamera = nullptr;    // asked for during this frame
	oICameraInterfaceGo* m_pBlendFromCamera = nullptr; // a live blend's start; null from the snapshot
	oCCameraStagingGO* m_pActiveStaging = nullptr;
	oCCameraStagingGO* m_pPreviousStaging = nullptr; // active at the end of the previous frame
	oCTNodeList<oCCameraStagingGO, 0> m_lStagings;   // activated volumes, oldest first
	oCCameraModifier m_oRootModifier;
	oCTCallSignal1<oICameraInterfaceGo*> m_oCameraChangedSignal;
	float m_fTransitionTime = 0.f;     // seconds into the blend
	float m_fTransitionDuration = 0.f; // seconds; 0: no blend
	oCCamera m_oBlendFromSnapshot;
	oCCamera m_oLastOutput;
	oCCamera m_oFinalCamera;
	oCVec3 m_v3LookAt = oCVec3(0.f, 0.f, 0.f);
	bool m_bFirstUpdate = true;
	bool m_bForceCut = false;
	unsigned m_uForceCutFrames = 0;
	oCCameraSceneContextDebugObject* m_pDebugObject = nullptr;
	oCCallScheduleStep m_oClearStep;
	oCCallScheduleStep m_oFinalStep;
};
