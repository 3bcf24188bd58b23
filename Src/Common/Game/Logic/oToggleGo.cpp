/*
 * Implements two level objects that hold a value, one a bool and the other a small integer, and
 * that call signals when the value changes. Setters filter out requests that change nothing and
 * pass the rest to _Change, which stores the value, then calls the general signal and the one for
 * the new value. Starting the game and loading a state write the value directly and bypass
 * _Change, so they call no signal. The integer toggle keeps its value between 0 and its maximum,
 * and the maximum is held to the number of value signals when read.
 */
#include "Game/Logic/oToggleGo.h"

#include "Engine/Objects/oGoCategory.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "Kernel/Numbers/oRandom.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oSerializer.h"

// --- two-state toggle ----------------------------------------------------------------------------

void oCToggleGoState::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	oREGISTER_ATTRIBUTE(meta, oCToggleGoState, m_bCurrentValue, 124879862);
}
oREGISTER_CLASS(oCToggleGoState)

bool oCToggleGoState::Serialize(oISerializer& s) { return oISerializable::Serialize(s) && s.Serialize(m_bCurrentValue, nullptr); }

void oCToggleGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Toggle");
	// The same constant is written as the minor version here and tested in Serialize, so a new
	// stored field needs both to move together.
	meta.SetVersion(oCVersion(1, c_uMinor));
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Code());
	oSGoClassIcon::Set(meta, "Editor/Icon/icon_toggle_32.png");
	oREGISTER_ATTRIBUTE(meta, oCToggleGo, m_bInitValue, 6113)
	->SetLabel("Value on start");
	oREGISTER_METHOD(meta, oCToggleGo, Sc_ToggleValue, 6114);
	oREGISTER_METHOD(meta, oCToggleGo, Sc_SetValueOn, 133532486);
	oREGISTER_METHOD(meta, oCToggleGo, Sc_SetValueOff, 133532484);
	oREGISTER_METHOD(meta, oCToggleGo, Sc_SetValue, 6115, "NewValue");
	oREGISTER_METHOD(meta, oCToggleGo, Sc_GetValueIsOn, 6116);
	oREGISTER_METHOD(meta, oCToggleGo, Sc_GetValueIsOff, 140614057);
}
oREGISTER_CLASS(oCToggleGo)

bool oCToggleGo::Serialize(oISerializer& s)
{
	if (!oIImmaterialGo::Serialize(s))
		return false;
	// Data of minor 0 has no toggle signal; reading one anyway would consume the true signal's
	// data and shift every field after it. Saving takes this branch too, since the current form
	// always has the signal.
	if ((s.IsSaving() || s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() >= 1) && !m_oCallToggle.Serialize(s, nullptr))
		return false;
	return m_oCallTrue.Serialize(s, nullptr) && m_oCallFalse.Serialize(s, nullptr) && s.Serialize(m_bInitValue, nullptr);
}

void oCToggleGo::OnGameRegister()
{
	oIImmaterialGo::OnGameRegister();
	for (oCGameCallSignal* signal : {&m_oCallToggle, &m_oCallTrue, &m_oCallFalse})
		signal->OnGameRegister(*GetScene());
}

void oCToggleGo::OnPostGameRegister()
{
	oIImmaterialGo::OnPostGameRegister();
	for (oCGameCallSignal* signal : {&m_oCallToggle, &m_oCallTrue, &m_oCallFalse})
		signal->OnPostGameRegister();
}

void oCToggleGo::OnGameUnregister()
{
	oIImmaterialGo::OnGameUnregister();
	for (oCGameCallSignal* signal : {&m_oCallToggle, &m_oCallTrue, &m_oCallFalse})
		signal->OnGameUnregister();
}

void oCToggleGo::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	oIImmaterialGo::GameCheck(type, report);
	for (oCGameCallSignal const* signal : {&m_oCallToggle, &m_oCallTrue, &m_oCallFalse})
		signal->GameCheck(type, report, this);
}

void oCToggleGo::GameStart()
{
	oIImmaterialGo::GameStart();
	// Written directly rather than through _Change, so a start value of true doesn't call the true
	// signal.
	m_bValue = m_bInitValue;
}

oIMetaType const* oCToggleGo::GetGoStateType() const { return oCTRegisterClass<oCToggleGoState>::MetaClass(); }

void oCToggleGo::_Change(bool value)
{
	// Stored before the calls, so whatever a signal triggers reads the new value.
	m_bValue = value;
	// The second signal is picked by the parameter, not by m_bValue, so it still matches this
	// change if the first signal leads to another one.
	m_oCallToggle.Call(oCGameCallSignalInfo(*this));
	(value ? m_oCallTrue : m_oCallFalse).Call(oCGameCallSignalInfo(*this));
}

// --- multi-state toggle --------------------------------------------------------------------------

void oCMultiToggleGoState::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	oREGISTER_ATTRIBUTE(meta, oCMultiToggleGoState, m_uCurrentValue, 137596830);
}
oREGISTER_CLASS(oCMultiToggleGoState)

bool oCMultiToggleGoState::Serialize(oISerializer& s) { return oISerializable::Serialize(s) && s.Serialize(m_uCurrentValue, nullptr); }

void oCMultiToggleGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Multi Toggle");
	meta.SetVersion(oCVersion(1, 0));
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Code());
	oSGoClassIcon::Set(meta, "Editor/Icon/icon_toggle_32.png");
	oREGISTER_ATTRIBUTE(meta, oCMultiToggleGo, m_uInitValue, 137597558)
	->SetLabel("Value on start");
	oREGISTER_ATTRIBUTE(meta, oCMultiToggleGo, m_uMaxValue, 137597679)
	->SetLabel("Max value");
	oREGISTER_METHOD(meta, oCMultiToggleGo, Sc_IncreaseValue, 137596930);
	oREGISTER_METHOD(meta, oCMultiToggleGo, Sc_DecreaseValue, 137596931);
	// Wraps by modulo: with a maximum of 3, going up from 3 gives (3 + 1) % 4 = 0. A maximum of 0
	// leaves nowhere to go and calls nothing.
	oREGISTER_METHOD(meta, oCMultiToggleGo, Sc_IncreaseValueLoop, 137598676);
	// Adds the maximum instead of subtracting 1, which keeps the unsigned value from going below
	// zero: from 0 with a maximum of 3 it gives (0 + 3) % 4 = 3, and from 2 it gives 5 % 4 = 1.
	oREGISTER_METHOD(meta, oCMultiToggleGo, Sc_DecreaseValueLoop, 137598677);
	oREGISTER_METHOD(meta, oCMultiToggleGo, Sc_RandomValue, 144669010);
	oREGISTER_METHOD(meta, oCMultiToggleGo, Sc_RandomValueForceChange, 137597692);
	oREGISTER_METHOD(meta, oCMultiToggleGo, Sc_SetValue0, 137598488);
	oREGISTER_METHOD(meta, oCMultiToggleGo, Sc_SetValue1, 137598491);
	oREGISTER_METHOD(meta, oCMultiToggleGo, Sc_SetValue2, 137598492);
	oREGISTER_METHOD(meta, oCMultiToggleGo, Sc_SetValue3, 137598493);
	oREGISTER_METHOD(meta, oCMultiToggleGo, Sc_SetValueMax, 137598550);
	oREGISTER_METHOD(meta, oCMultiToggleGo, Sc_SetValue, 137596938, "NewValue");
	oREGISTER_METHOD(meta, oCMultiToggleGo, Sc_IsValue0, 137598494);
	oREGISTER_METHOD(meta, oCMultiToggleGo, Sc_IsValue1, 137598495);
	oREGISTER_METHOD(meta, oCMultiToggleGo, Sc_IsValue2, 137598496);
	oREGISTER_METHOD(meta, oCMultiToggleGo, Sc_IsValue3, 137598497);
	oREGISTER_METHOD(meta, oCMultiToggleGo, Sc_GetValue, 137596936);
	oREGISTER_METHOD(meta, oCMultiToggleGo, Sc_GetValueInt, 137596939)
	->SetLabel("Get value");
}
oREGISTER_CLASS(oCMultiToggleGo)

bool oCMultiToggleGo::Serialize(oISerializer& s)
{
	if (!oIImmaterialGo::Serialize(s) || !m_oCallToggle.Serialize(s, nullptr))
		return false;
	// The array's length is part of the stored form: more value signals would make old data
	// unreadable without a version check.
	for (oCGameCallSignal& signal : m_aCalls)
		if (!signal.Serialize(s, nullptr))
			return false;
	if (!s.Serialize(m_uInitValue, nullptr) || !s.Serialize(m_uMaxValue, nullptr))
		return false;
	if (!s.IsSaving())
	{
		// The maximum comes first because the start value is held to it. A stored maximum of 9
		// with a start value of 5 becomes 3 and 3; in the other order the 5 would pass against 9
		// and end up above the maximum.
		if (m_uMaxValue > c_uLargestMax)
			m_uMaxValue = c_uLargestMax;
		if (m_uInitValue > m_uMaxValue)
			m_uInitValue = m_uMaxValue;
	}
	return true;
}

void oCMultiToggleGo::OnGameRegister()
{
	oIImmaterialGo::OnGameRegister();
	m_oCallToggle.OnGameRegister(*GetScene());
	for (oCGameCallSignal& signal : m_aCalls)
		signal.OnGameRegister(*GetScene());
}

void oCMultiToggleGo::OnPostGameRegister()
{
	oIImmaterialGo::OnPostGameRegister();
	m_oCallToggle.OnPostGameRegister();
	for (oCGameCallSignal& signal : m_aCalls)
		signal.OnPostGameRegister();
}

void oCMultiToggleGo::OnGameUnregister()
{
	oIImmaterialGo::OnGameUnregister();
	m_oCallToggle.OnGameUnregister();
	for (oCGameCallSignal& signal : m_aCalls)
		signal.OnGameUnregister();
}

void oCMultiToggleGo::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	oIImmaterialGo::GameCheck(type, report);
	m_oCallToggle.GameCheck(type, report, this);
	for (oCGameCallSignal const& signal : m_aCalls)
		signal.GameCheck(type, report, this);
}

void oCMultiToggleGo::GameStart()
{
	oIImmaterialGo::GameStart();
	// Both fields are public and can change after reading, so the limit is applied again: a start
	// value of 2 with a maximum of 1 starts at 1.
	m_uValue = m_uInitValue < m_uMaxValue ? m_uInitValue : m_uMaxValue;
}

oIMetaType const* oCMultiToggleGo::GetGoStateType() const { return oCTRegisterClass<oCMultiToggleGoState>::MetaClass(); }

void oCMultiToggleGo::LoadGoState(oIGoState const& state)
{
	uint32_t const v = static_cast<oCMultiToggleGoState const&>(state).m_uCurrentValue;
	// The maximum may have been lowered since the state was saved, so a saved 3 loads as 2 when
	// the maximum is now 2.
	m_uValue = v > m_uMaxValue ? m_uMaxValue : v;
}

void oCMultiToggleGo::Sc_RandomValue()
{
	// The + 1 makes the maximum itself reachable and keeps the divisor above zero when the maximum
	// is 0. With a maximum of 3, a draw of 10 gives 10 % 4 = 2.
	uint32_t const r = uint32_t(oRand()) % (m_uMaxValue + 1);
	if (r != m_uValue)
		_Change(r);
}

void oCMultiToggleGo::Sc_RandomValueForceChange()
{
	// With 0 as the only possible value, the loop below would never find a different one.
	if (m_uMaxValue == 0)
		return;
	uint32_t r = m_uValue;
	// Draws again until the value differs: at 2 with a maximum of 3, each 2 is thrown away and 0,
	// 1 or 3 ends the loop.
	while (r == m_uValue)
		r = uint32_t(oRand()) % (m_uMaxValue + 1);
	_Change(r);
}

void oCMultiToggleGo::_Change(uint32_t value)
{
	m_uValue = value;
	m_oCallToggle.Call(oCGameCallSignalInfo(*this));
	// Code can set the public maximum above 3, so the index is checked: a value of 5 calls the
	// signal of value 0 rather than reading past the four entries.
	m_aCalls[value <= c_uLargestMax ? value : 0].Call(oCGameCallSignalInfo(*this));
}
