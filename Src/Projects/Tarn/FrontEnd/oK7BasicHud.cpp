/*
 * Builds the in-game HUD from a level description, finds its windows by identifier and drives the
 * basic ones: skip frame, black screen, labels, saving icon and effects. Create makes the window
 * tree through the holder, looks the widgets up, fills the two player records and sets the
 * starting visibility. The pointers kept from that lookup aim into the tree, so Destroy clears
 * them along with it. Update then runs once per frame, following a resize before it advances the
 * gauges, hearts, quest and world panels and the black screen. A missing window leaves a null
 * pointer, which the code here tests before use.
 */
#include "Tarn/FrontEnd/oK7BasicHud.h"

#include "Engine/App/oGameUiDesktop.h"
#include "Engine/App/oWindowDescHolder.h"
#include "Engine/Objects/o2dWindowDescGo.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Game/Ui/oUIVfxWindow.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Strings/oFormat.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/FrontEnd/oK7BasicHudSettingsGo.h"
#include "Tarn/FrontEnd/oK7HudLookup.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Ui/oUIGauge.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIPicture.h"
#include "Ui/oUIWindow.h"

#include <algorithm>

oCResourceRef const c_rrK7BasicHudUiDesc(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("R5Proto/UI/HUD.level.ot"));

namespace
{
	// The position in this table is the effect's number: GetFxName and _LookUp both index it that
	// way, so an entry cannot move without its enumerator. The strings are also the window
	// identifiers searched for, and must match the description letter for letter.
	char const* const c_aszFxNames[oCK7BasicHud::FxCount] = {"NOT_ENOUGHT_GAUGE", "NOT_ENOUGHT_GAUGE_GOR", "DOLMAR_WHEEL_OPEN",
		"DOLMAR_WHEEL_CLOSE", "SPECIAL_WHEEL_OPEN", "SPECIAL_WHEEL_CLOSE", "SHOP_OPEN", "CAMP_SCORING", "GAME_MENU", "PAUSE_MENU",
		"BUY_SHOP_ITEM", "UNLOCK_LEVER", "QUEST_VALIDATE", "RAIDER_ALERT_GAUGE_UP", "RAIDER_ALERT_GAUGE_DOWN", "BUTTON_CLICK",
		"BUTTON_SELECTED", "BUTTON_UNVALID", "CANNOT_BUY", "SWITCH_HERO_BRANNIC", "SWITCH_HERO_GORVALD", "SCORING_CATEG_SHOW",
		"SCORING_GAUGE", "SCORING_GAUGE_END", "SCORING_MEDAL_UNLOCK", "TUTO_SHOW", "SECONDARY_QUEST_UNLOCK", "FX_VOLUME_SOUND",
		"MUSIC_VOLUME_SOUND", "VOICE_VOLUME_SOUND"};

	// How Create leaves the panels whose operations are still to come.
	enum class EInitial
	{
		// Hidden at once, without a fade.
		HideNow,
		// Hidden through the window's own fade.
		FadeOut,
		// Made visible at once first, so that the fade out starts from a shown window.
		ShowThenFadeOut,
	};
	struct oSInitialState
	{
		char const* m_szId;
		EInitial m_eHow;
	};
	// Applied in order by _InitialStates; an identifier absent from the description is passed
	// over, so a screen may lack some of these panels.
	oSInitialState const c_aInitialStates[] = {
		{"POPUP_INTERACTION", EInitial::FadeOut},
		{"SCORE_FRAME", EInitial::FadeOut},
		{"XBOX_PLAYER2_ENGAGEMENT", EInitial::HideNow},
		{"100_PER_FRAME", EInitial::HideNow},
		{"POPUP_QUEST_MESSAGE", EInitial::HideNow},
		{"BOSSBAR_FRAME", EInitial::HideNow},
		{"SUBTITLE_FRAME", EInitial::HideNow},
		{"SUBTITLE_FRAME_SEC", EInitial::HideNow},
		{"SUBTITLE_FRAME_AMBIENCE", EInitial::HideNow},
		{"COLLECTIBLE_FRAME", EInitial::ShowThenFadeOut},
		{"CHEAT_FEEDBACK", EInitial::HideNow},
		{"SKIP_FRAME", EInitial::FadeOut},
		{"POPUP_DISCOVERY_MESSAGE", EInitial::FadeOut},
		{"TUTO_FRAME", EInitial::HideNow},
		{"MAIN_QUEST", EInitial::HideNow},
	};
}

// A number past the end gives an empty string instead of reading outside the table.
char const* oCK7BasicHud::GetFxName(unsigned fx) { return fx < FxCount ? c_aszFxNames[fx] : ""; }

oCK7BasicHud::oCK7BasicHud() : m_pHolder(oNew<oC2dWindowDescHolder>()) {}

// Destroy works through the holder, so it has to come before the holder is deleted.
oCK7BasicHud::~oCK7BasicHud()
{
	Destroy();
	oDelete(m_pHolder);
}

oCUIWindow* oCK7BasicHud::_Find(char const* id) const { return m_pHolder->GetChildWindowByIdentifierRec(oCTStr<char>(id)); }
oCUIWindow* oCK7BasicHud::_FindAnywhere(oCTStr<char> const& id) const { return m_pHolder->GetChildWindowByIdentifierRec(id); }

template <class T>
T* oCK7BasicHud::_FindTyped(char const* id) const
{
	// The search is given T's meta class as well as the identifier, which is what the static_cast
	// relies on.
	return static_cast<T*>(m_pHolder->GetChildWindowByIdentifierAndTypeRec(oCTStr<char>(id), *oCTRegisterClass<T>::MetaClass()));
}

void oCK7BasicHud::Create(oCK7Game& game, oCK7GameScene& scene) { CreateFrom(game, scene, c_rrK7BasicHudUiDesc); }

// Any previous HUD is torn down first. Each early return leaves m_bCreated false, so Update then
// does nothing and Destroy returns at once; whatever was built up to that point has to be undone
// here, before the return.
void oCK7BasicHud::CreateFrom(oCK7Game& game, oCK7GameScene& scene, oCResourceRef const& description)
{
	Destroy();
	m_pGame = &game;
	m_pScene = &scene;
	m_oDialog.Forget();
	oCGameUiDesktop* desktop = game.GetGameUiDesktop();
	oCUIWindow* layer = desktop ? game.GetUiLayer(oSK7GameUiLayer::Hud) : nullptr;
	if (layer == nullptr)
		return;
	// Kept as the size the layout was made for; FollowResize compares the desktop with it.
	m_oRootRect = desktop->GetRootRect();
	// A description that does not load or build is reported by the holder;
	// play goes on without a HUD.
	if (!m_pHolder->CreateGameUiFromLevel(scene, description, *layer, m_oRootRect))
		return;
	// The settings object belongs to the level the holder has loaded, so this pointer is dropped
	// whenever the holder's UI is destroyed.
	if (oCStreamedGameLevel* level = m_pHolder->GetLevel())
		m_pSettings = static_cast<oCK7BasicHudSettingsGo const*>(level->GetLevel().FindGameObjectByType(oCK7BasicHudSettingsGo::c_uClassId));
	if (m_pSettings == nullptr)
		oReportError("HUD", "the HUD description holds no settings object: its gauges, counters and portraits stay at rest");
	m_pRoot = _Find("HUD_ROOT");
	if (m_pRoot == nullptr)
	{
		// Destroy would skip this tree because m_bCreated is not set yet, so it is taken down
		// directly.
		m_pHolder->DestroyGameUi();
		m_pSettings = nullptr;
		return;
	}
	m_bCreated = true;
	// This has to come before _FillPlayer, which takes the two player frames found here as the
	// roots of its own searches.
	_LookUp();
	static char const* const c_aszNames[2] = {"P1", "P2"};
	for (unsigned i = 0; i < 2; ++i)
	{
		// Set before the call below, which builds window identifiers from this name.
		m_aPlayers[i].m_sName = oCTStr<char>(c_aszNames[i]);
		_FillPlayer(m_aPlayers[i], i);
	}
	for (bool player1 : {true, false})
	{
		UpdateComboCounter(player1, 0);
		_SetComboGaugeRatio(player1, 0.f);
	}
	if (m_aPlayers[0].m_pCombo)
		m_aPlayers[0].m_pCombo->_SetVisible(true, false);
	if (m_aPlayers[1].m_pCombo)
		m_aPlayers[1].m_pCombo->_SetVisible(false, false);
	_InitialStates();

	// A black screen that a previous HUD left counting down stays opaque.
	if (m_uBlackHideCountdown)
		_ShowBlackScreenAtOnce();
	else
	{
		// No hide is pending, so the new HUD starts without a black screen, whatever the previous
		// one had asked for.
		m_bBlackWanted = false;
		if (m_pBlack)
			m_pBlack->_SetVisible(false, false);
	}
	m_fBlackAlpha = m_pBlack ? m_pBlack->GetAlpha() : 0.f;

	if (m_pCongratLabel)
		m_pCongratLabel->SetTitle(oCTStr<char>());
	if (m_pPlayer1Frame)
		m_pPlayer1Frame->_SetVisible(true, false);
	if (m_pPlayer2Frame)
		m_pPlayer2Frame->_SetVisible(false, false);
	SetComboGaugeBlocCount(true, 7, 1);
	SetComboGaugeBlocCount(false, 12, 1);
	_SetCharacterHint(true);
	UpdateCharactersSkins();
	m_bRootVisible = true;
}

// Finds the shared widgets once, so that later calls work on stored pointers instead of searching
// the tree. It runs after the holder has built the tree and has to be repeated for each new one.
// The per-player widgets are left to _FillPlayer.
void oCK7BasicHud::_LookUp()
{
	m_pBlack = _FindTyped<oCUIPicture>("BLACK_SCREEN");
	m_pGameOverLabel = _FindTyped<oCUILabel>("GAMEOVER_LABEL");
	_LookUpQuestPanel();
	_LookUpQuestHints();
	_LookUpWorldPanels();
	m_pCongratLabel = m_pHolder->FindTypedChildRec<oCUILabel>("CONGRAT_LABEL");
	m_pSaveIconFrame = _Find("SAVE_ICON_FRAME");
	m_pSaveIcon = m_pHolder->FindTypedChildRec<oCUIVfxWindow>("SAVE_ICON");
	m_pSaveIconLabel = _FindTyped<oCUILabel>("SAVE_ICON_LABEL");
	m_pLowLifeFeedback = m_pHolder->FindChildWindowByIdentifierRec(oCTStrLiteral<char>("LOWLIFE_FEEDBACK"));
	m_pSkipFrame = _Find("SKIP_FRAME");
	m_pSkipGauge = _FindTyped<oCUICircularGauge>("SKIP_GAUGE");
	_LookUpDialog();
	m_pPlayer1Frame = _Find("PLAYER1_FRAME");
	m_pPlayer2Frame = _Find("PLAYER2_FRAME");
	for (unsigned i = 0; i < FxCount; ++i)
		m_apFx[i] = _FindTyped<oCUIVfxWindow>(c_aszFxNames[i]);
	for (unsigned i = 0; i < c_uComboLevelFxCount; ++i)
	{
		// The number is the level with a 0 appended: i = 0 gives COMBO_10, i = 1 gives COMBO_20.
		oCTPrint<char> const name("COMBO_%u0", i + 1);
		m_apComboLevelFx[i] = _FindTyped<oCUIVfxWindow>(name.GetPtr());
	}
	// The heart template is a description inside player 1's frame.
	m_pHeartTemplate = nullptr;
	if (oC2dWindowDescGo* desc = m_pHolder->GetDesc())
		if (oC2dElementDesc* frame = desc->m_oRootElement.FindChildRec(oCTStrLiteral<char>("PLAYER1_FRAME")))
			m_pHeartTemplate = frame->FindChildRec(oCTStrLiteral<char>("PLAYER1_HEART_TEMPLATE"));
	if (m_pHeartTemplate == nullptr)
		oReportError("HUD", "no element PLAYER1_HEART_TEMPLATE in PLAYER1_FRAME: no hearts are drawn");
	// The partner hint.
	m_oCharacterHint = oSK7HudHint();
	m_oCharacterHint.m_pContainer = m_pHolder->FindChildWindowByIdentifierRec(oCTStrLiteral<char>("CHARACTER_HINT_FRAME"));
	m_oCharacterHint.m_pHint = oK7HudUnder(m_oCharacterHint.m_pContainer, "HINT");
	m_oCharacterHint.m_pArrow = oK7HudUnder<oCUIPicture>(m_oCharacterHint.m_pContainer, "ARROW");
	m_pCharacterHintIcon = oK7HudUnder<oCUIPicture>(m_oCharacterHint.m_pContainer, "ICON");
	// The stone wheel.
	m_pDolmarFrame = _Find("MENU_DOLMAR_FRAME");
	// Searched under the wheel's frame and not from the root, so a window of the same name
	// elsewhere in the HUD is not taken.
	m_pDolmarInputFrame = oK7HudUnder(m_pDolmarFrame, "INPUT_FRAME");
	static char const* const c_aszStates[4] = {"HUD_DOLMAR_STATE_ROCK", "HUD_DOLMAR_STATE_ICE", "HUD_DOLMAR_STATE_MAGNETIC", "HUD_DOLMAR_STATE_FIRE"};
	for (unsigned i = 0; i < 4; ++i)
	{
		// The four states share the identifier BG for their backgrounds, so each background is
		// searched under its own state.
		m_apDolmarStates[i] = _Find(c_aszStates[i]);
		m_apDolmarBgs[i] = oK7HudUnder<oCUIPicture>(m_apDolmarStates[i], "BG");
	}
	oCUIWindow* left = _Find("POS_MENU_DOLMAR_LEFT");
	oCUIWindow* right = _Find("POS_MENU_DOLMAR_RIGHT");
	// The two marker windows serve only for their positions, (0, 0) when absent. FollowResize
	// reads them again because a new layout can move them.
	m_i2DolmarLeft = left ? left->GetPosition() : oCInt2(0, 0);
	m_i2DolmarRight = right ? right->GetPosition() : oCInt2(0, 0);
}

// Fills one player's record from its frame, index 0 for player 1 and 1 for player 2. Most widgets
// are searched under that frame, which lets both players use the same identifiers; the input
// frames and portraits carry the player in their names and are searched in the whole HUD. The
// record is filled parent first, since COMBO, ULTRA and the revive frame are the roots of the
// searches that follow them.
void oCK7BasicHud::_FillPlayer(oSK7HudPlayerInfo& p, unsigned index)
{
	bool const first = index == 0;
	oCUIWindow* frame = first ? m_pPlayer1Frame : m_pPlayer2Frame;
	p.m_pFrame = frame;
	for (unsigned hero = 0; hero < 2; ++hero)
	{
		// Player 2 and hero 1 give COMBO_INPUT_FRAME_P2_GORVALD.
		oCTPrint<char> const name("COMBO_INPUT_FRAME_%s_%s", p.m_sName.GetPtr(), hero == 0 ? "BRANNIC" : "GORVALD");
		p.m_apInputFrames[hero] = _Find(name.GetPtr());
	}
	p.m_pFirstPortrait = m_pHolder->FindTypedChildRec<oCUIPicture>(first ? "PLAYER1_BRANNIC_IMG" : "PLAYER2_BRANNIC_IMG");
	p.m_pSecondPortrait = m_pHolder->FindTypedChildRec<oCUIPicture>(first ? "PLAYER1_GORVALD_IMG" : "PLAYER2_GORVALD_IMG");
	p.m_pBorder = nullptr;
	// Combo.
	p.m_pCombo = oK7HudUnder(frame, "COMBO");
	p.m_pGaugesFrame = oK7HudUnder(p.m_pCombo, "GAUGES_FRAME");
	p.m_pComboGauges = oK7HudUnder(p.m_pCombo, "COMBO_GAUGES");
	p.m_pGaugeBg = oK7HudUnder<oCUIGauge>(p.m_pCombo, "COMBO_GAUGE_BG");
	p.m_pSpikes = oK7HudUnder<oCUIGauge>(p.m_pCombo, "COMBO_SPIKES");
	p.m_pGaugeBorder = oK7HudUnder<oCUIGauge>(p.m_pCombo, "COMBO_GAUGE_BORDER");
	p.m_pStart = oK7HudUnder(p.m_pCombo, "COMBO_START");
	p.m_pEnd = oK7HudUnder(p.m_pCombo, "COMBO_END");
	p.m_pSeparator = oK7HudUnder(p.m_pCombo, "COMBO_SEPARATOR");
	p.m_apFx[oSK7HudPlayerInfo::GaugeFx] = oK7HudUnder(p.m_pCombo, "FX_GAUGE");
	p.m_apFx[oSK7HudPlayerInfo::FillFx] = oK7HudUnder(p.m_pCombo, "FX_FILL");
	p.m_apFx[oSK7HudPlayerInfo::UseFx] = oK7HudUnder(p.m_pCombo, "FX_USE");
	p.m_pSecondaryGauge = oK7HudUnder<oCUIGauge>(p.m_pCombo, "SECONDARY_GAUGE");
	p.m_pGauge = oK7HudUnder<oCUIGauge>(p.m_pCombo, "COMBO_GAUGE");
	p.m_pGhostGauge = oK7HudUnder<oCUIGauge>(p.m_pCombo, "GHOST_GAUGE");
	p.m_pCounter = oK7HudUnder(p.m_pCombo, "COMBO_COUNTER");
	p.m_pNumbers = oK7HudUnder(p.m_pCombo, "COMBO_NUMBERS");
	p.m_pCombosLabel = oK7HudUnder<oCUILabel>(p.m_pCombo, "COMBOS_LABEL");
	static char const* const c_aszDigits[3] = {"COUNTER_0", "COUNTER_1", "COUNTER_2"};
	for (unsigned d = 0; d < 3; ++d)
		p.m_apDigits[d] = oK7HudUnder<oCUIPicture>(p.m_pCombo, c_aszDigits[d]);
	p.m_pTimerGauge = oK7HudUnder<oCUIGauge>(p.m_pCombo, "COMBO_TIMER_GAUGE");
	p.m_pReward = oK7HudUnder<oCUILabel>(p.m_pCombo, "COMBO_REWARD");
	// Panels.
	p.m_pUltra = oK7HudUnder(frame, "ULTRA");
	p.m_pUltraPotion = oK7HudUnder(p.m_pUltra, "ULTRA_POTION");
	p.m_pUltraPipkin = oK7HudUnder(p.m_pUltra, "ULTRA_PIPKIN");
	p.m_pPipkin = oK7HudUnder(p.m_pUltraPipkin, "PIPKIN");
	p.m_pPipkinGauge = oK7HudUnder<oCUIGauge>(p.m_pUltraPipkin, "PIPKIN_GAUGE");
	p.m_pPipkinIcon = oK7HudUnder<oCUIPicture>(p.m_pUltraPipkin, "PIPKIN_ICON");
	p.m_pPotion = oK7HudUnder(p.m_pUltraPotion, "POTION");
	p.m_pPotionBgs = oK7HudUnder(p.m_pUltraPotion, "POTION_BGS");
	p.m_pPotionSlots = oK7HudUnder(p.m_pUltraPotion, "POTION_SLOTS");
	p.m_pPotionActive = oK7HudUnder<oCUIVfxWindow>(p.m_pUltraPotion, "POTION_ACTIVE");
	p.m_pReviveFrame = oK7HudUnder(frame, "REVIVE_TIMER_FRAME");
	p.m_pReviveGauge = oK7HudUnder<oCUIGauge>(p.m_pReviveFrame, "REVIVE_TIMER_GAUGE");
	p.m_pReviveLabel = oK7HudUnder<oCUILabel>(p.m_pReviveFrame, "REVIVE_TIMER_LABEL");
	p.m_iReviveSeconds = -1;
	// Back to the default health state before its frame is set, so nothing of an earlier HUD's
	// hearts remains in it.
	p.m_oHealth = oSK7HudHealth();
	p.m_oHealth.m_pHealthFrame = oK7HudUnder(frame, "HEALTH_FRAME");
	// Reported without leaving the function: the input frames and portraits do not depend on this
	// frame and still get their starting state.
	if (frame == nullptr)
		oReportError("HUD", "no window %s: player %u's panels stay empty", first ? "PLAYER1_FRAME" : "PLAYER2_FRAME", index + 1);

	// Gauges empty, counter and input frames out.
	for (oCUIGauge* gauge : {p.m_pSecondaryGauge, p.m_pGauge, p.m_pGhostGauge})
		if (gauge)
		{
			gauge->SetValue(0.f);
			gauge->SetSecondaryValue(0.f);
		}
	for (oCUIWindow* window : {p.m_pCounter, p.m_apInputFrames[0], p.m_apInputFrames[1]})
		if (window)
			window->_SetVisible(false, false);
	if (p.m_pPipkin)
		p.m_pPipkin->_SetVisible(true, true);
	// The first hero's player has the potion panel until told otherwise.
	if (p.m_pUltraPotion)
		p.m_pUltraPotion->_SetVisible(first, false);
	// The opposite of the potion panel: at the start player 1 shows the potion and player 2 the
	// Pipkin panel.
	if (p.m_pUltraPipkin)
		p.m_pUltraPipkin->_SetVisible(!first, false);
	// One portrait per player is hidden: player 1 keeps BRANNIC, player 2 keeps GORVALD.
	if (oCUIPicture* hidden = first ? p.m_pSecondPortrait : p.m_pFirstPortrait)
		hidden->_SetVisible(false, false);
}

// Puts the panels into their resting state once the lookups are done. The table covers windows
// searched by name here; the rest are reached through the pointers that _LookUp and _FillPlayer
// stored, so both must have run.
void oCK7BasicHud::_InitialStates()
{
	for (oSInitialState const& state : c_aInitialStates)
	{
		oCUIWindow* window = m_pHolder->FindChildWindowByIdentifierRec(oCTStr<char>(state.m_szId));
		if (window == nullptr)
			continue;
		if (state.m_eHow == EInitial::ShowThenFadeOut)
			window->_SetVisible(true, true);
		// The second argument means at once: true for HideNow, false for the two states that fade.
		window->_SetVisible(false, state.m_eHow == EInitial::HideNow);
	}
	if (m_pLowLifeFeedback)
		m_pLowLifeFeedback->_SetVisible(false, true);
	for (oSK7HudPlayerInfo& p : m_aPlayers)
	{
		// Both identifiers are looked for under each player's own frame, so each player's copy is
		// hidden.
		for (char const* id : {"CHEAT_COMBO_DEBUG", "INVINCIBLE_ICON"})
			if (oCUIWindow* window = oK7HudUnder(p.m_pFrame, id))
				window->_SetVisible(false, true);
		// A player has no revive timer until its hero goes down.
		if (p.m_pReviveFrame)
			p.m_pReviveFrame->_SetVisible(false, true);
	}
	if (m_pDolmarFrame)
		m_pDolmarFrame->_SetVisible(true, false);
	if (m_pDolmarInputFrame)
		m_pDolmarInputFrame->_SetVisible(false, false);
	if (m_oCharacterHint.m_pContainer)
		m_oCharacterHint.m_pContainer->_SetVisible(false, true);
	if (m_pSaveIconFrame)
		m_pSaveIconFrame->_SetVisible(false, true);
}

// Drops the window tree and each pointer into it, and returns at once when no HUD stands, so the
// destructor and CreateFrom can call it freely. The black screen's countdown is deliberately not
// reset: the next Create reads it to tell whether the screen has to stay black.
void oCK7BasicHud::Destroy()
{
	if (!m_bCreated)
		return;
	m_pHolder->DestroyGameUi();
	m_pSettings = nullptr;
	m_pRoot = nullptr;
	m_pBlack = nullptr;
	m_pGameOverLabel = m_pCongratLabel = m_pSaveIconLabel = nullptr;
	m_pSaveIconFrame = m_pLowLifeFeedback = m_pPlayer1Frame = m_pPlayer2Frame = nullptr;
	m_pSkipFrame = nullptr;
	m_pSkipGauge = nullptr;
	m_oDialog.ForgetWidgets();
	m_fSkipProgress = 0.f;
	m_pSaveIcon = nullptr;
	m_pHeartTemplate = nullptr;
	std::fill(std::begin(m_apFx), std::end(m_apFx), nullptr);
	std::fill(std::begin(m_apComboLevelFx), std::end(m_apComboLevelFx), nullptr);
	// Assigning a fresh record clears a player's widgets, counts and timers together, including
	// fields added to it later.
	for (oSK7HudPlayerInfo& p : m_aPlayers)
		p = oSK7HudPlayerInfo();
	m_oCharacterHint = oSK7HudHint();
	m_pCharacterHintIcon = nullptr;
	m_bCharacterHintEnabled = false;
	m_pDolmarFrame = m_pDolmarInputFrame = nullptr;
	std::fill(std::begin(m_apDolmarStates), std::end(m_apDolmarStates), nullptr);
	std::fill(std::begin(m_apDolmarBgs), std::end(m_apDolmarBgs), nullptr);
	UnsetupQuestSceneContext();
	_DestroyQuestPanel();
	_DestroyQuestHints();
	_DestroyWorldPanels();
	// Cleared last; from here Update and FollowResize do nothing until a Create succeeds.
	m_bCreated = false;
}

void oCK7BasicHud::SetVisibleSkipFrame(bool visible)
{
	if (m_pSkipFrame)
		m_pSkipFrame->_SetVisible(visible, false);
}

// The ratio is clamped to 0..1: 1.3 gives 1 and -0.2 gives 0. NaN also gives 0, because it fails
// the first comparison. The value is kept even when the screen has no skip gauge.
void oCK7BasicHud::UpdateSkipProgress(float ratio)
{
	m_fSkipProgress = ratio > 0.f ? (ratio < 1.f ? ratio : 1.f) : 0.f;
	if (m_pSkipGauge)
		m_pSkipGauge->SetValue(m_fSkipProgress);
}

// Returns a standing HUD to rest without rebuilding it, so the widget pointers stay valid. The two
// popups fade out, while the low-life feedback and the quest panel go at once.
void oCK7BasicHud::Reset()
{
	for (char const* id : {"POPUP_INTERACTION", "SCORE_FRAME"})
		if (oCUIWindow* window = m_pHolder->FindChildWindowByIdentifierRec(oCTStr<char>(id)))
			window->_SetVisible(false, false);
	if (m_pLowLifeFeedback)
		m_pLowLifeFeedback->_SetVisible(false, true);
	m_fQuestPanelTimer = 0.f;
	oK7HudFade(m_oQuest.m_pPanel, false, true);
	// With its panel hidden, no quest counts as shown any more.
	m_oQuest.m_pShown = nullptr;
	_SetCharacterHint(true);
	UpdateCharactersSkins();
}

// The wish is recorded even without a root window. It does not outlive the HUD: a successful
// Create sets it back to true.
void oCK7BasicHud::SetRootVisible(bool visible, bool atOnce)
{
	m_bRootVisible = visible;
	if (m_pRoot)
		m_pRoot->_SetVisible(visible, atOnce);
}

// The permission lives in the play state, not in the HUD, hence the const. The topmost state of
// that class gets it; when the stack holds none, the call has no effect and the value is not
// remembered for later.
void oCK7BasicHud::_SetMenusAllowed(bool allowed) const
{
	oIGameState* play = m_pGame ? m_pGame->GetStateStack().FindTopMostOfKind(*oCTRegisterClass<oCK7PlayGs>::MetaClass()) : nullptr;
	if (play)
		static_cast<oCK7PlayGs*>(play)->m_bMenusAllowed = allowed;
}

// Used by CreateFrom while a hide is still counting down. SetBlackScreenVisible would not do
// there: it clears the countdown, so the fade would never start, and it forbids the menus again.
void oCK7BasicHud::_ShowBlackScreenAtOnce()
{
	m_bBlackWanted = true;
	SetGameOverLabel(oCTStr<char>());
	if (m_pBlack)
		m_pBlack->_SetVisible(true, true);
}

// Showing acts now and forbids the menus; hiding only starts a countdown, and _UpdateBlackScreen
// does the rest. Both directions clear the game over text and set the fade time, which the delayed
// hide reads back from the window. A negative or NaN time counts as 0, and 0 means a change at
// once instead of a fade.
void oCK7BasicHud::SetBlackScreenVisible(bool visible, float fadeTime)
{
	float const fade = fadeTime > 0.f ? fadeTime : 0.f;
	SetGameOverLabel(oCTStr<char>());
	if (m_pBlack)
		m_pBlack->SetFadeTime(fade);
	if (!visible)
	{
		// The fade itself starts when the countdown ends, in Update.
		m_bBlackWanted = false;
		// Each hide request starts the count afresh, so a repeated request postpones the fade.
		m_uBlackHideCountdown = c_uBlackHideFrames;
		return;
	}
	m_bBlackWanted = true;
	// Cancels a hide still counting down; otherwise it would fade out the screen just asked for
	// and allow the menus again.
	m_uBlackHideCountdown = 0;
	if (m_pBlack)
		m_pBlack->_SetVisible(true, fade == 0.f);
	_SetMenusAllowed(false);
}

void oCK7BasicHud::_UpdateBlackScreen()
{
	// The count is tested before it is lowered, because an unsigned 0 would wrap around. From 2 it
	// goes to 1, then to 0, and only that second frame starts the fade; later frames find 0 and
	// skip the block.
	if (m_uBlackHideCountdown && --m_uBlackHideCountdown == 0)
	{
		if (m_pBlack)
			m_pBlack->_SetVisible(false, m_pBlack->GetFadeTime() == 0.f);
		// The menus come back as the fade begins, not when it has finished, and also when the HUD
		// has no black screen window.
		_SetMenusAllowed(true);
	}
	// Read back from the window each frame, so the value follows a fade in progress; without a
	// black screen it is 0.
	m_fBlackAlpha = m_pBlack ? m_pBlack->GetAlpha() : 0.f;
}

// The text is stored as well as shown, so it is kept even when the HUD has no such label.
void oCK7BasicHud::SetGameOverLabel(oCTStr<char> const& text)
{
	m_sGameOverLabel = text;
	if (m_pGameOverLabel)
		m_pGameOverLabel->SetTitle(text);
}

void oCK7BasicHud::SetCongratLabel(oCTStr<char> const& text)
{
	if (m_pCongratLabel)
		m_pCongratLabel->SetTitle(text);
}

// Despite a name that suggests showing, this is a toggle: a visible window fades out, a hidden one
// fades in. The result tells whether the identifier was found, not whether the window is now
// visible.
bool oCK7BasicHud::SetElementVisibleFromEvent(oCTStr<char> const& identifier)
{
	oCUIWindow* window = m_pHolder->FindChildWindowByIdentifierRec(identifier);
	if (window == nullptr)
		return false;
	window->_SetVisible(!window->IsVisible(), false);
	return true;
}

// Only starts the icon: a call with false returns without hiding anything. Asking again while it
// plays restarts its effect from the beginning.
void oCK7BasicHud::SetVisibleSavingIcon(bool show)
{
	if (!show || m_pSaveIcon == nullptr)
		return;
	if (m_pSaveIconFrame)
		m_pSaveIconFrame->_SetVisible(true, false);
	PlayFx(m_pSaveIcon, true);
}

// Lays the HUD out again when the desktop's size has changed, and returns true only then. The
// order matters: the holder first moves the windows to their described places, then positions and
// sizes are measured on that layout, and last the panels that the HUD places itself are put back
// from those measures.
bool oCK7BasicHud::FollowResize()
{
	oCGameUiDesktop* desktop = m_bCreated && m_pGame ? m_pGame->GetGameUiDesktop() : nullptr;
	if (desktop == nullptr)
		return false;
	// Only the size is compared, so a rectangle that moves without changing size triggers no new
	// layout.
	oCIntRect const rect = desktop->GetRootRect();
	// A minimised window keeps the last layout.
	if (rect.m_i2Size == m_oRootRect.m_i2Size || rect.m_i2Size.m_iX <= 0 || rect.m_i2Size.m_iY <= 0)
		return false;
	m_oRootRect = rect;
	// Every window where its description puts it for the new size; then the
	// measures taken on that layout, and what the HUD places itself.
	m_pHolder->RelayoutGameUi(rect);
	oCUIWindow* left = _Find("POS_MENU_DOLMAR_LEFT");
	oCUIWindow* right = _Find("POS_MENU_DOLMAR_RIGHT");
	m_i2DolmarLeft = left ? left->GetPosition() : oCInt2(0, 0);
	m_i2DolmarRight = right ? right->GetPosition() : oCInt2(0, 0);
	// What shows is placed again; the rest is placed when it next shows.
	if (m_pDolmarInputFrame && m_pDolmarInputFrame->IsVisible())
		_PlaceDolmarStates();
	_MeasureDialog();
	// A line shown through a resize (a cinematic's subtitle) keeps its size and place.
	if (m_oDialog.m_pSubtitleFrame && m_oDialog.m_pSubtitleFrame->IsVisible())
		_PlaceSubtitle();
	_MeasureWorldPanels();
	if (m_pTutoFrame && m_pTutoFrame->IsVisible())
		_PlaceTutoPanel(m_asTuto[2], m_asTuto[3]);
	if (m_pInteraction && m_pInteraction->IsVisible())
		_PlaceInteractionPanel();
	// The quest panel is placed by the HUD too, so the layout above has undone its position.
	_ReplaceQuestPanel();
	for (unsigned i = 0; i < 2; ++i)
	{
		oSK7HudPlayerInfo& p = m_aPlayers[i];
		// These are the counts the player already has: the call fits the gauge to the new layout
		// and changes no value.
		SetComboGaugeBlocCount(i == 0, p.m_uBlocCount, p.m_uRegenBlocCount);
		// The hearts the layout just sized, placed again: built anew, they
		// would fade their hidden pictures out again and stop a bounce.
		_PlaceHearts(p, i == 1);
	}
	return true;
}

// One frame of the HUD, skipped while none is built. The resize comes first, so that the steps
// below work on windows already in their new places. Each step runs for both players before the
// next one starts.
void oCK7BasicHud::Update(oSTime const& time)
{
	if (!m_bCreated)
		return;
	FollowResize();
	float const dt = time.m_fDelta;
	for (oSK7HudPlayerInfo& p : m_aPlayers)
		_UpdateGauge(p, dt);
	for (oSK7HudPlayerInfo& p : m_aPlayers)
		_UpdateCounterFade(p, dt);
	for (oSK7HudPlayerInfo& p : m_aPlayers)
		_UpdateReward(p, dt);
	for (oSK7HudPlayerInfo& p : m_aPlayers)
		_UpdateHearts(p.m_oHealth, dt);
	for (oSK7HudPlayerInfo& p : m_aPlayers)
		_UpdatePortraitColour(p, dt);
	_UpdateQuestHints();
	_UpdateQuestPanel(dt);
	_UpdateWorldPanels(dt);
	// Stops at 0: with 0.01 s left, a frame of 0.016 s gives 0 and not -0.006.
	for (float& cooldown : m_afNotEnoughCooldown)
		cooldown = std::max(0.f, cooldown - dt);
	_UpdateBlackScreen();
}

// With restart, the effect is stopped first so that it plays from its beginning; without it, no
// stop is made and StartIfNeeded decides whether to start. The window is shown at once, since
// StopFx leaves it hidden. A null window is accepted, so entries of m_apFx can be passed without a
// test.
void oCK7BasicHud::PlayFx(oCUIVfxWindow* window, bool restart)
{
	if (!window)
		return;
	if (restart)
		window->StopNow();
	window->_SetVisible(true, true);
	window->StartIfNeeded();
}

// The reverse of PlayFx: the effect is stopped and its window hidden at once, with no fade. Null
// is accepted here too.
void oCK7BasicHud::StopFx(oCUIVfxWindow* window)
{
	if (!window)
		return;
	window->StopNow();
	window->_SetVisible(false, true);
}
