#pragma once
// oCK7GameOptionsMenuGs: the game's options screen, opened from the main
// menu and from the pause menu, over the shared options state
// (oCGameOptionsMenuGs, which owns the rows and steps the selected one with
// the game's left and right keys). Its screen is "Menus/OptionsMenu.level.ot"
// on the game's "Menu" layer; its rows, built from
// "Menus/OptionElement.level.ot", edit the scene's settings profile at once:
// the brightness (0 to 1 by 0.05) and the four effect switches, each change
// applied to the render pipeline. The game's Up and Down move between the
// rows; Cancel closes the screen, and the settings are saved on the way out
// when the player changed one.
//
//     oCK7GameOptionsMenuGs* options = oNew<oCK7GameOptionsMenuGs>();
//     options->m_pScene = scene;
//     options->m_bOpenedInPlay = false;     // from the main menu
//     menu.AskPushChildState(*options);
//
// Without a scene or a profile the screen shows with no row and Cancel still
// closes it. Main thread only.

#include "ConsolesEngine/Options/oGameOptionsMenuGs.h"
#include "Engine/App/oWindowDescHolder.h"
#include "Localization/oLocalText.h"
#include "Resource/oResourceRef.h"

class oCK7GameScene;
class oCK7SettingsProfile;

// The options screen and the level of its rows.
extern oCResourceRef const c_rrK7OptionsMenuUiDesc;
extern oCResourceRef const c_rrK7OptionElementUiDesc;

class oCK7GameOptionsMenuGs : public oCGameOptionsMenuGs
{
	oREFLECTED_VIRTUAL_CLASS(oCK7GameOptionsMenuGs, oCGameOptionsMenuGs, 0x0F81160A)
public:
	oCK7GameOptionsMenuGs() = default;

	void OnEnter(oSTime const& time) override;
	// The rows, then the screen; the settings saved when modified.
	void OnExit(oSTime const& time) override;
	void PreUpdate(oSTime const& time) override;

	oC2dWindowDescHolder const& GetScreen() const { return m_oScreen; }
	oCUINavigableZone* GetZone() const { return m_pZone; }
	// A row changed the profile since the screen opened.
	bool IsSettingsModified() const { return m_bSettingsModified; }

	oCK7GameScene* m_pScene = nullptr; // not owned
	bool m_bOpenedInPlay = true;

private:
	void _BuildRows(oCK7SettingsProfile& profile);
	oCTStr<char> _Text(char const* id) const;
	void _GraphicsChanged(oCOptionsMenuElementGameUi&);

	oC2dWindowDescHolder m_oScreen;
	oCUINavigableZone* m_pZone = nullptr; // in the screen
	oCK7SettingsProfile* m_pProfile = nullptr;
	oCTResourcePtr<oCLocalText> m_pTexts;
	bool m_bSettingsModified = false;
	bool m_bFirstUpdate = true;
};
