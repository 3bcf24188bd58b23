#pragma once
// oCK7CampScoringGs: the camp's result over play, pushed by the camp area
// when the scoring is shown: one line per scoring category ("SCORE_LINES",
// each from "SCORE_LINE_TEMPLATE": TITLE, SCORE, SCORE_P2, REWARD), the
// camp's name ("CAMP_TITLE"), its total ("SCORE"), its best score
// ("BEST_SCORE"), a vertical gauge ("GAUGE", its edge "GAUGE_FX") and the
// three medals on it ("MEDAL_BRONZE_FRAME", ..._SILVER_, ..._GOLD_:
// SCORE_TO/LABEL, REWARD, DONE or NOTDONE, MEDAL_ICON_FRAME).
// It runs on the frame time, in phases:
// - lines (2): a line every 0.5 s, its points counting up into "SCORE" in
//   0.4 s;
// - gauge (1): the gauge score grows as 50 e^t up to the total, each medal
//   it reaches lighting up and pausing it 0.5 s;
// - waiting (3): validate (struck or held) or back leaves the camp by its
//   alternative exit, from the second waiting frame on (the level change
//   then takes the screen down).
// Validate held runs every phase twice as fast.
//
//     play.AskPushChildState(*oNew<oCK7CampScoringGs>(scene, camp));
//
// It asks the scene for a save when it opens. Without a camp the lines and
// the total are zeros and the gauge stays empty; without a screen it still
// counts and leaves on the key. Main thread only.

#include "Engine/App/oWindowDescHolder.h"
#include "Kernel/Strings/oString.h"
#include "Math/Vectors/oVec.h"
#include "Resource/oResourceRef.h"
#include "Tarn/FrontEnd/Widgets/oK7MenuWidgets.h"

#include <cstdint>

class oC2dElementDesc;
class oCK7CampAreaGo;
class oCK7Game;
class oCK7GameScene;
class oCUIGauge;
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
	enum EPhase : uint32_t
	{
		StartPhase = 0,
		GaugePhase = 1,
		LinesPhase = 2,
		WaitPhase = 3,
	};
	static constexpr float c_fLineDelay = 0.5f;  // between two lines
	static constexpr float c_fLineCount = 0.4f;  // a line's points counting up
	static constexpr float c_fMedalPause = 0.5f; // the gauge's, at an unlock
	static constexpr float c_fGaugeBase = 50.f;  // the gauge score: 50 e^t
	// The gauge's top, as a share of the gold score.
	static constexpr float c_fGaugeTop = 1.15f;

	// The gauge's fill for a score: 0 without a gold score, else the score
	// over 115 % of it, within [0, 1].
	static float ComputeGaugeRatio(uint32_t score, uint32_t goldScore);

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
	EPhase GetPhase() const { return m_ePhase; }
	int32_t GetShownScore() const { return m_iShownScore; }
	int32_t GetTargetScore() const { return m_iTargetScore; }
	uint32_t GetGaugeScore() const { return m_uGaugeScore; }
	float GetSpeedFactor() const { return m_fSpeedFactor; }
	float GetTimer() const { return m_fTimer; }
	oCUIGauge* GetGauge() const { return m_pGauge; }
	oCUIWindow* GetGaugeFx() const { return m_pGaugeFx; }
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
	// At its threshold's height on the gauge.
	void _PlaceOnGauge(oSK7MedalUi& medal);
	void _PlaceGaugeFx(float ratio);
	void _SetNextCategLine();
	void _SetScoreLine(oCTStr<char> const& title, oCTStr<char> const& score, oCTStr<char> const& scoreP2, oCTStr<char> const& points, unsigned result);
	void _PlayHudFx(unsigned fx, bool play);
	float _GaugeRatio(uint32_t score) const;
	void _UpdateLines(float step);
	void _UpdateGauge(float step);
	void _UpdateWaiting();
	// The line's window from the template, at its row.
	void _BuildLineWindow(oSLine& line);
	// The lines rebuilt when their frame changed size (a resized window):
	// built windows keep the size they were built at; the medals and the
	// gauge's edge placed again.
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
	oCUIGauge* m_pGauge = nullptr;
	oCUILabel* m_pBestScore = nullptr;
	oCUIWindow* m_pGaugeFx = nullptr;
	oSK7MedalUi m_aoMedals[3];
	int32_t m_iLineRow = 0;
	EPhase m_ePhase = StartPhase;
	oCK7BottomNavigateInputs m_oBottomInputs;
	unsigned m_uCategory = 0;
	uint32_t m_uTotalScore = 0;
	uint32_t m_uGaugeScore = 0;
	bool m_bAllLinesShown = false;
	int32_t m_iTargetScore = 0;
	int32_t m_iShownScore = 0;
	float m_fTimer = 0.f;
	float m_fGaugeExponent = 1.f;
	int32_t m_iLineSpeed = 0;
	float m_fSpeedFactor = 1.f;
	oSLine m_aoLines[c_uLineCount];
	oCInt2 m_i2LinesSize = oCInt2(0, 0);
	oCInt2 m_i2GaugeSize = oCInt2(0, 0);
};
