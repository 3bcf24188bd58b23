#pragma once
// oCK7ShowWindowDescCineBloc shows the cinematic UI screen during a
// cinematic: the logos (the current language's), a top bar with a title
// (camp titles), a bottom bar with a further text and a quest-finished
// panel, each switched on by its own flag. The screen is built from a UI
// description ("Ui", "Menus/CinematicUiDesc.level.ot") under the game's
// "Hud" layer when the block's data loads, kept hidden outside the block,
// and faded in and out with the block's own fade lengths:
//
//     oCK7ShowWindowDescCineBloc& camp = *oNew<oCK7ShowWindowDescCineBloc>();
//     camp.m_bShowTopBar = true;
//     camp.m_oTopBarText.Set(oCResourceRef("Texts", "Cinematics.csv"), "CINE_CAMP_TITLE");
//     camp.m_fFadeInDuration = camp.m_fFadeOutDuration = 0.5f;
//     cinematic.AddBloc(camp);
//
// A fast-forward does not enter it, so a skip never flashes the screen.
// A cinematic without a game scene (no game, no "Hud" layer) or a
// description that does not build leaves the block without a screen, with
// an error for the description; a missing element is reported once and left
// out. The quest-finished panel shows m_oQuestFinishedText in its first
// label when that sentence is set. Main thread only.

#include "Cinematic/oCineBloc.h"
#include "Localization/oLocalSentence.h"
#include "Resource/oResourceRef.h"

class oC2dWindowDescWindow;
class oCUIWindow;

class oCK7ShowWindowDescCineBloc : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCK7ShowWindowDescCineBloc, oIDurationCineBloc, 307873155)
public:
	// The elements of the screen, by identifier.
	static constexpr char const* c_szLogos = "LOGOS";
	static constexpr char const* c_szLogo = "LOGO";
	static constexpr char const* c_szTopBar = "TOP_BAR";
	static constexpr char const* c_szTopBarLabel = "CAMP_TITLE";
	static constexpr char const* c_szBottomBar = "BOTTOM_BAR";
	static constexpr char const* c_szBottomBarLabel = "ADDITIONAL_TEXT";
	static constexpr char const* c_szQuestFinished = "QUEST_FINISHED_TEXT_PARENT";

	oCK7ShowWindowDescCineBloc();
	oCK7ShowWindowDescCineBloc(oCK7ShowWindowDescCineBloc const& other);
	~oCK7ShowWindowDescCineBloc() override;

	// The duration block part, the fades, the two bar sentences, the three
	// flags, the description (minor 1), the quest-finished flag and
	// sentence (minor 2).
	bool Serialize(oISerializer& s) override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const override;
	void LoadData() override;
	void UnloadData() override;
	void Entering(oSTime const& time) override;
	void Update(oSTime const& time) override;
	void Exiting(oSTime const& time) override;
	void GetUiPoints(oCTVector<oCVec2>& points) const override { GetFadeInOutPoints(points, m_fFadeInDuration, m_fFadeOutDuration); }
	bool IgnoreBlocOnSkip() const override { return true; }
	// Block time t: the fade-out wins an overlap.
	float ComputeOpacity(float t) const;
	oC2dWindowDescWindow* GetScreen() const { return m_pScreen; }

	float m_fFadeInDuration = 0.f;  // seconds
	float m_fFadeOutDuration = 0.f; // seconds
	oCLocalSentence m_oTopBarText;
	oCLocalSentence m_oBottomBarText;
	bool m_bShowLogos = false;
	bool m_bShowTopBar = false;
	bool m_bShowBottomBar = false;
	oCResourceRef m_rUiDesc;
	bool m_bShowQuestFinished = false;
	oCLocalSentence m_oQuestFinishedText;

private:
	oCUIWindow* _Find(char const* identifier) const;
	void _HideElements();
	void _DestroyScreen();

	oC2dWindowDescWindow* m_pScreen = nullptr; // owned through the window tree
};
