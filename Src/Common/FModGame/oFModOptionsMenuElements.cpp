/*
 * Steps an audio driver index through -1 (default) and the drivers present, with SetValue as the
 * one place that checks, stores and announces it. Init and both arrow handlers go through
 * SetValue, so the caller's integer and the row's own index change together.
 */
#include "FModGame/oFModOptionsMenuElements.h"

#include "AudioFMod/oFModModule.h"

int oFModOptionsMenuAudioDriverElementGameUi::_DriverCount()
{
	oCFModModule* module = oCFModModule::GetCurrent();
	return module ? module->GetDriversCount() : 0;
}

void oFModOptionsMenuAudioDriverElementGameUi::Init(oCTStr<char> const& name, int* value, oCTStr<char> const& defaultText)
{
	// Pointer and default text are set first because SetValue writes through the one and may
	// display the other.
	m_piValue = value;
	m_sDefaultText = defaultText;
	SetValue(value ? *value : -1);
	oCOptionsMenuElementGameUi::Init(name);
}

void oFModOptionsMenuAudioDriverElementGameUi::SetValue(int value)
{
	// With 3 drivers, -1 to 2 are accepted, while 3 or -2 becomes -1.
	int const count = _DriverCount();
	// Below -1 is no driver either.
	if ((value < 0 && count == 0) || value >= count || value < -1)
	{
		m_iAudioDriverId = -1;
		if (m_piValue)
			*m_piValue = -1;
		return;
	}
	m_iAudioDriverId = value;
	if (m_piValue)
		*m_piValue = value;
	_RaiseValueChanged();
	UpdateDisplay();
}

bool oFModOptionsMenuAudioDriverElementGameUi::CanPressLeft() const { return m_iAudioDriverId >= 0; }
// Without drivers this compares -1 < -1, so the default entry cannot move right.
bool oFModOptionsMenuAudioDriverElementGameUi::CanPressRight() const { return m_iAudioDriverId < _DriverCount() - 1; }

void oFModOptionsMenuAudioDriverElementGameUi::OnLeftPressed(oCUIEvent& event)
{
	SetValue(m_iAudioDriverId - 1);
	oCOptionsMenuElementGameUi::OnLeftPressed(event);
}

void oFModOptionsMenuAudioDriverElementGameUi::OnRightPressed(oCUIEvent& event)
{
	SetValue(m_iAudioDriverId + 1);
	oCOptionsMenuElementGameUi::OnRightPressed(event);
}

void oFModOptionsMenuAudioDriverElementGameUi::UpdateDisplay()
{
	oCTString<char> name;
	oCFModModule* module = oCFModModule::GetCurrent();
	if (m_iAudioDriverId >= 0 && module)
		module->GetDriverName(m_iAudioDriverId, name);
	_SetValueText(m_iAudioDriverId < 0 ? oCTStr<char>(m_sDefaultText) : oCTStr<char>(name));
	oCOptionsMenuElementGameUi::UpdateDisplay();
}
