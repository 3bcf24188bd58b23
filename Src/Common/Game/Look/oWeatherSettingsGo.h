#pragma once
// oCWeatherSettingsGo: the wind of a level as its designer set it. Every
// frame, on the scene's "WeatherSettings" step (priority -11000, between
// the animated objects and the scene-graph update), it publishes the wind
// in run-time units into the scene's weather context, which the grass and
// the wind particles read:
//
//     direction                as set (readers normalise it)
//     force                    percent / 100
//     angular frequency        cycles a second × 2π
//     active                   the wind flag (the values are published either way)
//
// With several objects in a scene the last write of the frame stands. The
// context is cleared (all zero, inactive) when the last weather object of
// the scene unregisters; one that leaves while others remain leaves the
// wind to them. A scene without a weather context is left alone.
// Main thread only.

#include "Basis/oWeatherSceneContext.h"
#include "Engine/Objects/oImmaterialGo.h"

class oCWeatherSettingsGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCWeatherSettingsGo, oIImmaterialGo, 285518895)
public:
	static constexpr unsigned c_uMinor = 1;
	static constexpr int c_iStepPriority = -11000;
	static constexpr unsigned c_uStepId = 285518895;

	oCWeatherSettingsGo() = default;

	// From minor 1 the game-object part; then flag, direction, force (percent)
	// and frequency (cycles a second).
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	// Publishes the wind (called by the step).
	void GameUpdate(oSTime const& time) override;

	oCWeatherSceneContext::oSEnvironmentDatas const& GetPublished() const { return m_oPublished; }

	bool m_bWind = false;
	oCVec3 m_v3WindDirection = oCVec3(0.f, 0.f, 0.f);
	float m_fWindForce = 1.f;     // percent
	float m_fWindFrequency = 1.f; // cycles a second

private:
	oCWeatherSceneContext::oSEnvironmentDatas m_oPublished{oCVec3(0.f, 0.f, 0.f), 1.f, 1.f, false};
};
