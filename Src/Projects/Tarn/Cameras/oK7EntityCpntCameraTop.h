#pragma once
// oCK7EntityCpntCameraTop ("Tarn camera top"): an orthographic camera that
// looks straight down over the point the game is viewed from. While active
// it is the camera of the game pipeline's top-view layer, which draws the
// scene from above into its fixed-size target (the grass reads it); each
// post update it follows the view camera (the free camera while the game
// views through it, else the game camera) in whole texels of that target,
// so that the picture does not shimmer as the view moves:
//
//     texel t = m_fTopViewSize / target width
//     x' = floor(x / t) t,  z' = floor(z / t) t
//     camera at (x', m_fTopViewSize / 2, z') looking at (x', 0, z'), up −Z
//
// A target of no width, or a size that is not a positive number, leaves
// the camera where it was (the level check reports the size). Main thread
// only.
//
// Stored form of the settings (minor 0): the camera settings' fields, then
// the size. Their defaults: near 1, far 50, aspect 1, orthographic.

#include "GameEntity/Cameras/oEntityCpntCameras.h"
#include "Math/Vectors/oVec.h"

class oCK7EntityCpntCameraTopSettings : public oCEntityCpntCameraSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntCameraTopSettings, oCEntityCpntCameraSettings, 286637520)
public:
	oCK7EntityCpntCameraTopSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	// A size that is not a positive number: an error, the camera stays put.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override;

	float m_fTopViewSize = 64.f; // [Limit: > 0] [Units: m] side of the square seen from above
};

class oCK7EntityCpntCameraTop : public oCEntityCpntCamera
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntCameraTop, oCEntityCpntCamera, 286637521)
public:
	oCK7EntityCpntCameraTopSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntCameraTopSettings>(); }
	// The camera takes the settings' projection and one placement at the
	// origin with size 100.
	void SetSettings(oIEntityCpntSettings const& settings) override;
	// The base's, then the snapped placement.
	void PostUpdate(oSTime const& time) override;

	// The point (x, z) snapped down to the texel grid of a target width
	// pixels wide seen over size metres; false (out untouched) for a width
	// of 0 or a size that is not a positive number.
	static bool SnapToTexels(oCVec2 const& xz, float size, unsigned width, oCVec2& out);
	// Above (x, z) at half the size, looking down with −Z up, the square of
	// that size seen.
	void _Update(oCVec2 const& xz, float size);

protected:
	// The base's, then the top-view layer takes the camera.
	void InternActivate() override;
	// The layer loses it, then the base's.
	void InternDeactivate() override;
};
