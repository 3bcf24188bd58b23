#pragma once
// Activates one of three siblings, the one of the game difficulty (any
// value but Medium and Hard counts as Easy). With its default
// auto-deactivate it is a one-shot: the component of that moment stays on
// whatever the difficulty does later. With auto-deactivate off it follows
// difficulty changes (the old component off, the new one on) and switches
// its component off when deactivated. Main thread only.

#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"
#include "Tarn/App/oK7Common.h"

class oCK7GameScene;

// Stored (1.0) after the settings base: the Easy, Medium, Hard pickers.
class oCK7EntityCpntDifficultySelectorSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntDifficultySelectorSettings, oIEntityCpntSettings, 303742356)
public:
	oCK7EntityCpntDifficultySelectorSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	bool GetDefaultActivateOnStart() const override { return true; }
	bool GetDefaultAutoDeactivate() const override { return true; }

	oCEntityCpntPicker m_oEasyCpnt;
	oCEntityCpntPicker m_oMediumCpnt;
	oCEntityCpntPicker m_oHardCpnt;
};

class oCK7EntityCpntDifficultySelector : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntDifficultySelector, oIEntityCpnt, 303742357)
public:
	static constexpr uint32_t c_uNone = 3; // nothing selected

	oCK7EntityCpntDifficultySelector() = default;
	oCK7EntityCpntDifficultySelectorSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntDifficultySelectorSettings>(); }
	void Link() override;
	void Unlink() override;
	void OnDifficultyChange(oSK7GameDifficulty::EType difficulty);

	uint32_t m_eSelectedDifficulty = c_uNone;
	oIEntityCpnt* m_pEasyCpnt = nullptr;
	oIEntityCpnt* m_pMediumCpnt = nullptr;
	oIEntityCpnt* m_pHardCpnt = nullptr;

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	oIEntityCpnt* _CpntOf(uint32_t difficulty) const;
	void _Select();
	void _Deselect();
	oCK7GameScene* m_pSubscribed = nullptr;
};
