#pragma once
// oFModOptionsMenuAudioDriverElementGameUi: the options-menu row that picks
// the audio output driver among those the FMOD module reports, or the
// default driver. It edits an index the caller owns (the player's setting:
// -1 the default driver, 0 to count - 1 a driver) and shows the chosen
// driver's name or the default text; the default entry is the leftmost.
//
//     oFModOptionsMenuAudioDriverElementGameUi* row = oNew<oFModOptionsMenuAudioDriverElementGameUi>();
//     menu.AddOption(*row, scene, level, zone, rect);
//     row->Init(oCTStrLiteral<char>("Audio output"), &m_iDriver, oCTStrLiteral<char>("Default"));
//     row->m_oValueChanged.Add(this, &oCMyMenu::_OnDriver);   // applies it: SetCurrentDriver
//
// The drivers are those of the current module (oCFModModule::GetCurrent);
// without a module, or one that is not started, there is none. An index
// beyond the drivers present (a device was removed) becomes -1 on Init
// without a change notification. Main thread only.

#include "ConsolesEngine/Options/oOptionsMenuElement.h"

class oCFModModule;

class oFModOptionsMenuAudioDriverElementGameUi : public oCOptionsMenuElementGameUi
{
public:
	oFModOptionsMenuAudioDriverElementGameUi() = default;
	~oFModOptionsMenuAudioDriverElementGameUi() override = default;

	void Init(oCTStr<char> const& name, int* value, oCTStr<char> const& defaultText);
	// -1 or an index below the driver count: shown and stored, the
	// value-changed signal, a refresh. -1 without drivers, or an index at
	// or past the count: -1 stored and shown, nothing signalled.
	void SetValue(int value);
	// The shown choice; the default entry counts as driver 0.
	int GetAudioDriverId() const { return m_iAudioDriverId < 0 ? 0 : m_iAudioDriverId; }
	// The shown choice as it is: -1 for the default entry.
	int GetChoice() const { return m_iAudioDriverId; }

	bool CanPressLeft() const override;
	bool CanPressRight() const override;
	void OnLeftPressed(oCUIEvent& event) override;
	void OnRightPressed(oCUIEvent& event) override;
	// The default text for -1, else the driver's name.
	void UpdateDisplay() override;

private:
	static int _DriverCount();

	int* m_piValue = nullptr; // not owned
	int m_iAudioDriverId = -1;
	oCTString<char> m_sDefaultText;
};
