#pragma once
// oCK7AudioSettingsGo: a level's tuning of the adaptive audio, placed once.
// It says where the 3D listener sits (weight 1 on the heroes, 0 on the
// camera, raised by the height) and which global audio parameter carries
// the combo intensity, and computes every frame:
// - the combo intensity: the two combo counters the HUD last showed, times
//   the combo factor;
// - the enemy intensity: the attackers engaged on the heroes times the
//   attacker factor; it rises at once, and falls to a lower target only
//   when that target is at or below the fall threshold and has stayed so
//   longer than the fall delay (an engagement during the wait holds the
//   timer where it is);
// - the heroes' health ratio: hero 1's, or the lower of both heroes' in
//   two-player mode.
//
//     oCK7AudioSettingsGo const* audio = scene.GetAudioSettings();
//     if (audio) params.SetParam(audio->m_sParamName, audio->m_fCombatIntensity);
//
// The scene reads the listener placement and sends the combo intensity;
// the game-variables component publishes the three values. Registered it
// becomes the scene's (the last one registered wins); unregistered it
// leaves the scene's link alone unless it is its own. Values that are not
// numbers give 0. Main thread only.

#include "Engine/Objects/oImmaterialGo.h"
#include "Kernel/Strings/oString.h"

class oCK7GameScene;

class oCK7AudioSettingsGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCK7AudioSettingsGo, oIImmaterialGo, 292334801)
public:
	static constexpr unsigned c_uMinor = 1;
	static constexpr int c_iStepPriority = 11;

	oCK7AudioSettingsGo() = default;
	// The object's fields, the listener weight and height, the parameter's
	// name, the combo and attacker factors, the two flags, then (minor 1)
	// the fall threshold and delay.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	void GameStart() override;
	void GameStop() override;
	// The frame's three values.
	void GameUpdate(oSTime const& time) override;

	// Stored.
	float m_fListenerWeight = 1.f;
	float m_fListenerHeightOffset = 1.5f; // [Units: m] above the heroes
	oCTString<char> m_sParamName{"Combat_Intensity"};
	float m_fComboFactor = 0.25f;            // intensity per combo hit
	float m_fAttackerFactor = 0.5f;          // intensity per engaged enemy
	float m_fFallThreshold = 0.f;            // the enemy intensity falls only to a target at or below it
	float m_fFallDelay = 4.f;                // [Units: s] the lower target must last
	bool m_bFlag1 = false, m_bFlag2 = false; // stored, unused
	// Computed, not stored.
	float m_fCombatIntensity = 0.f;  // of the combos
	float m_fAttackerPressure = 0.f; // the enemy intensity
	float m_fHealthRatio = 1.f;      // of the heroes
	float m_fFallTimer = 0.f;        // [Units: s] spent with a lower target

	// The enemy intensity's step alone, for a target and a frame time.
	void UpdateEnemyIntensity(float target, float dt);

private:
	oCK7GameScene* _GetK7Scene() const;
	bool m_bStepped = false;
};
