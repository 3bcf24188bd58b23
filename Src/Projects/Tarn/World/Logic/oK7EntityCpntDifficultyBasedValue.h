#pragma once
// One of three values, the one of the game difficulty (Easy, Medium, Hard),
// published for value pickers (a health, a timer, a count) on 265472356
// plus the type of the current difficulty's value: the three may differ in
// type, and a consumer bound to one type's id hears only the difficulties
// that use it. Sent at Link (consumers linked earlier get it first), at
// activation and at each difficulty change while active.
//
// A difficulty outside Easy..Hard (a bad save) answers no id and sends
// nothing; it is reported (once). Main thread only.

#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityValueUnion.h"
#include "Tarn/App/oK7Common.h"

class oCK7GameScene;

// Stored (1.0) after the settings base: the Easy, Medium and Hard values.
class oCK7EntityCpntDifficultyBasedValueSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntDifficultyBasedValueSettings, oIEntityCpntSettings, 296663671)
public:
	oCK7EntityCpntDifficultyBasedValueSettings() { SetActivateOnStart(true); }
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	bool GetDefaultActivateOnStart() const override { return true; }
	// The value of the difficulty, null outside Easy..Hard.
	oCEntityValueUnion const* GetDifficultyValue(int difficulty) const;

	oCEntityValueUnion m_aoDifficultyValues[3]; // by difficulty
};

class oCK7EntityCpntDifficultyBasedValue : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntDifficultyBasedValue, oIEntityCpnt, 296663672)
public:
	static constexpr int c_iFirstValueSignalId = 265472356; // + the value's type

	oCK7EntityCpntDifficultyBasedValue() = default;
	oCK7EntityCpntDifficultyBasedValueSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntDifficultyBasedValueSettings>(); }
	void Link() override;
	oTEntityValueSignal* GrabValueSignal(int id) override;
	void OnDifficultyChange(oSK7GameDifficulty::EType difficulty);
	// The current difficulty's value, null without a scene or outside Easy..Hard.
	oCEntityValueUnion const* GetCurrentDifficultyValue() const;
	// -1 when there is no current value.
	int GetValueType() const;
	// Sent (not stored) when of the current value's type.
	void SetValue(oCEntityValueUnion const& value);

	oTEntityValueSignal m_oValueSignal;

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _Fire();
	oCK7GameScene* m_pSubscribed = nullptr;
	mutable int m_iReportedDifficulty = -1; // reported once
};
