#pragma once
// oCK7BasicHud: the in-game HUD, embedded in the game scene, built from the
// HUD description level (c_rrK7BasicHudUiDesc) under the game's "Hud" layer
// when the scene starts and torn down when it stops. It has no logic of its
// own beyond timers and animations: the heroes, the scene, world objects and
// menus drive it by direct calls, each caller first checking IsCreated.
//
//     hud.Create(game, scene);                  // not created without a root window
//     hud.SetPlayer1MaxHealth(8);               // four empty hearts
//     hud.SetPlayerHealth(true, 5, true);       // stepped one half-heart per 0.05 s
//     hud.UpdateComboGauge(true, 12, 0.5f, false);
//     hud.Update(time);
//     hud.Destroy();
//
// Every widget is looked up once at creation and tested before use: a
// description without one disables only the feature that shows it, and a
// description without the settings object (oCK7BasicHudSettingsGo) leaves
// every feature that reads it at rest. A description that does not load or
// holds no window leaves the HUD not created.
//
// Hiding the black screen waits three frames first: what the scene moves
// behind it on the frame it asks (a respawn, a reload) is not shown before
// the screen is drawn over it again. The black screen that a re-creation
// finds counting down is shown at once.
//
// The callers' operations are also recorded (m_oCalls), so that a caller's
// test can follow them. Main thread only.

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Strings/oString.h"
#include "Math/Geometry/oRect.h"
#include "Math/Vectors/oVec.h"
#include "Render/Materials/oTexture.h"
#include "Resource/oResourceRef.h"
#include "Tarn/FrontEnd/oK7BasicHudDialog.h"
#include "Tarn/FrontEnd/oK7HudPanels.h"
#include "Tarn/Scene/oK7CallRecord.h"
#include "Threading/oScheduler.h"

class oCK7BasicHudSettingsGo;
class oCK7Game;
class oCK7GameScene;
class oCK7EntityCpntQuestController;
class oCK7EntityCpntQuestObjective;
class oCK7EntityCpntDisplayedObjective;
class oCK7EntityCpntDisplayedObjectiveSettings;
class oCK7EntityCpntDisplayedLifeBar;
class oCUISplitPicture;
class oCK7QuestSceneContext;
class oCUICircularGauge;
class oCUIGauge;
class oCUILabel;
class oCUIPicture;
class oCUIVfxWindow;
class oCUIWindow;
class oC2dElementDesc;
class oC2dWindowDescHolder;

// The HUD description: a level of the "Levels" archive.
extern oCResourceRef const c_rrK7BasicHudUiDesc;

// One player's hearts: half-hearts shown, aimed at and at most.
struct oSK7HudHealth
{
	oCUIWindow* m_pHealthFrame = nullptr;         // holds the hearts
	unsigned m_uTarget = 10;                      // [Units: half-hearts]
	unsigned m_uMax = 10;                         // [Units: half-hearts]
	unsigned m_uDisplayed = 10;                   // [Units: half-hearts]
	float m_fStepTimer = 0.f;                     // [Units: s] to the next half-heart step
	oCColor m_oRecoverySpeed{1.f, 1.f, 1.f, 1.f}; // [Units: per s] of the portraits back to white
};

// One player's frame: portraits, hearts, revive timer, potion and dog
// panels and the combo part (counter, gauges, input frames).
struct oSK7HudPlayerInfo
{
	enum EFxType : unsigned
	{
		GaugeFx = 0, // at the combo gauge
		FillFx = 1,  // at the preview bar
		UseFx = 2,   // at the trailing bar
	};
	// Counter states.
	static constexpr unsigned c_uCounterWaiting = 0, c_uCounterShown = 1, c_uCounterLooping = 3, c_uCounterIdle = 4;

	oCTString<char> m_sName{"P0"};
	oCUIWindow* m_pFrame = nullptr;
	oCUIWindow* m_apInputFrames[2] = {}; // first hero, second hero
	oCUIPicture* m_pFirstPortrait = nullptr;
	oCUIPicture* m_pSecondPortrait = nullptr;
	oCUIPicture* m_pBorder = nullptr; // nothing is looked up for it
	// Combo.
	oCUIWindow* m_pCombo = nullptr;
	oCUIWindow* m_pGaugesFrame = nullptr;
	oCUIWindow* m_pComboGauges = nullptr;
	float m_fBlocRatio = 0.f;                         // of the gauge width the blocks use
	unsigned m_uBlocCount = 0, m_uRegenBlocCount = 0; // as last laid out
	oCUIGauge* m_pGaugeBg = nullptr;
	oCUIGauge* m_pSpikes = nullptr;
	oCUIGauge* m_pGaugeBorder = nullptr;
	oCUIWindow* m_pStart = nullptr;
	oCUIWindow* m_pEnd = nullptr;
	oCUIWindow* m_pSeparator = nullptr;
	oCUIWindow* m_apFx[3] = {};             // by EFxType
	oCUIGauge* m_pSecondaryGauge = nullptr; // preview (first ratio), trailing (second)
	float m_fPreviewValue = 0.f, m_fTrailingValue = 0.f, m_fPreviewSpeed = 0.f, m_fTrailingSpeed = 0.f;
	float m_fPreviewTarget = 0.f, m_fTrailingDelay = 0.f;
	oCUIGauge* m_pGauge = nullptr;
	float m_fGaugeValue = 0.f, m_fGaugeTarget = 0.f, m_fGaugeSpeed = 0.f, m_fRiseDelay = 0.f;
	oCUIGauge* m_pGhostGauge = nullptr;
	float m_fGhostTimer = 0.f;
	oCUIWindow* m_pCounter = nullptr;
	oCUIWindow* m_pNumbers = nullptr;
	oCUILabel* m_pCombosLabel = nullptr;
	oCUIPicture* m_apDigits[3] = {}; // units, tens, hundreds
	oCUIGauge* m_pTimerGauge = nullptr;
	oCUILabel* m_pReward = nullptr;
	float m_fRewardTimer = 0.f;
	unsigned m_uCounterState = c_uCounterIdle;
	float m_fCounterDelay = 0.f;
	unsigned m_uComboLevel = 1;
	unsigned m_uComboCount = 0;
	// Potion and dog panels.
	oCUIWindow* m_pUltra = nullptr;
	oCUIWindow* m_pUltraPotion = nullptr;
	oCUIWindow* m_pUltraPipkin = nullptr;
	oCUIWindow* m_pPipkin = nullptr;
	oCUIGauge* m_pPipkinGauge = nullptr;
	oCUIPicture* m_pPipkinIcon = nullptr;
	oCUIWindow* m_pPotion = nullptr;
	oCUIWindow* m_pPotionBgs = nullptr;
	oCUIWindow* m_pPotionSlots = nullptr;
	oCUIVfxWindow* m_pPotionActive = nullptr;
	// Revive timer.
	oCUIWindow* m_pReviveFrame = nullptr;
	oCUIGauge* m_pReviveGauge = nullptr;
	oCUILabel* m_pReviveLabel = nullptr;
	int m_iReviveSeconds = -1; // last written to the label
	oSK7HudHealth m_oHealth;
};

// A hint at a point of the world: the partner hint, and the quest hints.
struct oSK7HudHint
{
	void const* m_pObjective = nullptr; // none for the partner hint
	oCUIWindow* m_pContainer = nullptr;
	oCUIWindow* m_pHint = nullptr; // the moving window
	oCUIPicture* m_pArrow = nullptr;
	oCUIWindow* m_pHalo = nullptr;
	oCUIWindow* m_apQuestKinds[2] = {};
	bool m_bKeep = false;
};

class oCEntity;
class oCEntityCpntHitPoint;

class oCK7BasicHud
{
public:
	// The named effect windows, in lookup order.
	enum EFx : unsigned
	{
		NotEnoughGaugeFx,
		NotEnoughGaugeGorFx,
		DolmarWheelOpenFx,
		DolmarWheelCloseFx,
		SpecialWheelOpenFx,
		SpecialWheelCloseFx,
		ShopOpenFx,
		CampScoringFx,
		GameMenuFx,
		PauseMenuFx,
		BuyShopItemFx,
		UnlockLeverFx,
		QuestValidateFx,
		RaiderAlertGaugeUpFx,
		RaiderAlertGaugeDownFx,
		ClickFx,
		SelectFx,
		UnvalidFx,
		CannotBuyFx,
		SwitchHeroBrannicFx,
		SwitchHeroGorvaldFx,
		ScoringCategShowFx,
		ScoringGaugeFx,
		ScoringGaugeEndFx,
		ScoringMedalUnlockFx,
		TutoShowFx,
		SecondaryQuestUnlockFx,
		FxVolumeSoundFx,
		MusicVolumeSoundFx,
		VoiceVolumeSoundFx,
		FxCount,
	};
	static constexpr unsigned c_uComboLevelFxCount = 10; // "COMBO_10" to "COMBO_100"
	static constexpr unsigned c_uBlackHideFrames = 3;
	static constexpr float c_fHeartStepTime = 0.05f;   // [Units: s] per half-heart
	static constexpr float c_fNotEnoughCooldown = 2.f; // [Units: s]
	static char const* GetFxName(unsigned fx);

	oCK7BasicHud();
	oCK7BasicHud(oCK7BasicHud const&) = delete;
	oCK7BasicHud& operator=(oCK7BasicHud const&) = delete;
	virtual ~oCK7BasicHud();

	// --- lifecycle (oK7BasicHud.cpp) -------------------------------------------
	// Builds the tree from c_rrK7BasicHudUiDesc under the "Hud" layer (no
	// layer: nothing); not created when no root window builds.
	void Create(oCK7Game& game, oCK7GameScene& scene);
	// The same from another description level (tests, tools).
	void CreateFrom(oCK7Game& game, oCK7GameScene& scene, oCResourceRef const& description);
	// Nothing when not created; messages waiting stay queued.
	void Destroy();
	bool IsCreated() const { return m_bCreated; }
	// The panels back to rest on a master-level change.
	void Reset();
	// Timers and animations, once per frame; first the HUD follows a resize
	// of the game UI (see FollowResize).
	void Update(oSTime const& time);
	// When the UI's root rectangle is no longer the size the HUD was laid
	// out for (the window resized, a level started while it was small), its
	// windows are laid out again for the new size, as a HUD built at that
	// size would be, keeping what they show: hearts, quest panel, combo
	// gauges, tutorial and interaction popups, the stone wheel. A line of
	// dialogue, a quest message or the 100 % banner on screen at that moment
	// is fitted again when the next one shows. False when nothing changed.
	bool FollowResize();
	oCIntRect const& GetLaidOutRect() const { return m_oRootRect; }
	oCK7BasicHudSettingsGo const* GetSettings() const { return m_pSettings; }
	oC2dWindowDescHolder const& GetHolder() const { return *m_pHolder; }

	void SetRootVisible(bool visible, bool atOnce);
	bool IsRootVisible() const { return m_bRootVisible; }
	// Fades toward opaque over fadeTime (0: at once), menus of the play
	// state blocked; or, hiding, three more frames opaque and then toward
	// clear, menus allowed again. Either way the game-over label is emptied:
	// a game-over text is set after the request.
	void SetBlackScreenVisible(bool visible, float fadeTime);
	// The opacity the last Update (or Create) recorded is exactly 1. Without
	// a black screen nothing hides a swap behind it and nothing is waited
	// for: true, so that a respawn or reload goes on.
	bool GetBlackScreenFullyVisible() const { return m_pBlack == nullptr || m_fBlackAlpha >= 1.f; }
	// Frames left before a requested hide starts fading (0: none waits).
	unsigned GetBlackScreenHideCountdown() const { return m_uBlackHideCountdown; }
	float GetBlackScreenAlpha() const { return m_fBlackAlpha; }
	// The last request: false as soon as a hide is asked for.
	bool IsBlackScreenWanted() const { return m_bBlackWanted; }
	oCUIWindow* GetRootWindow() const { return m_pRoot; }
	oCUIPicture* GetBlackScreenWindow() const { return m_pBlack; }
	void SetGameOverLabel(oCTStr<char> const& text);
	oCTString<char> const& GetGameOverLabel() const { return m_sGameOverLabel; }
	void SetCongratLabel(oCTStr<char> const& text);
	// Toggles the visibility (with its fade) of the window of that
	// identifier in the HUD's tree; false when there is none.
	bool SetElementVisibleFromEvent(oCTStr<char> const& identifier);
	// Showing: the frame fades in and the icon plays; hiding changes nothing.
	void SetVisibleSavingIcon(bool show);
	// The cinematic skip's frame ("SKIP_FRAME", fading) and its gauge
	// ("SKIP_GAUGE", ratio clamped to [0, 1], NaN as 0); nothing without them.
	void SetVisibleSkipFrame(bool visible);
	void UpdateSkipProgress(float ratio);
	oCUIWindow* GetSkipFrame() const { return m_pSkipFrame; }
	oCUICircularGauge* GetSkipGauge() const { return m_pSkipGauge; }
	float GetSkipProgress() const { return m_fSkipProgress; }

	// An effect window shown at once and started unless it runs; restart
	// stops a running one first, so it plays from its beginning. Nothing for
	// null: a description without that window disables only its effect.
	static void PlayFx(oCUIVfxWindow* window, bool restart);
	// Stopped and hidden at once; nothing for null.
	static void StopFx(oCUIVfxWindow* window);
	void PlayFx(EFx fx, bool restart) { PlayFx(fx < FxCount ? m_apFx[fx] : nullptr, restart); }
	void StopFx(EFx fx) { StopFx(fx < FxCount ? m_apFx[fx] : nullptr); }
	oCUIVfxWindow* GetFx(EFx fx) const { return fx < FxCount ? m_apFx[fx] : nullptr; }
	oCUIVfxWindow* GetComboLevelFx(unsigned index) const { return index < c_uComboLevelFxCount ? m_apComboLevelFx[index] : nullptr; }

	// --- player panels (oK7HudPlayerPanels.cpp) -------------------------------
	// Player 1 controls the first hero: its portrait and potion panel show,
	// player 2 gets the second hero's; the revive gauges take the
	// knocked-out pictures of the heroes their players control.
	void SetPlayer1Brannic(bool player1IsBrannic);
	// Both first-hero portraits take the first hero's costume portrait, both
	// second-hero portraits the second hero's.
	void UpdateCharactersSkins();
	void SetPlayer2FrameVisible(bool visible);
	void SetPlayerHealth(bool player1, unsigned health, bool animated);
	void SetPlayerHealth(oSK7HudHealth& health, unsigned value, bool animated);
	void SetPlayerMaxHealth(bool player1, unsigned max);
	// The hearts rebuilt, (max + 1) / 2 of them, all empty; displayed 0.
	void SetPlayer1MaxHealth(unsigned max);
	void SetPlayer2MaxHealth(unsigned max);
	// Both portraits red, back to white within one second.
	void StartPlayerHurtFx(bool player1);
	// The gauge at ratio (opacity 0.6), the label "07s", the frame shown
	// while ratio is not 0.
	void UpdateReviveTimer(bool player1, float ratio, int seconds);
	void SetPotionAvailable(bool player1, bool available);
	// The background of that many slots (3 or more), the rest hidden.
	void SetPotionMaxSlotsPanel(bool player1, unsigned slots);
	void UpdatePotionPanel(bool player1, unsigned count);
	void SetVisiblePotionFx(bool active);
	void SetPipkinAvailable(bool player1, bool available);
	void UpdatePipkinPanel(bool player1, float ratio);
	// Partner hint: an arrow at the screen edge toward the second player's
	// hero while it is off screen.
	void SetCharacterHintEnable(bool enable);
	void UpdateCharacterHint(bool firstForm, oCVec3 const& worldPos);
	// Places the hint's moving window at the point's projection, clamped to
	// the container's edge with the arrow toward it when outside.
	void _UpdateHintPosition(oSK7HudHint& hint, oCVec3 pos, float heightOffset, bool hideWhenInside, bool clampToEdge);
	// The hint's centre P (container coordinates) and the arrow rotation for
	// the container size: P moved onto the edge toward the centre when
	// outside. False when P is inside.
	static bool ClampHintToEdge(oCInt2& p, oCInt2 const& containerSize, float& arrowRotation);
	// The intersection of the infinite lines ab and cd; false (and NaN) when
	// they are parallel.
	static bool CalcInterBetweenTwoLines(oCVec2 const& a, oCVec2 const& b, oCVec2 const& c, oCVec2 const& d, oCVec2& out);
	oSK7HudPlayerInfo const& GetPlayer(bool player1) const { return m_aPlayers[player1 ? 0 : 1]; }
	oSK7HudHint const& GetCharacterHint() const { return m_oCharacterHint; }
	bool IsCharacterHintEnabled() const { return m_bCharacterHintEnabled; }
	bool IsCharacterHintFirstForm() const { return m_bCharacterHintFirstForm; }

	// --- combo display and stone wheel (oK7HudCombo.cpp) ----------------------
	void UpdateComboCounter(bool player1, unsigned count);
	void UpdateComboGauge(bool player1, unsigned count, float ratio, bool deferred);
	void _SetComboGaugeRatio(bool player1, float ratio);
	void SetComboGauge(bool player1, float ratio);
	void UpdateComboTimer(bool player1, float ratio);
	void SetComboGaugeBlocCount(bool player1, unsigned count, unsigned regenCount);
	void SetGhostGauge(bool player1, float ratio);
	void ShowComboGauge(bool show);
	bool IsComboGaugeShown() const { return m_bComboGaugeShown; }
	void SetComboPanelVisible(bool player1, bool visible);
	void SetComboReward(bool player1, oCTStr<char> const& text);
	void SetComboLevel(bool player1, unsigned level);
	void SetCombosInputFrameVisible(bool player1, bool firstHero, bool show);
	void ShowComboInputNotEnoughFrame(bool player1, bool firstHero, unsigned upgrade);
	void OnComboActived(bool player1, bool firstHero, unsigned upgrade);
	oCUIWindow* _GrabSpecialComboWnd(bool player1, bool firstHero, unsigned index) const;
	void SetSpecialComboUsable(bool player1, bool firstHero, unsigned upgrade, bool usable);
	void SetSpecialComboUnlocked(bool firstHero, unsigned upgrade, bool unlocked);
	// The icon index of a special combo (upgrades 6 to 13), -1 otherwise.
	static int _GetSpecialComboIndex(unsigned upgrade);
	void SetDolmarStateUnlocked(unsigned state, bool unlocked);
	// Opens the wheel, whatever the argument.
	void SetInputFrameVisible(bool visible);
	void HideAllMenuDolmar();
	void SelectNewState(unsigned state);
	void SetMenuDolmarStateVisible(unsigned state) { m_uSelectedDolmarState = state; }
	unsigned GetSelectedDolmarState() const { return m_uSelectedDolmarState; }
	float GetNotEnoughCooldown(bool firstHero) const { return m_afNotEnoughCooldown[firstHero ? 0 : 1]; }

	// --- quest panel, messages and timer (oK7HudQuestPanel.cpp) --------------
	// The panel "MAIN_QUEST" shows one quest: its title and its objective
	// lines (instances of "OBJECTIVE_TEMPLATE": the completed objectives,
	// then the running ones; a checkbox for a target of 1, else "2/5"), with
	// "QUEST_TIMER" under them while a timed objective runs. A quest that
	// changes while the panel shows another waits in the panel queue (once)
	// and shows when the panel has faded out. It follows the context's nine
	// signals from SetupQuestSceneContext on.
	void SetupQuestSceneContext(oCK7QuestSceneContext& context);
	// Nothing without a context; called again after Destroy.
	void UnsetupQuestSceneContext();
	void ShowQuestPanel();
	// The panel is hidden or already shows this quest.
	bool _CanDisplayQuest(oCK7EntityCpntQuestController const* quest) const;
	// Queued; the popup "POPUP_QUEST_MESSAGE" shows them one at a time, 5 s
	// each, while "HUD_ROOT" is visible.
	void AddQuestMessage(oCTString<char> text, oCK7EntityCpntQuestController const* quest);
	void RefreshQuestMessageQueue();
	// Both timer labels read "MM:SS"; "QUEST_TIMER_FRAME" shows while the
	// seconds are not 0 and the panel is hidden.
	void UpdateQuestTimer(float seconds);
	// "MM:SS" under ten minutes, "M...:SS" above.
	static oCTString<char> FormatQuestTimer(float seconds);
	oCK7EntityCpntQuestController const* GetShownQuest() const { return m_oQuest.m_pShown; }
	oCUIWindow* GetQuestPanel() const { return m_oQuest.m_pPanel; }
	oSK7HudQuest const& GetQuestRecord() const { return m_oQuest; }
	oCTString<char> const& GetQuestTimerText() const { return m_sQuestTimer; }
	float GetQuestPanelTimer() const { return m_fQuestPanelTimer; }
	oCTVector<oCK7EntityCpntQuestController const*> const& GetQuestQueue() const { return m_apQuestQueue; }
	oCTVector<oSK7HudQuestMessageInfo> const& GetQuestMessages() const { return m_aQuestMessages; }
	float GetQuestMessageTimer() const { return m_fQuestMessageTimer; }

	// --- quest hints (oK7HudQuestHints.cpp) -----------------------------------
	// Rebuilds the hints from the scene's displayed objectives: kept, new
	// (instances of "HINT_FRAME" in "HINTS_FRAME") or removed; one per slot
	// and kind for the unique ones, the first in the list winning.
	void UpdateQuestHintList(oCK7GameScene& scene);
	bool _QuestHintIsIn(oCK7EntityCpntDisplayedObjective const& objective) const;
	oSK7HudHint* _GrabQuestHint(oCK7EntityCpntDisplayedObjective const& objective);
	// The height over the target: the settings' when not 0, else 2.5 for a
	// secondary hint without the screen-edge arrow, else 0.
	static float ComputeHintHeight(oCK7EntityCpntDisplayedObjectiveSettings const& settings);
	oCTVector<oSK7HudHint> const& GetQuestHints() const { return m_aQuestHints; }

	// --- world panels (oK7HudWorldPanels.cpp) ---------------------------------
	// Camp sign: the camp sign fills m_aMedals and m_uBestScore first.
	void ShowCampPanel(oCTStr<char> const& title);
	void _SetScoreMedal(oSK7HudMedal& medal);
	void HideCampPanel();
	void PlayCampPanelAnim();
	// Tutorial panel, and the end-of-game message it shows for 10 s.
	void ShowTutoPanel(oCTStr<char> const& title, oCTStr<char> const& description, oCTResourceRef<oCTexture> picture,
		oCTString<char> primaryInput, oCTString<char> secondaryInput);
	void HideTutoPanel();
	void ShowGameEndPopup();
	float GetTutoTimer() const { return m_fTutoTimer; }
	void ShowInteractionPanel(oCTStr<char> const& text);
	void HideInteractionPanel();
	oCTString<char> const& GetInteractionText() const { return m_sInteractionText; }
	// The boss bar over a boss's hit points (the crane's tower): followed
	// until HideBossBar, Destroy, another ShowBossBar or the stop of their
	// entity's components, never twice.
	void ShowBossBar(oCEntityCpntHitPoint& hitPoints);
	void HideBossBar();
	void _OnBossBarChange(oCEntityCpntHitPoint& hitPoints);
	oCEntityCpntHitPoint const* GetBossHitPoints() const { return m_pBossHitPoints; }
	// Floating life bars, one element per registration.
	void AddDisplayedLifeBar(oCK7EntityCpntDisplayedLifeBar const& cpnt);
	void UpdateDisplayedLifeBar(oCK7EntityCpntDisplayedLifeBar const& cpnt);
	void RemoveDisplayedLifeBar(oCK7EntityCpntDisplayedLifeBar const& cpnt);
	void UpdateDisplayedLifeBarPosition(oCK7EntityCpntDisplayedLifeBar const& cpnt);
	oCTVector<oSK7HudLifeBarElement> const& GetLifeBars() const { return m_aLifeBars; }
	// "COLLECTIBLES_LABEL" reads "collected/total" of the kind in the level's
	// chapter, with its icon (the coin for any other kind), for 3 s.
	void UpdateCollectible(unsigned kind);
	// The badge counter counts up to the amount in growing steps and stays
	// 3 s; immediate shows it at once.
	void SetBadgeAmount(int amount, bool immediate);
	void SetVisibleBadgeAmountFrame(bool visible);
	int GetDisplayedBadges() const { return m_iBadgeDisplayed; }
	// The treasure counter as it reads ("collected/total"), empty without it.
	oCTString<char> GetCollectiblesText() const;
	float GetBadgeStepTimer() const { return m_fBadgeStepTimer; }
	// "100_PER_FRAME" at the top right for its display time.
	void SetVisible100PerMode(bool show);
	// Reads the upgrade's description; the discovery popup shows nothing.
	void ShowFightingUpgradeDiscoveryMessage(unsigned upgrade);
	void ShowFightingUpgradeDiscoveryMessage(oCTStr<char> const&, oCTResourceRef<oCTexture> const&) {}
	oSK7HudMedal m_aMedals[3]; // bronze, silver, gold
	unsigned m_uBestScore = 500;

	// Dialogue lines (oK7BasicHudDialog.cpp): a non-empty text shows the
	// line and remembers its owner, an empty one hides it for that owner only.
	void ShowDialogSubtitle(oISerializable const* owner, oCTStr<char> const& text, oCTStr<char> const& speaker, bool alternatePortrait);
	// The bubble keeps its place in the HUD: the position is not used.
	void ShowDialogBubble(oISerializable const* owner, oCTStr<char> const& text, oCTStr<char> const& speaker, bool skippable, oCVec3 const* position);
	void ShowDialogAmbience(oISerializable const* owner, oCTStr<char> const& text, oCTStr<char> const& speaker);
	void UpdateDialogBubblePosition(oCVec3 const&) {}
	oSK7HudDialogLines m_oDialog;


	// The settings object's game-over sentences: three by cause, one while
	// a quest runs.
	oCTString<char> m_asGameOverSentences[3];
	oCTString<char> m_sRunningQuestGameOver;
	oCK7CallRecord m_oCalls;
	// What the tutorial and interaction panels were last asked to show,
	// kept whether or not the HUD's windows are built.
	oCTString<char> m_asTuto[4]; // title, description, primary and secondary inputs
	bool m_bTutoPicture = false; // the picture was loaded
	oCTString<char> m_sInteractionText;
	// The last count passed to UpdateComboCounter per player (the combat
	// audio reads them).
	unsigned m_uLastComboCountP1 = 0;
	unsigned m_uLastComboCountP2 = 0;

private:
	void _LookUp();
	void _LookUpDialog();
	// Measures taken on the windows as their descriptions place them, and
	// what the HUD places itself: at creation and after a resize.
	void _MeasureDialog();
	// The subtitle shown sized to its text and placed for the current layout.
	void _PlaceSubtitle();
	void _MeasureQuestPanel();
	void _ReplaceQuestPanel();
	void _MeasureWorldPanels();
	void _PlaceTutoPanel(oCTStr<char> const& primary, oCTStr<char> const& secondary);
	void _PlaceInteractionPanel();
	void _PlaceDolmarStates();
	void _FillPlayer(oSK7HudPlayerInfo& player, unsigned index);
	void _InitialStates();
	void _SetMenusAllowed(bool allowed) const;
	void _ShowBlackScreenAtOnce();
	void _UpdateBlackScreen();
	// Player panels.
	void _BuildHearts(oSK7HudPlayerInfo& player, unsigned max, bool mirrored);
	// Each heart at its column and row for the current layout, keeping
	// what it shows (its pictures' fades, its bounce).
	void _PlaceHearts(oSK7HudPlayerInfo& player, bool mirrored);
	void _UpdatePlayerHealthHearts(oSK7HudHealth& health, unsigned value, bool bounce);
	void _UpdateHearts(oSK7HudHealth& health, float dt);
	void _UpdatePortraitColour(oSK7HudPlayerInfo& player, float dt);
	void _SetCharacterHint(bool firstForm);
	// Combo.
	void _UpdateGauge(oSK7HudPlayerInfo& player, float dt);
	void _UpdateCounterFade(oSK7HudPlayerInfo& player, float dt);
	void _UpdateReward(oSK7HudPlayerInfo& player, float dt);
	void _SetGaugeFx(oSK7HudPlayerInfo& player, oSK7HudPlayerInfo::EFxType kind, bool show);
	void _SetComboGauge(oSK7HudPlayerInfo& player, oCUIGauge* gauge, float ratio, bool first) const;
	oSK7HudPlayerInfo& _Player(bool player1) { return m_aPlayers[player1 ? 0 : 1]; }
	oCUIWindow* _Find(char const* id) const;
	// In the whole tree, beside the root too (the cinematic panels).
	oCUIWindow* _FindAnywhere(oCTStr<char> const& id) const;
	template <class T>
	T* _FindTyped(char const* id) const;

	oC2dWindowDescHolder* m_pHolder = nullptr; // owned
	oCIntRect m_oRootRect;
	oCK7Game* m_pGame = nullptr;       // not owned
	oCK7GameScene* m_pScene = nullptr; // not owned
	oCK7BasicHudSettingsGo const* m_pSettings = nullptr;
	oCUIWindow* m_pRoot = nullptr; // "HUD_ROOT"
	oCUIPicture* m_pBlack = nullptr;
	oCUILabel* m_pGameOverLabel = nullptr;
	oCUILabel* m_pCongratLabel = nullptr;
	oCUIWindow* m_pSaveIconFrame = nullptr;
	oCUIVfxWindow* m_pSaveIcon = nullptr;
	oCUILabel* m_pSaveIconLabel = nullptr;
	oCUIWindow* m_pLowLifeFeedback = nullptr;
	oCUIWindow* m_pSkipFrame = nullptr;
	oCUICircularGauge* m_pSkipGauge = nullptr;
	float m_fSkipProgress = 0.f;
	oCUIWindow* m_pPlayer1Frame = nullptr;
	oCUIWindow* m_pPlayer2Frame = nullptr;
	oC2dElementDesc* m_pHeartTemplate = nullptr;
	oCUIVfxWindow* m_apFx[FxCount] = {};
	oCUIVfxWindow* m_apComboLevelFx[c_uComboLevelFxCount] = {};
	oSK7HudPlayerInfo m_aPlayers[2];
	oSK7HudHint m_oCharacterHint;
	oCUIPicture* m_pCharacterHintIcon = nullptr;
	bool m_bCharacterHintEnabled = false;
	bool m_bCharacterHintFirstForm = true;
	// Stone wheel.
	oCUIWindow* m_pDolmarFrame = nullptr;
	oCUIWindow* m_pDolmarInputFrame = nullptr;
	oCUIWindow* m_apDolmarStates[4] = {};
	oCUIPicture* m_apDolmarBgs[4] = {};
	oCInt2 m_i2DolmarLeft, m_i2DolmarRight;
	unsigned m_uSelectedDolmarState = 0;
	float m_afNotEnoughCooldown[2] = {}; // [Units: s] first hero, second hero

	// Quest panel.
	void _LookUpQuestPanel();
	void _DestroyQuestPanel();
	void _UpdateQuestPanel(float dt);
	void _OnQuestAvailable(oCK7EntityCpntQuestController const& quest);
	void _OnQuestUpdate(oCK7EntityCpntQuestController const& quest);
	void _OnQuestObjectiveUpdate(oCK7EntityCpntQuestObjective const& objective);
	void _OnQuestUnregister(oCK7EntityCpntQuestController const& quest);
	void _UpdateQuestDisplay(oCK7EntityCpntQuestController const* quest);
	void _SizeQuestTitle();
	void _RestartQuestPanelTimer();
	void _UpdateCurrentQuestObjectiveDisplay();
	void _DisplayObjectiveInSlot(oCK7EntityCpntQuestObjective const& objective, unsigned slot, int32_t& y);
	oSK7HudObjective* _CreateObjectiveSlot();
	oCK7QuestSceneContext* m_pQuestContext = nullptr; // not owned
	oSK7HudQuest m_oQuest;
	float m_fQuestPanelTimer = 0.f;
	oCTVector<oCK7EntityCpntQuestController const*> m_apQuestQueue;
	oCTVector<oSK7HudQuestMessageInfo> m_aQuestMessages;
	oCUIWindow* m_pQuestMessage = nullptr; // "POPUP_QUEST_MESSAGE"
	oCUILabel* m_pQuestMessageLabel = nullptr;
	oCUISplitPicture* m_pQuestMessageBg = nullptr;
	float m_fQuestMessageTimer = 0.f;
	oCTString<char> m_sQuestTimer;
	// Quest hints.
	void _LookUpQuestHints();
	void _DestroyQuestHints();
	void _UpdateQuestHints();
	void _PlaceQuestHint(oSK7HudHint& hint, float completedOpacity);
	oCTVector<oSK7HudHint> m_aQuestHints;
	oCUIWindow* m_pHintsFrame = nullptr;
	oC2dElementDesc* m_pHintTemplate = nullptr;
	// World panels.
	void _LookUpWorldPanels();
	void _DestroyWorldPanels();
	void _UpdateWorldPanels(float dt);
	void _UnsubscribeBossBar();
	void _OnBossEntityStopped(oCEntity& entity);
	void _BadgeStep(float dt);
	oCUIWindow* m_pScoreFrame = nullptr;
	oCUILabel* m_pScoreTitle = nullptr;
	oCUILabel* m_pBestScore = nullptr;
	oCUIWindow* m_pScoreInputFrame = nullptr;
	oCUIWindow* m_pTutoFrame = nullptr;
	oCUIWindow* m_pTutoFade = nullptr;
	float m_fTutoTimer = 0.f;
	int32_t m_iTutoBottomMargin = 0, m_iTutoInputsGap = 0, m_iTutoInputsDepth = 0;
	oCInt2 m_i2TutoInputPos;
	oCUIWindow* m_pInteraction = nullptr;
	oCUILabel* m_pInteractionText = nullptr;
	oCUIWindow* m_pInteractionBg = nullptr;
	int32_t m_iInteractionRightMargin = 0;
	oCUIWindow* m_pBossFrame = nullptr;
	oCUIGauge* m_pBossGauge = nullptr;
	oCUIWindow* m_pBossFx = nullptr;
	oCUIPicture* m_pBossPortrait = nullptr;
	oCColor m_oBossRecoverySpeed{1.f, 1.f, 1.f, 1.f}; // [Units: per s]
	oCEntityCpntHitPoint* m_pBossHitPoints = nullptr; // followed, not owned
	oCEntity* m_pBossEntity = nullptr;                // its owner, followed until its components stop
	oCUIWindow* m_pLifeBarsFrame = nullptr;
	oC2dElementDesc* m_pLifeBarTemplate = nullptr;
	oCTVector<oSK7HudLifeBarElement> m_aLifeBars;
	oCUIWindow* m_pCollectiblesFrame = nullptr;
	oCUILabel* m_pCollectiblesLabel = nullptr;
	oCUIPicture* m_pCollectiblesIcon = nullptr;
	float m_fCollectiblesTimer = 0.f;
	oCUIWindow* m_pBadgeFrame = nullptr; // "COLLECTIBLE_FRAME"
	oCUILabel* m_pBadgeLabel = nullptr;
	float m_fBadgeStepTimer = 0.f, m_fBadgeElapsed = 0.f;
	int m_iBadgeTarget = 0, m_iBadgeDisplayed = 0;
	bool m_bBadgeCounting = false;
	oCUIWindow* m_p100PerFrame = nullptr;
	oCUILabel* m_p100PerLabel = nullptr;
	oCUIWindow* m_p100PerBg = nullptr;
	float m_f100PerDisplayTime = 3.f, m_f100PerTimer = 0.f;

	oCTString<char> m_sGameOverLabel;
	float m_fBlackAlpha = 0.f;
	unsigned m_uBlackHideCountdown = 0; // survives Destroy: a re-creation shows it
	bool m_bBlackWanted = false;
	bool m_bRootVisible = false;
	bool m_bCreated = false;
	bool m_bComboGaugeShown = false;
};
