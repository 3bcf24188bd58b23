#pragma once
// Camera blocks that add an effect over whatever camera is in use, each
// with one modifier hung directly under the camera context's root while
// entered (never under a camera root block):
//
// - oCCineBlocCamFov ("Camera Fov"): the vertical field of view along a
//   curve of normalised block time, at full weight;
// - oCCineBlocCamNoise ("Camera noise"): smooth Perlin noise movement and
//   roll, its intensity ramping up and down by a cosine over an ease time;
// - oCCineBlocCamShake ("Camera shake"): a randomised sine shake, full
//   until a decay start and falling linearly to 0 at the end, optionally
//   weakened with the distance from the cinematic to the context's shake
//   position (full within the inner radius, none beyond the outer).
//
//     shake.m_fDecayStart = 0.5f;     // full for half a second, then fades
//     shake.m_bAttenuate = true;      // 10 m full, 15 m half, 20 m none
//
// Without a scene or a camera context all three are inert. Main thread only.

#include "Basis/oCameraModifier.h"
#include "Cinematic/oCineBloc.h"
#include "Game/Cameras/oCameraShake.h"
#include "Math/Curves/oControlPointCurve.h"

class oCCameraSceneContext;

class oCCineBlocCamFov : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCCineBlocCamFov, oIDurationCineBloc, 293632184)
public:
	// Points (0, 70) and (1, 70): a constant 70°.
	oCCineBlocCamFov();
	oCCineBlocCamFov(oCCineBlocCamFov const&) = delete;

	// The duration block part, a float at minor 0 (dropped), the curve.
	bool Serialize(oISerializer& s) override;
	// 17 points of the curve over the span.
	void GetUiPoints(oCTVector<oCVec2>& points) const override;
	void LoadData() override;
	// Leaves the context's root when unloaded while entered.
	void UnloadData() override;
	void Entering(oSTime const& time) override;
	void Exiting(oSTime const& time) override;
	void Update(oSTime const& time) override;

	// The curve's field of view at block time t (degrees).
	float ComputeFov(float t) const;
	oCFovCameraModifier const& GetModifier() const { return m_oModifier; }

	oCControlPointCurve m_oFovCurve;

private:
	oCCameraSceneContext* m_pContext = nullptr; // not owned
	oCFovCameraModifier m_oModifier;
	bool m_bAttached = false;
};

class oCCineBlocCamNoise : public oICineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCCineBlocCamNoise, oICineBloc, 110888494)
public:
	oCCineBlocCamNoise() = default;
	oCCineBlocCamNoise(oCCineBlocCamNoise const&) = delete;

	// The block part, the duration, the four noise vectors, the ease time,
	// the maximum intensity.
	bool Serialize(oISerializer& s) override;
	bool CanSetDuration() const override { return true; }
	void SetDuration(float seconds) override { m_fDuration = seconds; }
	float GetDuration() const override { return m_fDuration; }
	void GetUiPoints(oCTVector<oCVec2>& points) const override;
	void LoadData() override;
	void UnloadData() override;
	void Entering(oSTime const& time) override;
	void Exiting(oSTime const& time) override;
	void Update(oSTime const& time) override;

	// A cosine ramp from 0 to the maximum over the first ease time and back
	// over the last; an ease time above half the span ramps up to t = E and
	// only then down.
	float GetIntensityAt(float t) const;
	// The editor's view of the modifier's four vectors.
	oCVec3 UiGetMoveAmount() const { return m_oCamModifier.m_v3PosAmplitude; }
	void UiSetMoveAmount(oCVec3 const& v) { m_oCamModifier.m_v3PosAmplitude = v; }
	oCVec3 UiGetMoveFrequency() const { return m_oCamModifier.m_v3PosFrequency; }
	void UiSetMoveFrequency(oCVec3 const& v) { m_oCamModifier.m_v3PosFrequency = v; }
	oCVec3 UiGetRollAmount() const { return m_oCamModifier.m_v3RotAmplitude; }
	void UiSetRollAmount(oCVec3 const& v) { m_oCamModifier.m_v3RotAmplitude = v; }
	oCVec3 UiGetRollFrequency() const { return m_oCamModifier.m_v3RotFrequency; }
	void UiSetRollFrequency(oCVec3 const& v) { m_oCamModifier.m_v3RotFrequency = v; }

	float m_fDuration = 5.f; // [Limit: >= 0] [Units: s]
	oCNoiseCameraModifier m_oCamModifier;
	float m_fEaseInOut = 0.f;    // [Limit: >= 0] [Units: s]
	float m_fMaxIntensity = 1.f; // [Limit: 0 to 1]

private:
	oCCameraSceneContext* m_pContext = nullptr; // not owned
	bool m_bAttached = false;
};

class oCCineBlocCamShake : public oICineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCCineBlocCamShake, oICineBloc, 277917759)
public:
	oCCineBlocCamShake() = default;
	oCCineBlocCamShake(oCCineBlocCamShake const&) = delete;

	// The block part, the shake, the duration, the decay start (minor 1),
	// the attenuation and its radii (minor 2).
	bool Serialize(oISerializer& s) override;
	bool CanSetDuration() const override { return true; }
	void SetDuration(float seconds) override { m_fDuration = seconds; }
	float GetDuration() const override { return m_fDuration; }
	void GetUiPoints(oCTVector<oCVec2>& points) const override;
	void LoadData() override;
	// Stops a shake still running.
	void UnloadData() override;
	// Restarts the shake: new draws, the time from now.
	void Entering(oSTime const& time) override;
	// The shake fades out over 0.1 s, then leaves the root.
	void Exiting(oSTime const& time) override;
	void Update(oSTime const& time) override;

	// The strength at block time t: the decay times the attenuation.
	float ComputeStrength(float t) const;
	oCCameraShake const& GetShake() const { return m_oShake; }

	oCCameraShake m_oShake;
	float m_fDuration = 1.f;   // [Limit: >= 0] [Units: s]
	float m_fDecayStart = 0.f; // [Units: s] block time from which it decays
	bool m_bAttenuate = false;
	bool m_bUseContextRadii = true;
	float m_fInnerRadius = 10.f; // [Units: m] full shake within
	float m_fOuterRadius = 20.f; // [Units: m] no shake beyond

private:
	oCCameraSceneContext* m_pContext = nullptr; // not owned
};
