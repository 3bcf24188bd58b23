#pragma once
// A spot-light shadow mask narrows the shadow of one light onto an oriented
// box of the level: while in force it pushes a shadow override onto the
// light, projected from the light towards the box's centre with the
// narrowest cone about that axis that holds the box's eight corners.
//
//     mask.Ui_SetLightPtr(lightPtr);   // the light it shapes
//     mask.Activate();                 // script, cinematic block, start
//     mask.Deactivate();
//
// A mask is in force while active, and also while its camera (when it names
// one) is the camera in use. Whenever the mask's entry is on the light it is
// withdrawn at stop, at unregistration and when the light goes, so the light
// never keeps an owner that left. An activation made before the light
// resolved is applied when it resolves. Main thread only.

#include "Cinematic/oCineBloc.h"
#include "Game/Cameras/oCameraGo.h"
#include "Game/Lights/oLightGo.h"
#include "Game/Objects/oMatrixGo.h"

class oCSpotLightShadowMaskGo : public oCMatrixGo
{
	oREFLECTED_VIRTUAL_CLASS(oCSpotLightShadowMaskGo, oCMatrixGo, 27108611)
public:
	// A hundredth of a radian under a right angle.
	static constexpr float c_fMaxHalfAngle = 1.5607964f;
	// Without a light: a quarter of pi.
	static constexpr float c_fDefaultHalfAngle = 0.7853982f;

	oCSpotLightShadowMaskGo();
	~oCSpotLightShadowMaskGo() override;

	// The matrix part, the light, active on start, the camera, the half extent.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	void GameStart() override;
	void GameStop() override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	// The mask box: -half extent to +half extent placed by the matrix.
	void GetWorldOBox(oCOBox3& box) const override;
	// Re-applies at once while the light is resolved.
	void SetInitialPos(oCVec3 const& pos) override;
	void GoPtrResolved(oSGoPtrResolvingChangeReason::EType reason, oIGoPtr const& ptr) override;
	void GoPtrUnresolving(oSGoPtrResolvingChangeReason::EType reason, oIGoPtr const& ptr) override;

	// No check of the previous state.
	void Activate();
	void Deactivate();
	// Only on a change of state.
	void Sc_Activate();
	void Sc_Deactivate();
	bool IsActive() const { return m_bActive; }
	bool IsApplied() const { return m_bApplied; }

	// Re-applies at once while the light is resolved.
	void Ui_SetHalfExtent(oCVec3 const& halfExtent);
	oCVec3 const& GetHalfExtent() const { return m_v3HalfExtent; }
	void Ui_SetLightPtr(oCTGoPtr<oCBaseLightGo> const& light);
	void Ui_SetCamPtr(oCTGoPtr<oCCameraGameObject> const& camera);
	void SetActiveOnStart(bool active) { m_bActiveOnStart = active; }
	bool GetActiveOnStart() const { return m_bActiveOnStart; }
	oCBaseLightGo* GetTargetLight() const { return m_pLight.Get(); }
	oCCameraGameObject* GetCamera() const { return m_pCamera.Get(); }

	// Applied when the current camera is the mask's own, withdrawn otherwise;
	// nothing unless both light and camera are resolved.
	void OnCameraChange(oICameraInterfaceGo* current);

	// Radians: the widest angle between the light-to-box axis and a corner,
	// at most c_fMaxHalfAngle (a corner level with, behind or at the light
	// gives the limit).
	float ComputeHalfAngle() const;

private:
	void _ApplySettingsToLight();
	void _UnApplySettingsToLight();
	// The light and the mask's centre coincide (within 0.1 m per axis).
	bool _IsAtLight(oCVec3 const& light) const;

	oCVec3 m_v3HalfExtent = oCVec3(1.f, 1.f, 1.f); // metres, local axes
	oCTGoPtr<oCBaseLightGo> m_pLight;
	oCTGoPtr<oCCameraGameObject> m_pCamera;
	bool m_bActiveOnStart = false;
	bool m_bActive = false;
	bool m_bApplied = false; // this mask's entry is on the light
	oCCameraSceneContext* m_pCameraContext = nullptr;
};

// Activates a mask on entering, deactivates it on exiting.
class oCSpotLightShadowMaskCineBloc : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCSpotLightShadowMaskCineBloc, oIDurationCineBloc, 133890105)
public:
	oCSpotLightShadowMaskCineBloc();

	// The duration block, then the mask reference.
	bool Serialize(oISerializer& s) override;
	// The name stored in the mask reference.
	void BuildShortName(oCTString<char>& out) const override;
	void LoadData() override;
	void UnloadData() override;
	void Entering(oSTime const& time) override;
	void Exiting(oSTime const& time) override;

	oCTGoPtr<oCSpotLightShadowMaskGo> m_pShadowMask;
};
