#pragma once
// oCK7GameCreditsGs: the game's credits roll, over the engine's scrolling
// credits (oCGameCreditsGs), which keeps the data, the styles, the keys,
// the speeds and the scrolling. The game adds its way of showing and
// leaving and its line layout:
//
//     oCK7GameCreditsGs* credits = oNew<oCK7GameCreditsGs>();
//     credits->Setup(game, root.GrabK7Scene(), root.GetGameCredits());
//     credits->SetupCreditDesc(oCK7RootGs::GetCreditUiDesc(), oSK7GameUiLayer::GetId(oSK7GameUiLayer::Menu));
//     ... SetupLineCreditDesc for the three types, SetupInputs(cancel, down, up)
//     credits->m_bFadeOutOnLeaving = true;    // the main menu's roll
//     menu.AskPushChildState(*credits);
//
// Showing: with m_bFadeInOnCreation (the default) the screen fades in and
// scrolling waits for the fade; without it the screen shows at once and
// scrolls at the first update. Leaving (the end of the roll, or back):
// with m_bFadeOutOnLeaving the screen's "FADE" part fades out and the
// state pops when its fade time has passed; without it the state pops on
// the update that starts leaving.
//
// Layout, from the top of the line frame with nothing between lines: a
// line is as tall as its style's line plus the growth of its wrapped text.
// The firms credited for the localization (c_aszFlushTopTexts) sit flush
// with the top of a line exactly as tall as their text; the localization
// titles (c_aszGapTitleTexts) keep the first line's gap above their text.
// The logo ("BVK_LOGO", hidden until then) goes beside the ninth sentence
// from the end and takes no room; a shorter list never shows it. A
// sentence without a style, a text or a built line takes no room either.
// A resize builds the screen again and lays its lines out by these rules.
// Main thread only.

#include "ConsolesEngine/Credits/oGameCreditsGs.h"

class oCK7RootGs;

class oCK7GameCreditsGs : public oCGameCreditsGs
{
	oREFLECTED_VIRTUAL_CLASS(oCK7GameCreditsGs, oCGameCreditsGs, 0x11E0824B)
public:
	// The credits' localization firms, as their sentences read.
	static constexpr char const* c_aszFlushTopTexts[3] = {"Atelier Verso", "Lumen Lingua", "Maison Babel"};
	static constexpr char const* c_aszGapTitleTexts[2] = {"Traduction et Adaptation", "Traduction"};
	// The logo's sentence, counted from the end.
	static constexpr unsigned c_uLogoFromEnd = 9;

	oCK7GameCreditsGs() = default;

	// A roll set up as above on the root's scene and credits, on the game
	// UI layer given (oSK7GameUiLayer), with the game's menu keys; not pushed.
	static oCK7GameCreditsGs* Create(oIGame& game, oCK7RootGs& root, unsigned layer);

	// The cursor hidden, the base's entry (screen, its "FADE" found, and
	// scrolling).
	void OnEnter(oSTime const& time) override;
	void _StateLeavingCredits(oStateEvent::EType event, oSTime const& time) override;
	void _CreateCreditGameUi() override;
	int32_t _LayOutLines(oCUIWindow& lineFrame) override;

	oCUIWindow* GetFade() const { return m_pFade; }
	float GetLeavingDelay() const { return m_fLeavingDelay; }

private:
	oCUIWindow* m_pFade = nullptr; // in the screen
	float m_fLeavingDelay = 0.f;   // seconds

public:
	bool m_bFadeOutOnLeaving = false;
	bool m_bFadeInOnCreation = true;
};
