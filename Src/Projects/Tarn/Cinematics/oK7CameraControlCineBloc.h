#pragma once
// oCK7CameraControlCineBloc ("K7 Camera Control"): the game's light-touch
// camera block. It leaves the gameplay camera in charge and, for its span,
// pulls it towards what it looks at (a zoom) and slides it, without
// turning, to look at an object plus an offset; both by one weight that
// rises linearly over the fade-in and falls over the fade-out.
//
//     control.m_fZoom = 0.8f;                         // 80 % of the distance at full weight
//     control.m_oTargetGo.SetTargetName(...);         // look at the gate
//     control.m_v3TargetOffset = oCVec3(0, 1.5f, 0);
//
// Its modifiers hang directly under the camera context's root, zoom first;
// without a camera context it does nothing, without a resolved target it
// only zooms. Main thread only.

#include "Basis/oCameraModifier.h"
#include "Cinematic/oCineBloc.h"

class oCCameraSceneContext;

class oCK7CameraControlCineBloc : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCK7CameraControlCineBloc, oIDurationCineBloc, 291479707)
public:
	static constexpr unsigned c_uMinor = 3;

	oCK7CameraControlCineBloc();
	oCK7CameraControlCineBloc(oCK7CameraControlCineBloc const&) = delete;

	// The duration block part, the fade-out, the zoom, the target (minor 1),
	// its offset (2), the fade-in (3).
	bool Serialize(oISerializer& s) override;
	void GetUiPoints(oCTVector<oCVec2>& points) const override { GetFadeInOutPoints(points, m_fFadeIn, m_fFadeOut); }
	void LoadData() override;
	void OnPostGameRegister() override;
	void UnloadData() override;
	void Entering(oSTime const& time) override;
	void Exiting(oSTime const& time) override;
	void Update(oSTime const& time) override;

	// The weight at block time t: linear fades, neither eased nor clamped.
	float ComputeWeight(float t) const;
	oCZoomCameraModifier const& GetZoomModifier() const { return m_oZoom; }
	oCPanToLookAtCameraModifier const& GetPanModifier() const { return m_oPan; }

	float m_fFadeOut = 0.5f; // [Limit: >= 0] [Units: s]
	float m_fZoom = 0.8f;    // [Limit: > 0] share of the eye-to-look-at distance kept at full weight
	oCTGoPtr<oCGameObject> m_oTargetGo;
	oCVec3 m_v3TargetOffset = oCVec3(0.f, 0.f, 0.f); // [Units: m]
	float m_fFadeIn = 0.5f;                          // [Limit: >= 0] [Units: s]

private:
	oCCameraSceneContext* m_pContext = nullptr; // not owned
	oCPanToLookAtCameraModifier m_oPan;
	oCZoomCameraModifier m_oZoom;
	bool m_bAttached = false;
};
