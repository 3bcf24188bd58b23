#pragma once
// The fall-end detector: watches its entity's vertical speed and activates
// a sibling (a landing effect, sound or reaction) when a fall ends. Once
// the entity has been seen falling faster than the settings' speed, every
// frame in which it moves vertically slower than 0.2 m/s asks for that
// activation: the fall flag is never cleared, so after one fall each still
// frame repeats the request. The repeat costs two compares while the picked
// component stays active, and lets it fire again at the next still frame
// once something switched it off. Frames of no time are skipped (the speed
// would be a division by zero). PostUpdate 1000; main thread only.

#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"
#include "Math/Vectors/oVec.h"

// Stored (1.1) after the settings base: the fall speed, (minor 0 only: a
// bool, read and dropped), the picker.
class oCK7EntityCpntMovementAnalyzerSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntMovementAnalyzerSettings, oIEntityCpntSettings, 295351515)
public:
	static constexpr unsigned c_uMinor = 1;

	oCK7EntityCpntMovementAnalyzerSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 1000; }
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	float m_fMinFallSpeed = 1.f; // m/s downward beyond which the entity falls
	oCEntityCpntPicker m_oFallEndCpntPicker;
};

class oCK7EntityCpntMovementAnalyzer : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntMovementAnalyzer, oIEntityCpnt, 295351516)
public:
	static constexpr int c_iPostUpdatePriority = 1000;
	static constexpr float c_fStillSpeed = 0.2f; // m/s

	oCK7EntityCpntMovementAnalyzerSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntMovementAnalyzerSettings>(); }
	void Link() override;
	void Unlink() override;
	void PostUpdate(oSTime const& time) override;

	bool IsFallSeen() const { return m_bFallSeen; }
	oIEntityCpnt* GetFallEndCpnt() const { return m_pFallEndCpnt; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	bool m_bFallSeen = false;
	oCVec3 m_v3LastPosition = oCVec3(0.f, 0.f, 0.f);
	oIEntityCpnt* m_pFallEndCpnt = nullptr;
};
