#pragma once
// Toggles: immaterial level objects holding a value that fire a change
// signal and then the signal of the new value whenever the value changes.
//
//     toggle.Sc_ToggleValue();     // always a change: toggle signal, then true/false
//     toggle.Sc_SetValueOn();      // nothing when already on
//     multi.Sc_IncreaseValueLoop(); // 0..max, wrapping; max at most 3
//
// Starting and restoring a saved state set the value silently. Main thread
// only.
//
// Stored forms: oCToggleGo (1.1): the game object, the toggle signal (from
// minor 1), the true and false signals, the start value. oCMultiToggleGo
// (1.0): the game object, the toggle signal, the four value signals, the
// start value and the maximum; after reading, the maximum is at most 3 and
// the start value at most the maximum.

#include <cstdint>

#include "Engine/Calls/oGameCallSignal.h"
#include "Engine/Objects/oImmaterialGo.h"
#include "Engine/Saves/oStateSave.h"

class oCToggleGoState : public oIGoState
{
	oREFLECTED_VIRTUAL_CLASS(oCToggleGoState, oIGoState, 124879848)
public:
	bool Serialize(oISerializer& s) override;
	bool m_bCurrentValue = false;
};

class oCToggleGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCToggleGo, oIImmaterialGo, 6110)
public:
	static constexpr unsigned c_uMinor = 1;

	oCToggleGo() = default;
	oCToggleGo(oCToggleGo const&) = delete;
	oCToggleGo& operator=(oCToggleGo const&) = delete;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	void GameStart() override;
	oIMetaType const* GetGoStateType() const override;
	void SaveGoState(oIGoState& state) const override { static_cast<oCToggleGoState&>(state).m_bCurrentValue = m_bValue; }
	void LoadGoState(oIGoState const& state) override { m_bValue = static_cast<oCToggleGoState const&>(state).m_bCurrentValue; }

	void Sc_ToggleValue() { _Change(!m_bValue); }
	void Sc_SetValueOn() { Sc_SetValue(true); }
	void Sc_SetValueOff() { Sc_SetValue(false); }
	void Sc_SetValue(bool value)
	{
		if (value != m_bValue)
			_Change(value);
	}
	bool Sc_GetValueIsOn() const { return m_bValue; }
	bool Sc_GetValueIsOff() const { return !m_bValue; }

	oCGameCallSignal m_oCallToggle{*this};
	oCGameCallSignal m_oCallTrue{*this};
	oCGameCallSignal m_oCallFalse{*this};
	bool m_bInitValue = false;

private:
	void _Change(bool value);

	bool m_bValue = false;
};

class oCMultiToggleGoState : public oIGoState
{
	oREFLECTED_VIRTUAL_CLASS(oCMultiToggleGoState, oIGoState, 137596832)
public:
	bool Serialize(oISerializer& s) override;
	uint32_t m_uCurrentValue = 0;
};

class oCMultiToggleGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCMultiToggleGo, oIImmaterialGo, 137596765)
public:
	static constexpr uint32_t c_uLargestMax = 3;
	static constexpr unsigned c_uValueCount = c_uLargestMax + 1;

	oCMultiToggleGo() = default;
	oCMultiToggleGo(oCMultiToggleGo const&) = delete;
	oCMultiToggleGo& operator=(oCMultiToggleGo const&) = delete;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	void GameStart() override;
	oIMetaType const* GetGoStateType() const override;
	void SaveGoState(oIGoState& state) const override { static_cast<oCMultiToggleGoState&>(state).m_uCurrentValue = m_uValue; }
	void LoadGoState(oIGoState const& state) override;

	void Sc_IncreaseValue()
	{
		if (m_uValue < m_uMaxValue)
			_Change(m_uValue + 1);
	}
	void Sc_DecreaseValue()
	{
		if (m_uValue > 0)
			_Change(m_uValue - 1);
	}
	void Sc_IncreaseValueLoop()
	{
		if (m_uMaxValue != 0)
			_Change((m_uValue + 1) % (m_uMaxValue + 1));
	}
	void Sc_DecreaseValueLoop()
	{
		if (m_uMaxValue != 0)
			_Change((m_uValue + m_uMaxValue) % (m_uMaxValue + 1));
	}
	void Sc_RandomValue();
	void Sc_RandomValueForceChange();
	void Sc_SetValue0() { Sc_SetValue(0); }
	void Sc_SetValue1() { Sc_SetValue(1); }
	void Sc_SetValue2() { Sc_SetValue(2); }
	void Sc_SetValue3() { Sc_SetValue(3); }
	void Sc_SetValueMax() { Sc_SetValue(m_uMaxValue); }
	// Refused above the maximum; nothing when the value is already v.
	void Sc_SetValue(uint32_t v)
	{
		if (v <= m_uMaxValue && v != m_uValue)
			_Change(v);
	}
	bool Sc_IsValue0() const { return m_uValue == 0; }
	bool Sc_IsValue1() const { return m_uValue == 1; }
	bool Sc_IsValue2() const { return m_uValue == 2; }
	bool Sc_IsValue3() const { return m_uValue == 3; }
	uint32_t Sc_GetValue() const { return m_uValue; }
	int Sc_GetValueInt() const { return int(m_uValue); }

	// m_aCalls[k]: fired after a change to k.
	oCGameCallSignal m_oCallToggle{*this};
	oCGameCallSignal m_aCalls[c_uValueCount]{oCGameCallSignal{*this}, oCGameCallSignal{*this}, oCGameCallSignal{*this}, oCGameCallSignal{*this}};
	uint32_t m_uInitValue = 0;
	uint32_t m_uMaxValue = c_uLargestMax;

private:
	void _Change(uint32_t value);

	uint32_t m_uValue = 0;
};
