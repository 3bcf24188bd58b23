#pragma once
// oCK7GameOptionsMenuGs: the game's options screen, opened from the main
// menu and from the pause menu, over the shared options state
// (oCGameOptionsMenuGs, which owns the rows and steps the focused one with
// the game's left and right keys). Its screen is the "Ui" archive's
// "Menus/OptionMenuUiDesc.level.ot" on the game's "Menu" layer: three tabs
// (audio, controls, graphics; the category keys or a click switch them),
// each a scrolling page of rows built from the four row descriptions
// (choices, ratios, switches, key bindings) that edit the scene's settings
// profile in place:
//   audio     effects, music and voices volumes (each change plays its
//             sample), subtitles, the text language ("*", from the main
//             menu when the build lets it be chosen), the voice language
//             (from the main menu), the audio output;
//   controls  the keyboard key of 23 hero actions (the pictures of the pad
//             instead while a pad is the current controller);
//   graphics  brightness, "*" windowed, "*" vertical sync, "*" display,
//             "*" resolution, bloom, ambient occlusion, indirect lighting,
//             depth of field.
// Captions with a leading "*" take effect after a restart: closing the menu
// after one changed shows the restart message first. The reset key resets
// the current page (on the controls page with a pad: switches vibration).
// The focused row is drawn inverted and scrolled fully into view. Cancel
// closes the screen; the settings are saved on the way out when anything
// changed, and only then.
//
//     oCK7GameOptionsMenuGs* options = oNew<oCK7GameOptionsMenuGs>();
//     options->m_pScene = scene;
//     options->m_bOpenedInPlay = false;     // from the main menu: languages offered
//     menu.AskPushChildState(*options);
//
// Without a scene or a profile the screen shows with no row and Cancel still
// closes it; a screen without some window skips what needs it. Main thread
// only.

#include "ConsolesEngine/Options/oGameOptionsMenuGs.h"
#include "Engine/App/oWindowDescHolder.h"
#include "Resource/oResourceRef.h"
#include "Tarn/FrontEnd/Widgets/oK7MenuWidgets.h"

class oCGameInputAtlas;
class oCK7Game;
class oCK7GameScene;
class oCK7RootSettingGo;
class oCK7SettingsProfile;
class oCModalSystemMessageGs;
class oCUIEvent;
class oCUINavigable;
class oCUIScrollPanel;

// The options screen and its four row descriptions ("Ui" archive).
extern oCResourceRef const c_rrK7OptionMenuUiDesc;
extern oCResourceRef const c_rrK7OptionMenuStringElementUiDesc;
extern oCResourceRef const c_rrK7OptionMenuGaugeElementUiDesc;
extern oCResourceRef const c_rrK7OptionMenuToggleElementUiDesc;
extern oCResourceRef const c_rrK7OptionMenuKeyBindingElementUiDesc;

struct oSK7OptionsCategory
{
	enum EType : uint32_t
	{
		Audio = 0,
		Controls = 1,
		Graphics = 2,
		Count = 3,
	};
};

class oCK7GameOptionsMenuGs : public oCGameOptionsMenuGs
{
	oREFLECTED_VIRTUAL_CLASS(oCK7GameOptionsMenuGs, oCGameOptionsMenuGs, 0x0F81160A)
public:
	// The hover colour of a tab's label.
	static constexpr float c_afTabHoverColour[4] = {0.75f, 0.85f, 0.59f, 1.f};

	oCK7GameOptionsMenuGs() = default;

	void OnEnter(oSTime const& time) override;
	// The rows, the voice language (and the music) when it changed, the
	// screen; the settings saved when modified.
	void OnExit(oSTime const& time) override;
	void PreUpdate(oSTime const& time) override;

	// The input definitions' controller-change signal: the controls page
	// shows the key bindings for the keyboard, else the pad's picture.
	void _OnPadChanged(oCGameInputAtlas const& atlas);
	// The tab of that index becomes current (its page alone shown).
	void _SelectCategory(uint32_t category);

	oC2dWindowDescHolder const& GetScreen() const { return m_oScreen; }
	uint32_t GetCurrentCategory() const { return m_uCurrentCategory; }
	// A page's rows in creation order (their navigation ids); empty past the pages.
	oCTVector<oCOptionsMenuElementGameUi*> const& GetPageElements(uint32_t category) const;
	// The focused row of a page; -1 for none.
	int32_t GetHighlighted(uint32_t category) const;
	oCUIScrollPanel* GetPage(uint32_t category) const { return category < oSK7OptionsCategory::Count ? m_aCategories[category].m_pPage : nullptr; }
	oCUINavigableZone* GetPageZone(uint32_t category) const { return category < oSK7OptionsCategory::Count ? m_aCategories[category].m_pZone : nullptr; }
	oCUINavigableZone* GetCategoriesZone() const { return m_pCategoriesZone; }
	oCUILabel* GetOtherInputLabel() const { return m_pOtherInputLabel; }
	bool IsSettingsModified() const { return m_bSettingsModified; }
	bool IsRestartNeeded() const { return m_bRestartNeeded; }
	bool IsVoiceLanguageChanged() const { return m_bVoiceLanguageChanged; }
	// The controls page shows a pad's picture instead of the bindings.
	bool _IsPadControls() const;

	oCK7GameScene* m_pScene = nullptr; // not owned
	bool m_bOpenedInPlay = true;
	// The language rows; the main menu's opening (not in play) offers them too.
	bool m_bLanguagesOffered = false;

private:
	struct oSCategory
	{
		oCUINavigable* m_pTab = nullptr;
		oCUILabel* m_pLabel = nullptr;
		oCUIWindow* m_pTabBackground = nullptr;
		oCUIScrollPanel* m_pPage = nullptr;
		oCUINavigableZone* m_pZone = nullptr;
		int32_t m_iHighlighted = -1;
		oCTVector<oCOptionsMenuElementGameUi*> m_apElements; // owned by the base
		oCTVector<oCUINavigable*> m_apNavigables;            // the rows', in the same order
	};

	oCK7Game* _Game() const;
	oCTStr<char> _Common(char const* id) const;
	oCIntRect _RowRect(oCUINavigableZone const& zone) const;
	void _InitCategoriesNavigableZone(oCK7Game& game);
	void _InitAudioNavZone(oCK7Game& game, oCK7GameScene& scene, oCK7SettingsProfile& profile);
	void _InitControlsNavZone(oCK7Game& game, oCK7GameScene& scene, oCK7SettingsProfile& profile);
	void _InitGraphicsNavZone(oCK7Game& game, oCK7GameScene& scene, oCK7SettingsProfile& profile);
	// The row joins the page being built (its navigable, its order).
	void _AddToPage(oCOptionsMenuElementGameUi& element);
	// The zone into the panel's content layer, sized to its rows; the first row focused.
	void _AssemblePage(oSCategory& category, int divisions);
	void _DressBackgrounds();
	void _OnCategoryPressed(oCUIEvent& event);
	void _OnCategoryHover(oCUIEvent& event);
	void _OnCategoryStandard(oCUIEvent& event);
	void _SetCategSelected(uint32_t category);
	void _SetOptionSelected(oCOptionsMenuElementGameUi& element, bool selected, bool keyBinding);
	void _FocusOption(oSCategory& category, int32_t index);
	void _CheckSelectInputNessecary();
	void _ResetCurrentCategory();
	void _NeedRebootMsg();
	void _NeedRebootMsgResult(oCModalSystemMessageGs const& message, bool answer);
	void _PlayVolumeSample(char const* window);

	void _OnOptionPushed(oCOptionsMenuElementGameUi&) { m_bSettingsModified = true; }
	void _FxVolumeChanged(oCOptionsMenuElementGameUi&);
	void _MusicVolumeChanged(oCOptionsMenuElementGameUi&);
	void _VoiceVolumeChanged(oCOptionsMenuElementGameUi&);
	void _SubtitlesChanged(oCOptionsMenuElementGameUi&) { m_bSettingsModified = true; }
	void _LanguagesChanged(oCOptionsMenuElementGameUi&);
	void _VoiceLanguagesChanged(oCOptionsMenuElementGameUi&);
	void _AudioDriverChanged(oCOptionsMenuElementGameUi&);
	void _GraphicsChanged(oCOptionsMenuElementGameUi&);
	void _GraphicsNeedRebootChanged(oCOptionsMenuElementGameUi&);

	oC2dWindowDescHolder m_oScreen;
	oCUIWindow* m_pRoot = nullptr;
	oCUINavigableZone* m_pCategoriesZone = nullptr;
	uint32_t m_uCurrentCategory = oSK7OptionsCategory::Audio;
	uint32_t m_uBuildingCategory = oSK7OptionsCategory::Count;
	oSCategory m_aCategories[oSK7OptionsCategory::Count];
	oCUIWindow* m_apControllers[3] = {}; // XONE, PS4, SWITCH
	bool m_bKeyboard = true;
	bool m_bMicrosoftPad = false;
	bool m_bSonyPad = false;
	bool m_bClosing = false;
	bool m_bSettingsModified = false;
	bool m_bRestartNeeded = false;
	bool m_bRebootMsgShown = false;
	bool m_bVoiceLanguageChanged = false;
	bool m_bFirstUpdate = true;
	bool m_bListeningPad = false;
	oCK7SettingsProfile* m_pProfile = nullptr;
	oCK7RootSettingGo* m_pRootSettings = nullptr;
	oCK7CategoriesNavigateInputs m_oCategoriesInputs;
	oCK7BottomNavigateInputs m_oBottomInputs;
	oCK7MenuTitle m_oTitle;
	oCUILabel* m_pOtherInputLabel = nullptr;
	int32_t m_iHighlightedTab = -1;
	oCTVector<oSLanguage::EType> m_aeTextLanguages;
	oCTVector<oSLanguage::EType> m_aeVoiceLanguages;
};
