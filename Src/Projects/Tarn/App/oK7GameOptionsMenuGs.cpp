/*
 * Drives the options screen with its audio, controls and graphics tabs: OnEnter builds the window
 * from a level description and fills each page with rows tied to the settings profile. PreUpdate
 * then moves between tabs and rows, and row callbacks apply a change at once or set a flag for
 * later. Those flags decide what leaving does: a restart message before the state pops, and in
 * OnExit the new voice language and the save. The tabs, their pages and their rows share one array
 * indexed by category, so construction order and index must agree throughout.
 */
#include "Tarn/App/oK7GameOptionsMenuGs.h"

#include <algorithm>

#include "ConsolesEngine/oModalSystemMessageGs.h"
#include "Engine/App/oGameInputDef.h"
#include "Engine/App/oGameUiDesktop.h"
#include "FModGame/oFModOptionsMenuElements.h"
#include "Game/Ui/oUIGameButton.h"
#include "Game/Ui/oUINavigable.h"
#include "Game/Ui/oUIVfxWindow.h"
#include "Input/oInputKeyAction.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Strings/oFormat.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Tarn/App/oK7Common.h"
#include "Tarn/App/oK7CommonGame.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/App/oK7SettingsProfile.h"
#include "Tarn/FrontEnd/Menus/oK7ModalSystemMessageGs.h"
#include "Tarn/FrontEnd/Menus/oK7StateMenu.h"
#include "Tarn/FrontEnd/oK7BasicHud.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIPicture.h"
#include "Ui/oUIScroll.h"
#include "Ui/oUIWindow.h"

namespace
{
	oCResourceRef oK7UiMenu(char const* path) { return oCResourceRef(oCTStrLiteral<char>("Ui"), oCTStr<char>(path)); }
} // namespace

oCResourceRef const c_rrK7OptionMenuUiDesc = oK7UiMenu("Menus/OptionMenuUiDesc.level.ot");
// One description serves every row that steps through named values: languages, audio output,
// display screen and resolution.
oCResourceRef const c_rrK7OptionMenuStringElementUiDesc = oK7UiMenu("Menus/OptionMenuStringElementUiDesc.level.ot");
oCResourceRef const c_rrK7OptionMenuGaugeElementUiDesc = oK7UiMenu("Menus/OptionMenuGaugeElementUiDesc.level.ot");
oCResourceRef const c_rrK7OptionMenuToggleElementUiDesc = oK7UiMenu("Menus/OptionMenuToggleElementUiDesc.level.ot");
oCResourceRef const c_rrK7OptionMenuKeyBindingElementUiDesc = oK7UiMenu("Menus/OptionMenuKeyBindingElementUiDesc.level.ot");

oREGISTER_CLASS(oCK7GameOptionsMenuGs)
void oCK7GameOptionsMenuGs::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Tarn options menu")); }

namespace
{
	// A row's height for a zone this wide: 72 pixels in a 1024-pixel zone.
	int oK7OptionRowHeight(oCUIWindow const& zone) { return std::max(24, int(zone.GetWidth()) * 72 / 1024); }

	// Shown or hidden with its fade, or at once; nothing for null.
	void oK7Show(oCUIWindow* window, bool visible, bool immediate)
	{
		if (window)
			window->_SetVisible(visible, immediate);
	}

	// The controls page leaves out carrying (it follows Interact), lurking
	// and giving orders.
	bool oK7IsBindableInMenu(unsigned control)
	{
		return control != oSK7KeyboardControl::HeroCarryObject && control != oSK7KeyboardControl::HeroLurk &&
			   control != oSK7KeyboardControl::HeroGiverOrder;
	}

	// The order is that of m_apControllers: _OnPadChanged shows entry 0 for Xbox-style pads and
	// entry 1 for Sony ones, so reordering these names would swap the pictures.
	char const* const c_aszControllerPictures[] = {"XONE_CONTROLLER", "PS4_CONTROLLER", "SWITCH_CONTROLLER"};

	// GetPageElements returns a reference, so its answer for a category out of range has to be an
	// object that outlives the call.
	oCTVector<oCOptionsMenuElementGameUi*> const c_aNoElements;
} // namespace

// --- helpers ---------------------------------------------------------------------------------------

oCK7Game* oCK7GameOptionsMenuGs::_Game() const { return dynamic_cast<oCK7Game*>(GetGame()); }

oCTStr<char> oCK7GameOptionsMenuGs::_Common(char const* id) const
{
	// With no game, or with a table that is not loaded, the row stays c_uNoRow, so the table is
	// read below only when a row was really found.
	oCK7Game* game = _Game();
	oCTResourcePtr<oCLocalText>* texts = game ? &game->GrabCommonTexts() : nullptr;
	unsigned const row = texts && *texts ? (*texts)->FindIndexFromId(oCTStr<char>(id)) : oCLocalText::c_uNoRow;
	// The id itself shows a text missing from the table.
	return row == oCLocalText::c_uNoRow ? oCTStr<char>(id) : oCTStr<char>((*texts)->GetSentence(row));
}

// The height follows the zone's width but never drops below 24 pixels. A zone 512 wide gives 512 *
// 72 / 1024 = 36; one 300 wide would give 21 and gets 24.
oCIntRect oCK7GameOptionsMenuGs::_RowRect(oCUINavigableZone const& zone) const { return oCIntRect(0, 0, int(zone.GetWidth()), oK7OptionRowHeight(zone)); }

oCTVector<oCOptionsMenuElementGameUi*> const& oCK7GameOptionsMenuGs::GetPageElements(uint32_t category) const
{
	return category < oSK7OptionsCategory::Count ? m_aCategories[category].m_apElements : c_aNoElements;
}

// -1 answers a category out of range; callers must test for it before using the result as an
// index.
int32_t oCK7GameOptionsMenuGs::GetHighlighted(uint32_t category) const { return category < oSK7OptionsCategory::Count ? m_aCategories[category].m_iHighlighted : -1; }

// --- enter -----------------------------------------------------------------------------------------

void oCK7GameOptionsMenuGs::OnEnter(oSTime const& time)
{
	SetCursorWish(oCTriBool(false));
	oCGameOptionsMenuGs::OnEnter(time);
	m_bFirstUpdate = true;
	// The main menu opens the menu outside play; only there may the
	// languages be chosen.
	if (!m_bOpenedInPlay)
		m_bLanguagesOffered = true;
	oCK7Game* game = _Game();
	if (game == nullptr)
		return;
	// Rows are given addresses inside this profile, so it has to stay alive as long as they do.
	// Without a scene it is null and no rows are built.
	m_pProfile = m_pScene ? m_pScene->GetSettingsProfile() : nullptr;
	oIGameState* root = game->GetStateStack().FindTopMostOfKind(*oCTRegisterClass<oCK7RootGs>::MetaClass());
	// The cast needs no check beyond null, because the search above asked for states of this
	// class.
	m_pRootSettings = root ? static_cast<oCK7RootGs*>(root)->GetRootSettingsGo() : nullptr;
	// Listening starts before any window exists. _OnPadChanged copes with that because oK7Show
	// ignores null windows and the page is tested before use.
	if (oCGameInputDefList* defs = oCGameInputDefList::GrabSingle())
	{
		defs->GrabOnRecomputeCurrentController().Add(this, &oCK7GameOptionsMenuGs::_OnPadChanged);
		m_bListeningPad = true;
		m_bKeyboard = defs->GetCurrentAtlas() == nullptr || defs->GetCurrentAtlas() == defs->GetKeyboardAtlas();
	}
	Setup(game->GrabMenuKey(oCK7Game::LeftKey), game->GrabMenuKey(oCK7Game::RightKey));
	oCUIWindow* layer = game->GetUiLayer(oSK7GameUiLayer::Menu);
	oCGameUiDesktop* desktop = game->GetGameUiDesktop();
	// Leaving early here or below keeps m_pCategoriesZone and the pages unset. PreUpdate tests
	// those pointers, so the Cancel key can still close the menu.
	if (m_pScene == nullptr || layer == nullptr || desktop == nullptr)
		return;
	if (!m_oScreen.CreateGameUiFromLevel(*m_pScene, c_rrK7OptionMenuUiDesc, *layer, desktop->GetRootRect()))
		return;
	m_pRoot = m_oScreen.GetWindow();
	if (m_pRoot == nullptr)
		return;
	// The tabs come first because this call finds each category's page and zone, which the three
	// page builders below need in order to place their rows.
	_InitCategoriesNavigableZone(*game);
	if (m_pProfile)
	{
		// _AddToPage takes no category argument and files each row under this member, so it must
		// be set before each builder runs.
		m_uBuildingCategory = oSK7OptionsCategory::Audio;
		_InitAudioNavZone(*game, *m_pScene, *m_pProfile);
		m_uBuildingCategory = oSK7OptionsCategory::Controls;
		_InitControlsNavZone(*game, *m_pScene, *m_pProfile);
		m_uBuildingCategory = oSK7OptionsCategory::Graphics;
		_InitGraphicsNavZone(*game, *m_pScene, *m_pProfile);
	}
	// Count means that no page is being built: from here on _AddToPage ignores its calls instead
	// of adding to the last page.
	m_uBuildingCategory = oSK7OptionsCategory::Count;
	// The controls page has just been built with its pad pictures hidden. Replaying the current
	// atlas through the listener chooses between the key rows and a picture without waiting for
	// the player to change device.
	if (oCGameInputDefList* defs = oCGameInputDefList::GrabSingle(); defs && defs->GetCurrentAtlas())
		_OnPadChanged(*defs->GetCurrentAtlas());
	_DressBackgrounds();
	oCUIWindow* content = oK7FindWidget<oCUIWindow>(m_pRoot, "CONTENT_FRAME");
	if (content)
	{
		// Hiding the frame at once first gives the fade on the next line a hidden state to start
		// from.
		content->HideRightNow();
		content->_SetVisible(true, false);
	}
	oK7Show(oK7FindWidget<oCUIWindow>(m_pRoot, "NEED_REBOOT_TITLE"), true, true);
	// This comes last because it reads which pad picture is visible, and that is settled only by
	// the _OnPadChanged call above.
	_CheckSelectInputNessecary();
}

void oCK7GameOptionsMenuGs::_DressBackgrounds()
{
	oIGame* game = GetGame();
	oIGameState* root = game ? game->GetStateStack().FindTopMostOfKind(*oCTRegisterClass<oCK7RootGs>::MetaClass()) : nullptr;
	oK7DressMenuBackground(m_pRoot, static_cast<oCK7RootGs*>(root), m_bOpenedInPlay, !m_bOpenedInPlay);
}

void oCK7GameOptionsMenuGs::_InitCategoriesNavigableZone(oCK7Game&)
{
	m_pCategoriesZone = oK7FindWidget<oCUINavigableZone>(m_pRoot, "CATEGORIES_FRAME_PC");
	oK7Show(oK7FindWidget<oCUIWindow>(m_pRoot, "CATEGORIES_FRAME_CONSOLE"), false, true);
	if (m_pCategoriesZone == nullptr)
		return;
	m_pCategoriesZone->_SetVisible(true, true);
	uint32_t index = 0;
	// A tab's position among its siblings is its category. The third child has index 2, becomes
	// m_aCategories[2] and owns the page CATEG_2_FRAME, so reordering the tabs in the level means
	// reordering the enum and the page names too.
	for (oCUIWindow* childPtr : m_pCategoriesZone->GetChildren())
	{
		// Children past the last category are ignored, which keeps the index inside m_aCategories.
		if (index >= oSK7OptionsCategory::Count)
			break;
		oCUIWindow& child = *childPtr;
		oSCategory& category = m_aCategories[index];
		// A child that is not navigable leaves a null tab. It still gets its page, but key
		// navigation and oK7TabOf will never match it.
		category.m_pTab = dynamic_cast<oCUINavigable*>(&child);
		category.m_pLabel = oK7FindWidget<oCUILabel>(&child, "LABEL");
		category.m_pTabBackground = oK7FindWidget<oCUIWindow>(&child, "BG");
		oCTString<char> pageName;
		oStringBlindFormat(pageName, "CATEG_{0}_FRAME", index);
		category.m_pPage = oK7FindWidgetById<oCUIScrollPanel>(m_pRoot, pageName);
		category.m_pZone = category.m_pPage ? oK7FindWidget<oCUINavigableZone>(category.m_pPage, "NAVIGATION_FRAME") : nullptr;
		if (category.m_pTab)
			category.m_pTab->SetNavEnabled(true);
		if (oCUIGameButton* button = oK7FindWidget<oCUIGameButton>(&child, "BUTTON"))
		{
			button->m_oOnActivated = oCUIGameButton::oTCall(this, &oCK7GameOptionsMenuGs::_OnCategoryPressed);
			button->m_oOnHovered = oCUIGameButton::oTCall(this, &oCK7GameOptionsMenuGs::_OnCategoryHover);
			button->m_oOnStandard = oCUIGameButton::oTCall(this, &oCK7GameOptionsMenuGs::_OnCategoryStandard);
		}
		oK7Show(category.m_pPage, index == 0, true);
		++index;
	}
	m_uCurrentCategory = oSK7OptionsCategory::Audio;
	// The linking sets the left and right neighbours that _SetCategSelected reads, and the inputs
	// must be set up before it tells them which way can be navigated. Hence the order of these
	// last calls.
	m_pCategoriesZone->LinkNavigablesAsHorizontalList();
	m_pCategoriesZone->SetDefaultSelection(m_aCategories[0].m_pTab);
	m_oCategoriesInputs.SetUp(*m_pCategoriesZone, *m_pRoot);
	_SetCategSelected(oSK7OptionsCategory::Audio);
}

// --- pages -----------------------------------------------------------------------------------------

void oCK7GameOptionsMenuGs::_AddToPage(oCOptionsMenuElementGameUi& element)
{
	// Outside the building phase of OnEnter the category is Count and the row is not recorded.
	if (m_uBuildingCategory >= oSK7OptionsCategory::Count)
		return;
	oSCategory& category = m_aCategories[m_uBuildingCategory];
	category.m_apElements.AddCopy(&element);
	// The navigable is stored even when it is null, so that both arrays keep the same length and
	// entry n of one belongs to entry n of the other. PreUpdate finds a navigable's index and uses
	// it as the element's index.
	category.m_apNavigables.AddCopy(oK7FindWidget<oCUINavigable>(element.GetWindow(), "OPTION_NAV"));
	// Each row starts in its unselected colours; _AssemblePage highlights the first one once the
	// page is complete.
	_SetOptionSelected(element, false, dynamic_cast<oCOptionsMenuKeyBindingElementGameUi*>(&element) != nullptr);
}

void oCK7GameOptionsMenuGs::_InitAudioNavZone(oCK7Game& game, oCK7GameScene& scene, oCK7SettingsProfile& profile)
{
	oSCategory& category = m_aCategories[oSK7OptionsCategory::Audio];
	if (category.m_pZone == nullptr)
		return;
	oCUINavigableZone& zone = *category.m_pZone;
	oCIntRect const rect = _RowRect(zone);
	struct oSVolume
	{
		char const* m_szCaption;
		float oCK7SettingsProfile::*m_pValue;
		void (oCK7GameOptionsMenuGs::*m_pChanged)(oCOptionsMenuElementGameUi&);
	};
	// Each entry joins a caption, the profile's value and the callback for one volume, so the loop
	// below can build the three rows alike. Member pointers let the table be static while the
	// profile differs between visits.
	static oSVolume const c_aVolumes[] = {
		{"Option_Sfx", &oCK7SettingsProfile::m_fEffectsVolume, &oCK7GameOptionsMenuGs::_FxVolumeChanged},
		{"Option_Music", &oCK7SettingsProfile::m_fMusicVolume, &oCK7GameOptionsMenuGs::_MusicVolumeChanged},
		{"Option_Speech", &oCK7SettingsProfile::m_fVoicesVolume, &oCK7GameOptionsMenuGs::_VoiceVolumeChanged},
	};
	for (oSVolume const& volume : c_aVolumes)
	{
		oCOptionsMenuRatioElementGameUi* row = AddRatioOption(scene, c_rrK7OptionMenuGaugeElementUiDesc, zone, rect);
		// The row gets the address of the profile's own float. That is why the callbacks take no
		// value: they only apply what the profile already holds.
		row->Init(_Common(volume.m_szCaption), &(profile.*volume.m_pValue), 0.f, 1.f, 0.05f);
		row->m_oPlayerChange.Add(this, volume.m_pChanged);
		_AddToPage(*row);
	}
	oCOptionsMenuToggleElementGameUi* subtitles = AddToggleOption(scene, c_rrK7OptionMenuToggleElementUiDesc, zone, rect);
	subtitles->Init(_Common("Option_SubtitleCinematic"), &profile.m_bCinematicSubtitles, _Common("PopUp_Yes"), _Common("PopUp_No"));
	subtitles->m_oPlayerChange.Add(this, &oCK7GameOptionsMenuGs::_SubtitlesChanged);
	_AddToPage(*subtitles);
	oCTResourcePtr<oCLocalText> const& names = game.GrabLanguagesTexts();
	// A language the names table does not know is not offered: it could
	// only read as its symbol.
	auto const offered = [&names](oCTBuffer<oSLanguage::EType const> languages, oCTVector<oSLanguage::EType>& out) {
		// The lists are members and outlast the screen, so without clearing them a second visit
		// would add every language again.
		out.Clear();
		for (oSLanguage::EType language : languages)
			if (names && names->FindIndexFromId(oSLanguage::GetSymbol(language)) != oCLocalText::c_uNoRow)
				out.AddCopy(language);
	};
	// Two conditions guard the text language: the menu was opened where languages may be chosen,
	// and this edition allows a choice. The voice language below needs only the first.
	if (m_bLanguagesOffered && oK7Sku::CanChooseLanguage())
	{
		offered(oK7GetLangs(), m_aeTextLanguages);
		oCOptionsMenuLanguageElementGameUi* row = AddLanguageOption(scene, c_rrK7OptionMenuStringElementUiDesc, zone, rect);
		// The star marks a setting that takes effect after a restart. The same mark is on the
		// graphics rows whose callback sets m_bRestartNeeded, so caption and callback must be kept
		// in step.
		oCTString<char> caption("*");
		caption += _Common("Option_Language");
		// The row keeps to the filtered list passed by address, which is why that list is a member
		// and not a local of this function.
		row->Init(caption, c_sK7DefaultGameKind, profile.m_eTextLanguage, names, _Common("Option_Default"), &m_aeTextLanguages);
		row->m_oPlayerChange.Add(this, &oCK7GameOptionsMenuGs::_LanguagesChanged);
		_AddToPage(*row);
	}
	if (m_bLanguagesOffered)
	{
		offered(oK7GetAudioLangs(), m_aeVoiceLanguages);
		oCOptionsMenuLanguageElementGameUi* row = AddLanguageOption(scene, c_rrK7OptionMenuStringElementUiDesc, zone, rect);
		row->Init(_Common("Option_Language_Voice"), c_sK7DefaultGameKind, profile.m_eVoiceLanguage, names, _Common("Option_Default"),
			&m_aeVoiceLanguages);
		row->m_oPlayerChange.Add(this, &oCK7GameOptionsMenuGs::_VoiceLanguagesChanged);
		_AddToPage(*row);
	}
	// No Add helper is used for this row type, so the element is created here and handed to
	// AddOption, which has to come before Init just as the helpers do for the other rows.
	oFModOptionsMenuAudioDriverElementGameUi* driver = oNew<oFModOptionsMenuAudioDriverElementGameUi>();
	AddOption(*driver, scene, c_rrK7OptionMenuStringElementUiDesc, zone, rect);
	driver->Init(_Common("Option_AudioOutput"), &profile.m_iAudioDriver, _Common("Option_Default"));
	driver->m_oPlayerChange.Add(this, &oCK7GameOptionsMenuGs::_AudioDriverChanged);
	_AddToPage(*driver);
	_AssemblePage(category, 8);
}

void oCK7GameOptionsMenuGs::_InitControlsNavZone(oCK7Game&, oCK7GameScene& scene, oCK7SettingsProfile& profile)
{
	oSCategory& category = m_aCategories[oSK7OptionsCategory::Controls];
	for (unsigned i = 0; i < 3; ++i)
	{
		// The pictures are looked up even when the page has no zone for rows, since a pad player
		// sees a picture in place of the rows. They stay hidden until _OnPadChanged picks one.
		m_apControllers[i] = category.m_pPage ? oK7FindWidgetById<oCUIWindow>(category.m_pPage, oCTStr<char>(c_aszControllerPictures[i])) : nullptr;
		if (m_apControllers[i])
			m_apControllers[i]->HideRightNow();
	}
	if (category.m_pZone)
	{
		oCUINavigableZone& zone = *category.m_pZone;
		oCIntRect const rect = _RowRect(zone);
		for (unsigned control = 0; control < oSK7KeyboardControl::Count; ++control)
		{
			// Skipped controls leave no gap in the page's arrays, so a row's index is not its
			// control number once one has been left out.
			if (!oK7IsBindableInMenu(control))
				continue;
			oCOptionsMenuKeyBindingElementGameUi* row = AddKeyBindingOption(scene, c_rrK7OptionMenuKeyBindingElementUiDesc, zone, rect);
			oCK7Game* game = _Game();
			// The row works on the profile's own binding for this control, obtained by reference
			// or pointer from the profile, and carries both a translated name and the control's
			// label.
			row->Init(game ? game->GetCommonLocalText(oSK7KeyboardControl::GetLocalTextValue(control)) : oCTStr<char>(),
				profile.GrabControlKeyboard(control), oSK7KeyboardControl::GetLabel(control), _Common("OptionText_PressKey"), true, true, false);
			row->m_oPlayerChange.Add(this, &oCK7GameOptionsMenuGs::_OnOptionPushed);
			_AddToPage(*row);
		}
		_AssemblePage(category, 26);
	}
	m_oBottomInputs.SetUp(*m_pRoot);
	m_oTitle.SetUp(*m_pRoot, true);
	// This label tells what the second action key does. It starts as the reset text and
	// _CheckSelectInputNessecary changes it to the vibration state on the pad page.
	if (oCUIWindow* other = oK7FindWidget<oCUIWindow>(m_pRoot, "OTHER_INPUT"))
		m_pOtherInputLabel = oK7FindWidget<oCUILabel>(other, "LABEL");
	if (m_pOtherInputLabel)
		m_pOtherInputLabel->SetTitle(_Common("OptionText_Reset"));
}

void oCK7GameOptionsMenuGs::_InitGraphicsNavZone(oCK7Game&, oCK7GameScene& scene, oCK7SettingsProfile& profile)
{
	oSCategory& category = m_aCategories[oSK7OptionsCategory::Graphics];
	if (category.m_pZone == nullptr)
		return;
	oCUINavigableZone& zone = *category.m_pZone;
	oCIntRect const rect = _RowRect(zone);
	oCTStr<char> const yes = _Common("PopUp_Yes");
	oCTStr<char> const no = _Common("PopUp_No");
	auto const restartCaption = [this](char const* id) {
		oCTString<char> caption("*");
		caption += _Common(id);
		return caption;
	};
	oCOptionsMenuRatioElementGameUi* gamma = AddRatioOption(scene, c_rrK7OptionMenuGaugeElementUiDesc, zone, rect);
	gamma->Init(_Common("OptionText_Gamma"), &profile.m_fGamma, 0.f, 1.f, 0.05f);
	gamma->m_oPlayerChange.Add(this, &oCK7GameOptionsMenuGs::_GraphicsChanged);
	_AddToPage(*gamma);
	struct oSSwitch
	{
		char const* m_szCaption;
		bool oCK7SettingsProfile::*m_pValue;
		bool m_bRestart;
	};
	// The restart flag picks both the starred caption and the callback, so a switch cannot have
	// one without the other. Entries with the flag set only mark the restart, while the others
	// apply the graphics settings at once.
	auto const addSwitch = [&](oSSwitch const& entry) {
		oCOptionsMenuToggleElementGameUi* row = AddToggleOption(scene, c_rrK7OptionMenuToggleElementUiDesc, zone, rect);
		row->Init(entry.m_bRestart ? oCTStr<char>(restartCaption(entry.m_szCaption)) : _Common(entry.m_szCaption), &(profile.*entry.m_pValue), yes,
			no);
		row->m_oPlayerChange.Add(
			this, entry.m_bRestart ? &oCK7GameOptionsMenuGs::_GraphicsNeedRebootChanged : &oCK7GameOptionsMenuGs::_GraphicsChanged);
		_AddToPage(*row);
	};
	addSwitch({"Option_Windowed", &oCK7SettingsProfile::m_bWindowed, true});
	addSwitch({"Option_VSync", &oCK7SettingsProfile::m_bVerticalSync, true});
	oCOptionsMenuDisplayScreenElementGameUi* screen = AddScreenDisplayOption(scene, c_rrK7OptionMenuStringElementUiDesc, zone, rect);
	screen->Init(restartCaption("Option_DisplayScreen"), &profile.m_sScreenName, _Common("Option_Default"));
	screen->m_oPlayerChange.Add(this, &oCK7GameOptionsMenuGs::_GraphicsNeedRebootChanged);
	_AddToPage(*screen);
	oCOptionsMenuDisplayResolutionElementGameUi* resolution =
		AddScreenResolutionOption(scene, c_rrK7OptionMenuStringElementUiDesc, zone, rect);
	// The resolution row is given the screen row, so the screen row has to be created first.
	resolution->Init(restartCaption("Option_Resolution"), &profile.m_oResolution, screen, _Common("Option_Default"));
	resolution->m_oPlayerChange.Add(this, &oCK7GameOptionsMenuGs::_GraphicsNeedRebootChanged);
	_AddToPage(*resolution);
	static oSSwitch const c_aEffects[] = {
		{"Option_Bloom", &oCK7SettingsProfile::m_bBloom, false},
		{"Option_AmbientOcclusion", &oCK7SettingsProfile::m_bAmbientOcclusion, false},
		{"Option_IndirectLighting", &oCK7SettingsProfile::m_bIndirectLighting, false},
		{"Option_DepthofField", &oCK7SettingsProfile::m_bDepthOfField, false},
	};
	for (oSSwitch const& entry : c_aEffects)
		addSwitch(entry);
	_AssemblePage(category, 8);
}

void oCK7GameOptionsMenuGs::_AssemblePage(oSCategory& category, int divisions)
{
	oCUINavigableZone* zone = category.m_pZone;
	oCUIScrollPanel* page = category.m_pPage;
	if (zone == nullptr)
		return;
	int32_t rowsHeight = 0;
	// The height is the lowest bottom edge of the rows, not the sum of their heights, so gaps
	// between rows are counted. Two rows of 72 at 0 and 80 give 152.
	for (oCOptionsMenuElementGameUi* element : category.m_apElements)
		if (oCUIWindow* window = element->GetWindow())
			rowsHeight = std::max(rowsHeight, window->GetPosition().m_iY + window->GetHeight());
	if (page && page->GetContentLayer())
	{
		oCUIWindow* content = page->GetContentLayer();
		// The width is read before the zone is moved to its new parent, and then given to both the
		// zone and the content layer.
		int32_t const width = zone->GetWidth();
		// The zone is taken from its old parent before it joins the scrolled layer, so that it
		// does not stay a child of both.
		if (zone->GetParent())
			zone->GetParent()->RemoveChild(*zone);
		content->AddChild(*zone);
		zone->SetPosition(0, 0);
		zone->SetSize(width, rowsHeight, true);
		content->SetSize(width, rowsHeight, true);
		// A larger divisor makes a finer wheel step: rows 576 high with 8 divisions scroll 72 at a
		// time. The minimum of 1 keeps the wheel step from being zero on an empty or very short
		// page.
		page->m_uWheelStep = uint32_t(std::max(1, rowsHeight / divisions));
		page->ComputeScrollSize();
	}
	zone->LinkNavigablesAsVerticalList();
	oCUINavigable* first = category.m_apNavigables.IsEmpty() ? nullptr : category.m_apNavigables[0];
	zone->SetDefaultSelection(first);
	// Focusing also scrolls the row into view, so it waits until the scroll size has been
	// computed.
	if (!category.m_apElements.IsEmpty())
		_FocusOption(category, 0);
}

// --- focus -----------------------------------------------------------------------------------------

void oCK7GameOptionsMenuGs::_FocusOption(oSCategory& category, int32_t index)
{
	if (index < 0 || uint32_t(index) >= category.m_apElements.GetLength())
		return;
	// The old row loses its colours before the new one gains them. With that order, focusing the
	// row that is already highlighted ends with it still highlighted.
	if (category.m_iHighlighted >= 0 && uint32_t(category.m_iHighlighted) < category.m_apElements.GetLength())
	{
		oCOptionsMenuElementGameUi& previous = *category.m_apElements[uint32_t(category.m_iHighlighted)];
		_SetOptionSelected(previous, false, dynamic_cast<oCOptionsMenuKeyBindingElementGameUi*>(&previous) != nullptr);
	}
	category.m_iHighlighted = index;
	oCOptionsMenuElementGameUi& element = *category.m_apElements[uint32_t(index)];
	_SetOptionSelected(element, true, dynamic_cast<oCOptionsMenuKeyBindingElementGameUi*>(&element) != nullptr);
	oCUIWindow* window = element.GetWindow();
	if (category.m_pPage && window)
		category.m_pPage->ViewScrollTopBottom(window->GetPosition().m_iY, window->GetPosition().m_iY + window->GetHeight());
}

void oCK7GameOptionsMenuGs::_SetOptionSelected(oCOptionsMenuElementGameUi& element, bool selected, bool keyBinding)
{
	// Text and background always take opposite colours: black on white when selected, white on
	// black otherwise.
	oCColor const& text = selected ? oK7Colors::Black : oK7Colors::White;
	oCColor const& background = selected ? oK7Colors::White : oK7Colors::Black;
	if (oCUILabel* title = element.GetTitleLabel())
		title->SetTextColor(text);
	if (oCUILabel* value = element.GetValueLabel())
		value->SetTextColor(text);
	// Key binding rows skip the recolouring of the left and right buttons; the callers find out by
	// a cast whether the row is one.
	if (!keyBinding)
		for (oCUIGameButton* arrow : {element.GetLeftButton(), element.GetRightButton()})
			if (arrow)
				for (oCUIWindow* child : arrow->GetChildren())
				{
					child->SetTextColor(text);
					if (oCUIPicture* picture = dynamic_cast<oCUIPicture*>(child))
						picture->SetColor(text);
				}
	oCUIWindow* window = element.GetWindow();
	if (window == nullptr)
		return;
	if (oCUISplitPicture* back = oK7FindWidget<oCUISplitPicture>(window, "BACKGROUND"))
		back->SetColor(background);
	if (oCUIScrollBar* bar = oK7FindWidget<oCUIScrollBar>(window, "VALUE_SCROLLBAR"))
		for (oCUIScrollBar::oSTextureSetup& part : bar->m_aTextures)
			part.m_oColor = text;
	for (char const* id : {"SCROLLBAR_BG", "SCROLLBAR_CENTER"})
		if (oCUISplitPicture* part = oK7FindWidgetById<oCUISplitPicture>(window, oCTStr<char>(id)))
			part->SetColor(text);
	oCUIPicture* arrows[4] = {oK7FindWidget<oCUIPicture>(window, "UP"), oK7FindWidget<oCUIPicture>(window, "DOWN"),
		oK7FindWidget<oCUIPicture>(window, "LEFT"), oK7FindWidget<oCUIPicture>(window, "RIGHT")};
	// The four arrow pictures are tinted only as a complete set; a row that lacks any of them is
	// left as it is.
	if (arrows[0] && arrows[1] && arrows[2] && arrows[3])
		for (oCUIPicture* arrow : arrows)
			arrow->SetColor(text);
}

// --- tabs ------------------------------------------------------------------------------------------

void oCK7GameOptionsMenuGs::_SelectCategory(uint32_t category)
{
	if (category >= oSK7OptionsCategory::Count)
		return;
	m_uCurrentCategory = category;
	// Pages switch at once, without a fade, so two pages are not seen over each other.
	for (uint32_t i = 0; i < oSK7OptionsCategory::Count; ++i)
		oK7Show(m_aCategories[i].m_pPage, i == category, true);
	_SetCategSelected(category);
	_CheckSelectInputNessecary();
}

void oCK7GameOptionsMenuGs::_SetCategSelected(uint32_t category)
{
	// The category indexes the array directly, so it must be below Count; _SelectCategory checks
	// this first. An end tab has no neighbour on one side, and that direction is then reported as
	// closed.
	if (m_pCategoriesZone)
		for (bool left : {true, false})
		{
			oCUINavigable const* tab = m_aCategories[category].m_pTab;
			oCUINavigable const* next = tab ? (left ? tab->GetLeftNeighbour() : tab->GetRightNeighbour()) : nullptr;
			m_oCategoriesInputs.SetCanNavigate(left, next && next->IsNavEnabled());
		}
	// The previous tab is restored only if it differs from the new one. At first opening the index
	// is -1 and there is nothing to restore.
	if (m_iHighlightedTab >= 0 && uint32_t(m_iHighlightedTab) != category)
	{
		oSCategory& previous = m_aCategories[uint32_t(m_iHighlightedTab)];
		oK7Show(previous.m_pTabBackground, false, false);
		if (previous.m_pLabel)
			previous.m_pLabel->SetTextColor(oK7Colors::White);
	}
	m_iHighlightedTab = int32_t(category);
	oK7Show(m_aCategories[category].m_pTabBackground, true, false);
	if (m_aCategories[category].m_pLabel)
		m_aCategories[category].m_pLabel->SetTextColor(oK7Colors::Black);
}

namespace
{
	// The tab whose button raised the event.
	template <class T>
	int32_t oK7TabOf(oCUIEvent& event, T const& categories)
	{
		oCUIWindow const* source = event.m_pWindow;
		// The event comes from a button inside the tab, so the search climbs from that window
		// through its parents until it meets a tab. A category without a tab never matches, as the
		// climbing pointer is not null inside the loop.
		for (uint32_t i = 0; i < oSK7OptionsCategory::Count; ++i)
			for (oCUIWindow const* w = source; w; w = w->GetParent())
				if (w == categories[i].m_pTab)
					return int32_t(i);
		return -1;
	}
} // namespace

void oCK7GameOptionsMenuGs::_OnCategoryPressed(oCUIEvent& event)
{
	int32_t const tab = oK7TabOf(event, m_aCategories);
	if (tab >= 0)
		_SelectCategory(uint32_t(tab));
}

void oCK7GameOptionsMenuGs::_OnCategoryHover(oCUIEvent& event)
{
	int32_t const tab = oK7TabOf(event, m_aCategories);
	// The current tab is left out here and in _OnCategoryStandard: its black text on the lit
	// background must survive the mouse passing over it.
	if (tab >= 0 && uint32_t(tab) != m_uCurrentCategory && m_aCategories[tab].m_pLabel)
		m_aCategories[tab].m_pLabel->SetTextColor(oCColor(c_afTabHoverColour[0], c_afTabHoverColour[1], c_afTabHoverColour[2], c_afTabHoverColour[3]));
}

void oCK7GameOptionsMenuGs::_OnCategoryStandard(oCUIEvent& event)
{
	int32_t const tab = oK7TabOf(event, m_aCategories);
	if (tab >= 0 && uint32_t(tab) != m_uCurrentCategory && m_aCategories[tab].m_pLabel)
		m_aCategories[tab].m_pLabel->SetTextColor(oK7Colors::White);
}

// --- controllers -----------------------------------------------------------------------------------

void oCK7GameOptionsMenuGs::_OnPadChanged(oCGameInputAtlas const& atlas)
{
	oCGameInputDefList const* defs = oCGameInputDefList::GetSingle();
	oCTStr<char> const id = defs ? defs->FindIdFromAtlas(atlas) : oCTStr<char>();
	// Exactly one of the three flags ends up set. For PAD_DS4 it is the Sony one: the key rows
	// fade out, picture 1 appears and the scroll bar goes. For the keyboard both pictures go and
	// the rows return.
	m_bKeyboard = id == oCTStr<char>(oCGameInputDefList::c_sKeyboardInputId);
	m_bSonyPad = !m_bKeyboard && (id == oCTStrLiteral<char>("PAD_DS3") || id == oCTStrLiteral<char>("PAD_DS4"));
	// Every other pad (Xbox ones, and those without a picture of their own)
	// shows the Xbox-style picture.
	m_bMicrosoftPad = !m_bKeyboard && !m_bSonyPad;
	oSCategory& controls = m_aCategories[oSK7OptionsCategory::Controls];
	oK7Show(controls.m_pZone, m_bKeyboard, false);
	oK7Show(m_apControllers[0], m_bMicrosoftPad, false);
	oK7Show(m_apControllers[1], m_bSonyPad, false);
	oK7Show(m_apControllers[2], false, true);
	if (controls.m_pPage)
		controls.m_pPage->SetScrollBarVisible(m_bKeyboard);
	// On the other tabs the bottom texts do not depend on the device, and _SelectCategory
	// refreshes them when the controls tab is opened.
	if (m_uCurrentCategory == oSK7OptionsCategory::Controls)
		_CheckSelectInputNessecary();
}

bool oCK7GameOptionsMenuGs::_IsPadControls() const
{
	if (m_uCurrentCategory != oSK7OptionsCategory::Controls)
		return false;
	// The answer comes from the pictures themselves, not from the pad flags, so it is true only if
	// a picture was found in the level and is shown.
	for (oCUIWindow const* picture : m_apControllers)
		if (picture && picture->IsVisible())
			return true;
	return false;
}

void oCK7GameOptionsMenuGs::_CheckSelectInputNessecary()
{
	bool const pad = _IsPadControls();
	// The pad page has nothing to select: it shows a picture, and its one action is the vibration
	// switch on the second key.
	m_oBottomInputs.SetSelectBtnVisible(!pad);
	if (m_pOtherInputLabel == nullptr)
		return;
	if (pad && m_pProfile)
	{
		oCTString<char> text;
		oStringBlindFormat(text, _Common("OptionText_Vibration"), _Common(m_pProfile->m_bVibration ? "OptionText_On" : "OptionText_Off"));
		m_pOtherInputLabel->SetTitle(text);
	}
	else
		m_pOtherInputLabel->SetTitle(_Common("OptionText_Reset"));
}

// --- update ----------------------------------------------------------------------------------------

void oCK7GameOptionsMenuGs::PreUpdate(oSTime const&)
{
	oCK7Game* game = _Game();
	if (game == nullptr || !HasFocus(false) || AskedForPop())
		return;
	// Closing takes at least two updates: Cancel sets the flag, and a later update acts on it. If
	// a restart is needed the message is pushed once; after that neither branch runs, and
	// _NeedRebootMsgResult does the popping.
	if (m_bClosing)
	{
		if (m_bRestartNeeded && !m_bRebootMsgShown)
			_NeedRebootMsg();
		else if (!m_bRestartNeeded)
			AskPopThisStateRec();
		return;
	}
	// The key that opened the screen is still down in its first frame.
	if (m_bFirstUpdate)
	{
		m_bFirstUpdate = false;
		return;
	}
	if (m_pCategoriesZone)
	{
		oK7UpdateMenuCategoriesNavigation(*game, *m_pCategoriesZone, 1, &m_oCategoriesInputs);
		// Navigation only moves the zone's current tab. Comparing it with each tab turns that move
		// into a change of page.
		for (uint32_t i = 0; i < oSK7OptionsCategory::Count; ++i)
			if (m_aCategories[i].m_pTab && m_pCategoriesZone->GetCurrent() == m_aCategories[i].m_pTab && i != m_uCurrentCategory)
				_SelectCategory(i);
	}
	// The category is read after the tabs were handled, so a change of tab in this update already
	// navigates the new page's rows.
	oSCategory& category = m_aCategories[m_uCurrentCategory];
	if (category.m_pZone && !_IsPadControls())
	{
		oK7UpdateMenuNavigation(*game, *category.m_pZone, 3, true);
		oCUINavigable const* current = category.m_pZone->GetCurrent();
		// Find overwrites this with the position it found, and that position serves as the row's
		// index in m_apElements as well.
		unsigned index = category.m_apNavigables.GetLength();
		if (current && category.m_apNavigables.Find(const_cast<oCUINavigable*>(current), &index) && int32_t(index) != category.m_iHighlighted)
			_FocusOption(category, int32_t(index));
	}
	oCInputKeyAction& cancel = game->GrabMenuKey(oCK7Game::CancelKey);
	if (cancel._GetAndEat(cancel.GetJustStroke()))
		m_bClosing = true;
	oCInputKeyAction& reset = game->GrabMenuKey(oCK7Game::ReplayCampSecondKey);
	// The stroke is consumed before the scene and profile are tested. Those tests are what lets
	// _ResetCurrentCategory use the profile without checking it.
	if (reset._GetAndEat(reset.GetJustStroke()) && m_pScene && m_pProfile)
		_ResetCurrentCategory();
}

void oCK7GameOptionsMenuGs::_ResetCurrentCategory()
{
	// Both the vibration switch and the controls reset change what is
	// saved, so they mark the settings as the other resets do.
	if (_IsPadControls())
	{
		m_pProfile->SetEnableVibration(!m_pProfile->m_bVibration);
		m_bSettingsModified = true;
		_CheckSelectInputNessecary();
		return;
	}
	switch (m_uCurrentCategory)
	{
	case oSK7OptionsCategory::Controls:
		m_pProfile->ResetControls();
		break;
	case oSK7OptionsCategory::Graphics:
		m_pProfile->ResetGraphics();
		m_pProfile->ApplyGraphicsSettings();
		// Some graphics rows take effect only after a restart and the reset covers the whole
		// group, so the message is asked for without comparing old and new values.
		m_bRestartNeeded = true;
		break;
	default:
		m_pProfile->ResetAudio();
		m_pProfile->ApplyAudioSettings();
		// Languages are reset only where the player could have chosen them. In play, a reset of
		// the audio page therefore leaves them alone.
		if (m_bLanguagesOffered)
		{
			m_pProfile->ResetVoiceLanguage();
			m_bVoiceLanguageChanged = true;
			if (oK7Sku::CanChooseLanguage())
			{
				m_pProfile->ResetLanguage();
				m_bRestartNeeded = true;
			}
		}
		break;
	}
	m_bSettingsModified = true;
	// The reset changed the profile behind the rows' backs, so they have to be told to show the
	// new values.
	RefreshDisplayedOptions();
}

void oCK7GameOptionsMenuGs::_NeedRebootMsg()
{
	// Setting this before the push keeps PreUpdate from opening a second message.
	m_bRebootMsgShown = true;
	oCK7ModalSystemMessageGs* box = oNew<oCK7ModalSystemMessageGs>();
	box->Initialize(_Common("OptionText_NeedReboot_Title"), _Common("OptionText_NeedReboot_Desc"), oSModalSystemMessageMode::OkOnly);
	box->m_oResultCall = oCModalSystemMessageGs::oTResultCall(this, &oCK7GameOptionsMenuGs::_NeedRebootMsgResult);
	box->m_bUseInGameBackground = m_bOpenedInPlay;
	AskPushChildState(*box);
}

void oCK7GameOptionsMenuGs::_NeedRebootMsgResult(oCModalSystemMessageGs const&, bool) { AskPopThisStateRec(); }

// --- change callbacks ------------------------------------------------------------------------------

void oCK7GameOptionsMenuGs::_PlayVolumeSample(char const* window)
{
	// The samples are windows of the scene's HUD; when no HUD has been created the volume still
	// changes, but silently.
	if (m_pScene == nullptr || !m_pScene->GrabHud().IsCreated())
		return;
	oCUIWindow* root = m_pScene->GrabHud().GetRootWindow();
	oCK7BasicHud::PlayFx(oK7FindWidgetById<oCUIVfxWindow>(root, oCTStr<char>(window)), true);
}

void oCK7GameOptionsMenuGs::_FxVolumeChanged(oCOptionsMenuElementGameUi&)
{
	m_bSettingsModified = true;
	// The settings are applied before the sample is played, so that the player hears it at the new
	// volume. The music and voice callbacks keep the same order.
	m_pProfile->ApplyAudioSettings();
	_PlayVolumeSample("FX_VOLUME_SOUND");
}

void oCK7GameOptionsMenuGs::_MusicVolumeChanged(oCOptionsMenuElementGameUi&)
{
	m_bSettingsModified = true;
	m_pProfile->ApplyAudioSettings();
	_PlayVolumeSample("MUSIC_VOLUME_SOUND");
}

void oCK7GameOptionsMenuGs::_VoiceVolumeChanged(oCOptionsMenuElementGameUi&)
{
	m_bSettingsModified = true;
	m_pProfile->ApplyAudioSettings();
	_PlayVolumeSample("VOICE_VOLUME_SOUND");
}

void oCK7GameOptionsMenuGs::_LanguagesChanged(oCOptionsMenuElementGameUi&)
{
	if (m_pRoot)
		m_oTitle.SetUp(*m_pRoot, false);
	m_bSettingsModified = true;
	// The new text language is not loaded here; it is only stored, and the player is told on
	// leaving that a restart is needed.
	m_bRestartNeeded = true;
}

void oCK7GameOptionsMenuGs::_VoiceLanguagesChanged(oCOptionsMenuElementGameUi&)
{
	m_bSettingsModified = true;
	// Only a mark is set, and OnExit does the work. Stepping through several languages thus
	// applies just the last one.
	m_bVoiceLanguageChanged = true;
}

void oCK7GameOptionsMenuGs::_AudioDriverChanged(oCOptionsMenuElementGameUi&)
{
	m_bSettingsModified = true;
	m_pProfile->ApplyAudioDriverSettings();
}

void oCK7GameOptionsMenuGs::_GraphicsChanged(oCOptionsMenuElementGameUi&)
{
	m_bSettingsModified = true;
	m_pProfile->ApplyGraphicsSettings();
}

void oCK7GameOptionsMenuGs::_GraphicsNeedRebootChanged(oCOptionsMenuElementGameUi&)
{
	m_bSettingsModified = true;
	m_bRestartNeeded = true;
}

// --- exit ------------------------------------------------------------------------------------------

void oCK7GameOptionsMenuGs::OnExit(oSTime const& time)
{
	oCGameOptionsMenuGs::OnExit(time);
	// The entries hold plain pointers to windows of the screen destroyed below, so they are
	// emptied before those windows go.
	for (oSCategory& category : m_aCategories)
		category = oSCategory();
	if (m_bVoiceLanguageChanged && m_pProfile)
	{
		m_pProfile->ApplyVoiceLanguageSettings();
		if (oIGame* game = GetGame())
		{
			// The music is started again after the voice language has been applied, then put back
			// on the main menu's sequence.
			oK7ControlGlobalMusicStart(*game);
			oK7ControlGlobalMusicSequence(*game, oSK7MainMenuMusicSequence::Menu);
		}
	}
	// OnEnter can return before the screen is created, so there may be nothing to destroy.
	if (m_oScreen.GetScene())
		m_oScreen.DestroyGameUi();
	m_pRoot = nullptr;
	m_pCategoriesZone = nullptr;
	m_pOtherInputLabel = nullptr;
	for (oCUIWindow*& picture : m_apControllers)
		picture = nullptr;
	m_oBottomInputs = oCK7BottomNavigateInputs();
	m_oCategoriesInputs = oCK7CategoriesNavigateInputs();
	m_oTitle = oCK7MenuTitle();
	m_iHighlightedTab = -1;
	// The listener is withdrawn only if OnEnter added it. Left in place, a later change of pad
	// would still call this state after it has closed.
	if (m_bListeningPad)
		if (oCGameInputDefList* defs = oCGameInputDefList::GrabSingle())
			defs->GrabOnRecomputeCurrentController().Remove(this, &oCK7GameOptionsMenuGs::_OnPadChanged);
	m_bListeningPad = false;
	oCK7SavesSceneContext* saves = m_pScene ? m_pScene->GetSavesContext() : nullptr;
	if (m_bSettingsModified && saves)
	{
		// Out of play the context takes no request: this one it does.
		bool const enabled = saves->m_bRequestsEnabled;
		// The old value is put back after the save, so the context goes on accepting or refusing
		// other requests as before.
		saves->m_bRequestsEnabled = true;
		saves->SaveSettings();
		saves->m_bRequestsEnabled = enabled;
	}
	// The profile is dropped last, because applying the voice language above still needs it.
	m_pProfile = nullptr;
}
