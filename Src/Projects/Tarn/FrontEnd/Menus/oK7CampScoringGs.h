#pragma once
// oCK7CampScoringGs: the camp's result over play, pushed by the camp area
// when the scoring is shown: one line per scoring category ("SCORE_LINES",
// each from "SCORE_LINE_TEMPLATE": TITLE, SCORE, SCORE_P2, REWARD), the
// camp's name ("CAMP_TITLE"), its total ("SCORE"), its best score
// ("BEST_SCORE") and its three medals ("MEDAL_BRONZE_FRAME", ..._SILVER_,
// ..._GOLD_: SCORE_TO/LABEL, REWARD, DONE or NOTDONE, MEDAL_ICON_FRAME).
// Every line, the total and the medals the total reaches show at once (a
// resized window rebuilds the lines at its size);
// validate or back, from the second focused frame on, leaves the camp by
// its alternative exit (the level change then takes the screen down).
//
//     play.AskPushChildState(*oNew<oCK7CampScoringGs>(scene, camp));
//
// It asks the scene for a save when it opens. Without a camp or a screen it
// still leaves on the key. Main thread only.

#include "Engine/App/oWindowDescHolder.h"
#include "Kernel/Strings/oString.h"
#include "Math/Vectors/oVec.h"
#include "Resource/oResourceRef.h"

#include <cstdint>

class oC2dElementDesc;
class oCK7CampAreaGo;
class oCK7Game;
class oCK7GameScene;
class oCUILabel;
class oCUIWindow;

extern oCResourceRef const c_rrK7CampScoringMenuUiDesc;

struct oSK7MedalUi
{
	oCUIWindow* m_pFrame = nullptr;
	oCUIWindow* m_pIconFrame = nullptr;
	oCUILabel* m_pScoreTo = nullptr;
	oCUIWindow* m_pDone = nullptr;
	oCUIWindow* m_pNotDone = nullptr;
	oCUILabel* m_pReward = nullptr;
	bool m_bUnlocked = false;
	uint32_t m_uThreshold = 0;
};

class oCK7CampScoringGs : public oIWindowDescGs
{
	oREFLECTED_VIRTUAL_CLASS(oCK7CampScoringGs, oIWindowDescGs, 0x118582AC)
public:
	static constexpr unsigned c_uLineCount = 5;

	oCK7CampScoringGs() = default;
	oCK7CampScoringGs(oCK7GameScene& scene, oCK7CampAreaGo& camp) : m_pScene(&scene), m_pCampArea(&camp) {}

	void OnEnter(oSTime const& time) override;
	void OnExit(oSTime const& time) override;
	void PreUpdate(oSTime const& time) override;
	void OnChildPushed(oSTime const& time) override;
	void OnChildPoped(oSTime const& time) override;

	// What tests and the game's roads read: a line's texts in order
	// (title, count, second count, points), the total shown, the medals.
	struct oSLine
	{
		oCTString<char> m_sTitle, m_sScore, m_sScoreP2, m_sReward;
		unsigned m_uResult = 0;
		int32_t m_iRow = 0;
		oCUIWindow* m_pWindow = nullptr; // the screen's
	};
	oSLine const& GetLine(unsigned k) const { return m_aoLines[k < c_uLineCount ? k : 0]; }
	unsigned GetLineCount() const { return m_uCategory; }
	uint32_t GetTotalScore() const { return m_uTotalScore; }
	oSK7MedalUi const& GetMedal(unsigned medal) const { return m_aoMedals[medal < 3 ? medal : 0]; }
	bool IsExitRequested() const { return m_bExitRequested; }
	oCUIWindow* GetRoot() const { return m_pRoot; }

	oCK7GameScene* m_pScene = nullptr;     // not owned
	oCK7CampAreaGo* m_pCampArea = nullptr; // not owned

private:
	void _InitMedalPanel(oSK7MedalUi& medal, char const* frame);
	void _SetLeftPanel();
	void _SetRightPanel();
	void _PlaceMedal(oSK7MedalUi& medal, uint32_t score, uint32_t reward);
	void _CheckMedalUnlock(oSK7MedalUi& medal);
	void _SetNextCategLine();
	void _SetScoreLine(oCTStr<char> const& title, oCTStr<char> const& score, oCTStr<char> const& scoreP2, oCTStr<char> const& points, unsigned result);
	void _PlayHudFx(unsigned fx, bool play);
	// The line's window from the template, at its row.
	void _BuildLineWindow(oSLine& line);
	// The lines rebuilt when their frame changed size (a resized window):
	// built windows keep the size they were built at.
	void _FitLines();

	bool m_bExitArmed = false;
	bool m_bExitRequested = false;
	oCK7Game* m_pGame = nullptr;
	oCUIWindow* m_pRoot = nullptr;
	oCUILabel* m_pCampTitle = nullptr;
	oCUILabel* m_pScore = nullptr;
	oCUIWindow* m_pScoreLines = nullptr;
	oC2dElementDesc* m_pLineTemplate = nullptr;
	oCUIWindow* m_pPlayersName = nullptr;
	oCUILabel* m_pBestScore = nullptr;
	oSK7MedalUi m_aoMedals[3];
	int32_t m_iLineRow = 0;
	unsigned m_uCategory = 0;
	uint32_t m_uTotalScore = 0;
	int32_t m_iTargetScore = 0;
	oSLine m_aoLines[c_uLineCount];
	oCInt2 m_i2LinesSize = oCInt2(0, 0);
};
