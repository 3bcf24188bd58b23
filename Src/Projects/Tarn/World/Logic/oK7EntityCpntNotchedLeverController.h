#pragma once
// A lever's travel between 0 and 1: while the component is active it rises
// towards 1 in the rise time, inactive it falls back to 0 in the fall time
// (both value pickers, so another component can drive them). Each frame the
// travel moves it is published on 295714575 (a float), so animations,
// transforms and sounds can follow; at rest at an end nothing is sent.
// Connected to its update for its whole linked life, active or not.
//
// Frames of no time move nothing; a duration of 0 (or below) goes to the
// end in one frame. Main thread only.

#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"

// Stored (1.0) after the settings base: the rise then the fall time picker.
class oCK7EntityCpntNotchedLeverControllerSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntNotchedLeverControllerSettings, oIEntityCpntSettings, 295715575)
public:
	oCK7EntityCpntNotchedLeverControllerSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	int GetDisplayPriority() const override { return 1000; }

	oCEntityCpntValuePicker m_oRiseTimeValuePicker; // [Units: s] 0 to 1 while active
	oCEntityCpntValuePicker m_oFallTimeValuePicker; // [Units: s] 1 to 0 while inactive
};

class oCK7EntityCpntNotchedLeverController : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntNotchedLeverController, oIEntityCpnt, 295715576)
public:
	static constexpr int c_iTravelSignalId = 295714575;

	oCK7EntityCpntNotchedLeverController() = default;
	oCK7EntityCpntNotchedLeverControllerSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntNotchedLeverControllerSettings>(); }
	void Link() override;
	void Unlink() override;
	void PreUpdate(oSTime const& time) override;
	oTEntityValueSignal* GrabValueSignal(int id) override;
	float GetTravel() const { return m_fTravel; }

	oCEntityCpntValueListener m_oRiseTimeListener;
	oCEntityCpntValueListener m_oFallTimeListener;
	float m_fTravel = 0.f;
	oTEntityValueSignal m_oTravelSignal;

private:
	bool m_bConnected = false;
};
