#pragma once
// oCK7EntityCpntCampValueIncrement: a one-shot that adds points to one
// scoring category of the scene's current camp each time it is activated
// (to Gorvald's count with the second-count value set). Outside a camp, or
// while the heroes are not inside it, nothing changes.
//
//     3 activations, 5 points, "Raider_Kill"  ->  +15 on its first count
//
// Stored (1.1): the settings base, the category, the points (int value,
// 1), from 1.1 the second count (bool value, false). Main thread only.

#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"
#include "Tarn/App/oK7Common.h"

class oCK7EntityCpntCampValueIncrementSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntCampValueIncrementSettings, oIEntityCpntSettings, 299428105)
public:
	static constexpr unsigned c_uMinor = 1;

	oCK7EntityCpntCampValueIncrementSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	int GetDisplayPriority() const override { return 1000; }
	bool GetDefaultAutoDeactivate() const override { return true; }
	bool IsAutoDeactivateLocked() const override { return true; }

	oSK7CampScoringCategoryType::EType m_eCategory = oSK7CampScoringCategoryType::EnergyBoost;
	oCEntityCpntValuePicker m_oPoints;      // int, 1
	oCEntityCpntValuePicker m_oSecondCount; // bool, false
};

class oCK7EntityCpntCampValueIncrement : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntCampValueIncrement, oIEntityCpnt, 299428106)
public:
	oCK7EntityCpntCampValueIncrement() = default;
	oCK7EntityCpntCampValueIncrementSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntCampValueIncrementSettings>(); }

	void Link() override;
	void Unlink() override;

protected:
	void InternActivate() override;
	void InternDeactivate() override {}

private:
	oCEntityCpntValueListener m_oSecondCount;
	oCEntityCpntValueListener m_oPoints;
};
