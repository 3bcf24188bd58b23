#pragma once
// oCK7BasicHud: the in-game HUD, embedded in the game scene. For now it is
// its root window in the "Hud" layer and a full-screen black screen over it
// that fades in and out in its own time; its gauges, labels and panels are
// not built yet, and the operations that drive them are recorded
// (m_oCalls) so that their callers can be followed.
//
// Hiding the black screen waits three frames first: what the scene moves
// behind it on the frame it asks (a respawn, a reload) is not shown before
// the screen is drawn over it again. The black screen that a re-creation
// finds counting down is shown at once.
//
//     hud.Create(game, scene);
//     hud.SetBlackScreenVisible(true, 0.7f);    // fades in over 0.7 s of Update
//     hud.Update(time);
//     if (hud.GetBlackScreenFullyVisible()) ...
//     hud.Destroy();
//
// Main thread only.

#include "Kernel/Strings/oString.h"
#include "Tarn/FrontEnd/oK7BasicHudDialog.h"
#include "Tarn/Scene/oK7CallRecord.h"
#include "Threading/oScheduler.h"

class oCK7Game;
class oCK7GameScene;
class oCK7QuestSceneContext;
class oCUIVfxWindow;
class oCUIWindow;
class oCVec3;

class oCK7BasicHud
{
public:
	oCK7BasicHud() = default;
	oCK7BasicHud(oCK7BasicHud const&) = delete;
	oCK7BasicHud& operator=(oCK7BasicHud const&) = delete;
	~oCK7BasicHud() { Destroy(); }

	// The root and the black screen under the game's "Hud" layer (windows
	// only when the game has its UI desktop); the black screen hidden.
	void Create(oCK7Game& game, oCK7GameScene& scene);
	void Destroy();
	bool IsCreated() const { return m_bCreated; }
	// Advances the black screen's fade.
	void Update(oSTime const& time);

	void SetRootVisible(bool visible, bool atOnce);
	bool IsRootVisible() const { return m_bRootVisible; }
	// Fades toward opaque over fadeTime (0: at once), menus of the play
	// state blocked; or, hiding, three more frames opaque and then toward
	// clear, menus allowed again. Either way the game-over label is emptied:
	// a game-over text is set after the request.
	void SetBlackScreenVisible(bool visible, float fadeTime);
	// The opacity the last Update (or Create) recorded is exactly 1.
	bool GetBlackScreenFullyVisible() const { return m_fBlackAlpha >= 1.f; }
	// Frames left before a requested hide starts fading (0: none waits).
	unsigned GetBlackScreenHideCountdown() const { return m_uBlackHideCountdown; }
	float GetBlackScreenAlpha() const { return m_fBlackAlpha; }
	// The last request: false as soon as a hide is asked for.
	bool IsBlackScreenWanted() const { return m_bBlackWanted; }
	oCUIWindow* GetRootWindow() const { return m_pRoot; }
	oCUIWindow* GetBlackScreenWindow() const { return m_pBlack; }

	// Recorded only, for now.
	void Reset() { m_oCalls.Add("Reset"); }
	void SetGameOverLabel(oCTStr<char> const& text)
	{
		m_sGameOverLabel = text;
		m_oCalls.Add("SetGameOverLabel");
	}
	static constexpr unsigned c_uBlackHideFrames = 3;
	void SetBadgeAmount(unsigned count, bool) { m_oCalls.Add("SetBadgeAmount", float(count)); }
	void SetPlayer1MaxHealth(float value) { m_oCalls.Add("SetPlayer1MaxHealth", value); }
	void SetPlayer2MaxHealth(float value) { m_oCalls.Add("SetPlayer2MaxHealth", value); }
	void SetPlayerHealth(bool player2, float value, bool) { m_oCalls.Add(player2 ? "SetPlayer2Health" : "SetPlayer1Health", value); }
	void ShowQuestPanel() { m_oCalls.Add("ShowQuestPanel"); }
	void ShowGameEndPopup() { m_oCalls.Add("ShowGameEndPopup"); }
	void SetupQuestSceneContext(oCK7QuestSceneContext&) { m_oCalls.Add("SetupQuestSceneContext"); }
	void UnsetupQuestSceneContext() { m_oCalls.Add("UnsetupQuestSceneContext"); }
	void UpdateQuestHintList(oCK7GameScene&) { m_oCalls.Add("UpdateQuestHintList"); }
	void UpdateCollectible(unsigned kind) { m_oCalls.Add("UpdateCollectible", float(kind)); }
	void UpdateCharactersSkins() { m_oCalls.Add("UpdateCharactersSkins"); }
	void SetDolmarStateUnlocked(unsigned state, bool) { m_oCalls.Add("SetDolmarStateUnlocked", float(state)); }
	// Recorded as upgrade + 100 when unlocked, as upgrade otherwise.
	void SetSpecialComboUnlocked(bool hero1, unsigned upgrade, bool unlocked)
	{
		m_oCalls.Add(hero1 ? "SetSpecialComboUnlocked1" : "SetSpecialComboUnlocked2", float(upgrade + (unlocked ? 100 : 0)));
	}
	void ShowComboGauge(bool show)
	{
		m_bComboGaugeShown = show;
		m_oCalls.Add("ShowComboGauge", show ? 1.f : 0.f);
	}
	void ShowFightingUpgradeDiscoveryMessage(unsigned upgrade) { m_oCalls.Add("ShowFightingUpgradeDiscoveryMessage", float(upgrade)); }
	// The HUD's feedback effects.
	enum EFx : unsigned
	{
		ClickFx = 0,
		SelectFx = 1,
		UnvalidFx = 2,
	};
	void PlayFx(EFx fx, bool) { m_oCalls.Add("PlayFx", float(fx)); }
	// An effect window shown at once and started unless it runs; restart
	// stops a running one first, so it plays from its beginning. Nothing for
	// null: a description without that window disables only its effect.
	static void PlayFx(oCUIVfxWindow* window, bool restart);
	// Stopped and hidden at once; nothing for null.
	static void StopFx(oCUIVfxWindow* window);
	bool IsComboGaugeShown() const { return m_bComboGaugeShown; }
	// True when the event shows or hides one of the HUD's elements: those
	// listed in m_asElementEvents, until the elements exist.
	bool SetElementVisibleFromEvent(oCTStr<char> const& event);

	// Dialogue lines (oK7BasicHudDialog.cpp): a non-empty text shows the
	// line and remembers its owner, an empty one hides it for that owner only.
	void ShowDialogSubtitle(oISerializable const* owner, oCTStr<char> const& text, oCTStr<char> const& speaker, bool alternatePortrait);
	// The bubble keeps its place in the HUD: the position is not used.
	void ShowDialogBubble(oISerializable const* owner, oCTStr<char> const& text, oCTStr<char> const& speaker, bool skippable, oCVec3 const* position);
	void ShowDialogAmbience(oISerializable const* owner, oCTStr<char> const& text, oCTStr<char> const& speaker);
	void UpdateDialogBubblePosition(oCVec3 const&) {}
	oSK7HudDialogLines m_oDialog;

	oCTString<char> const& GetGameOverLabel() const { return m_sGameOverLabel; }

	// The settings object's game-over sentences: three by cause, one while
	// a quest runs.
	oCTString<char> m_asGameOverSentences[3];
	oCTString<char> m_sRunningQuestGameOver;
	oCTVector<oCTString<char>> m_asElementEvents;
	oCK7CallRecord m_oCalls;

private:
	void _SetMenusAllowed(bool allowed) const;
	void _ShowBlackScreenAtOnce();

	oCK7Game* m_pGame = nullptr;    // not owned
	oCUIWindow* m_pRoot = nullptr;  // under the "Hud" layer, owned through it
	oCUIWindow* m_pBlack = nullptr; // under the root
	oCTString<char> m_sGameOverLabel;
	float m_fBlackAlpha = 0.f;
	float m_fBlackFadeTime = 0.f;
	unsigned m_uBlackHideCountdown = 0; // survives Destroy: a re-creation shows it
	bool m_bBlackWanted = false;
	bool m_bRootVisible = false;
	bool m_bCreated = false;
	bool m_bComboGaugeShown = false;

	// Not owned: the scene that created the HUD.
	oCK7GameScene* m_pScene = nullptr;
};
