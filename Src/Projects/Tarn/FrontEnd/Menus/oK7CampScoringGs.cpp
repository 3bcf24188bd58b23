/*
 * Plays a camp's results as a timed sequence driven by PreUpdate: category lines appear while the
 * score counts up, then a gauge climbs to the camp's total and unlocks medals, then a key press
 * leaves the camp. OnEnter builds the screen, finds its widgets and reads the medal scores before
 * the first phase runs. The phases share m_fTimer as their delay and advance by a step that the
 * held validate key doubles. Most widgets are optional, so the sequence goes on when the screen
 * lacks one.
 */
#include "Tarn/FrontEnd/Menus/oK7CampScoringGs.h"

#include "Engine/App/oGame.h"
#include "Engine/App/oGameUiDesktop.h"
#include "Engine/Objects/o2dWindowDescGo.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Tarn/App/oK7Common.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/FrontEnd/Menus/oK7GameMenuParts.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/oK7BasicHud.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/oK7CampAreaGo.h"
#include "Ui/Descriptions/o2dElementDesc.h"
#include "Ui/oUIGauge.h"
#include "Ui/oUILabel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

oCResourceRef const c_rrK7CampScoringMenuUiDesc(oCTStrLiteral<char>("Ui"), oCTStrLiteral<char>("Menus/CampScoringMenuUiDesc.level.ot"));

namespace
{
	oCColor const c_oK7ResultGreen(0.f, 1.f, 0.f, 1.f);

	void oK7SetLabel(oCUILabel* label, oCTStr<char> const& text)
	{
		if (label)
			label->SetTitle(text);
	}

	void oK7Bounce(oCUIWindow* window)
	{
		if (window)
			window->PlayAnimation(oCTStrLiteral<char>("Bouncy"), false);
	}

	// A signed score grouped by three, its sign in front.
	oCTString<char> oK7SignedSpacing(int64_t value)
	{
		// Negated in 64 bits, so even the lowest 32-bit score, -2147483648, has a positive
		// counterpart, and that still fits an unsigned.
		std::string const digits(oK7AddSpacingToNumber(unsigned(value < 0 ? -value : value)).GetPtr());
		return oCTString<char>((value < 0 ? "-" + digits : digits).c_str());
	}

	oCTString<char> oK7Plus(oCTStr<char> const& text)
	{
		oCTString<char> out("+ ");
		out += text;
		return out;
	}
} // namespace

void oCK7CampScoringGs::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCK7CampScoringGs)

void oCK7CampScoringGs::OnEnter(oSTime const& time)
{
	oC2dWindowDescWindow* screen = CreateWindowDesc(c_rrK7CampScoringMenuUiDesc, oK7MenuLayer(*this));
	m_pRoot = screen;
	if (m_pRoot)
		m_pRoot->FitToParent(true, 0);
	// Gameplay keys stay off until _UpdateWaiting accepts the exit, or until OnExit when the
	// screen goes another way.
	oK7SetGameplayKeys(false);
	SetCursorWish(oCTriBool(false));
	oIWindowDescGs::OnEnter(time);
	m_pGame = dynamic_cast<oCK7Game*>(GetGame());
	if (screen)
		screen->FindAndFocus(oCTStrLiteral<char>("BT_RESUME"));
	m_pCampTitle = oK7FindWidget<oCUILabel>(m_pRoot, "CAMP_TITLE");
	m_pScore = oK7FindWidget<oCUILabel>(m_pRoot, "SCORE");
	m_pScoreLines = oK7FindWidget<oCUIWindow>(m_pRoot, "SCORE_LINES");
	m_pPlayersName = oK7FindWidget<oCUIWindow>(m_pRoot, "PLAYERS_NAME");
	m_pGauge = oK7FindWidget<oCUIGauge>(m_pRoot, "GAUGE");
	m_pBestScore = oK7FindWidget<oCUILabel>(m_pRoot, "BEST_SCORE");
	m_pGaugeFx = oK7FindWidget<oCUIWindow>(m_pRoot, "GAUGE_FX");
	oC2dElementDesc* root = GetWindowDesc() ? GetWindowDesc()->GetRootDesc() : nullptr;
	// This is a description, not a window: _BuildLineWindow makes one instance of it per category.
	m_pLineTemplate = root ? root->FindChildRec(oCTStrLiteral<char>("SCORE_LINE_TEMPLATE")) : nullptr;
	// The description's own window is the pattern, never a line.
	if (oCUIWindow* built = oK7FindWidget<oCUIWindow>(m_pRoot, "SCORE_LINE_TEMPLATE"))
		built->HideRightNow();
	if (m_pPlayersName)
		m_pPlayersName->HideRightNow();
	// Asked for on entry, so the save does not wait for the counting or for the exit key.
	if (m_pScene)
		m_pScene->RequestSave();
	// The medal widgets must be found before _SetRightPanel, which writes their texts and places
	// them along the gauge.
	_InitMedalPanel(m_aoMedals[0], "MEDAL_BRONZE_FRAME");
	_InitMedalPanel(m_aoMedals[1], "MEDAL_SILVER_FRAME");
	_InitMedalPanel(m_aoMedals[2], "MEDAL_GOLD_FRAME");
	_SetLeftPanel();
	_SetRightPanel();
	if (m_pRoot)
	{
		m_oBottomInputs.SetUp(*m_pRoot);
		m_oBottomInputs.SetSelectBtnVisible(true);
	}
	_PlayHudFx(oCK7BasicHud::CampScoringFx, true);
}

void oCK7CampScoringGs::OnExit(oSTime const& time)
{
	// After a requested exit _UpdateWaiting has already given the keys back; this covers the other
	// ways out.
	if (!m_bExitRequested)
		oK7SetGameplayKeys(true);
	_PlayHudFx(oCK7BasicHud::CampScoringFx, false);
	m_pRoot = nullptr;
	m_pScoreLines = nullptr;
	for (oSLine& line : m_aoLines)
		line.m_pWindow = nullptr; // the screen's, going with it
	oIWindowDescGs::OnExit(time);
}

void oCK7CampScoringGs::OnChildPushed(oSTime const& time)
{
	oIWindowDescGs::OnChildPushed(time);
	// Only hidden: the widgets and the lines built so far stay, and OnChildPoped shows them again.
	if (m_pRoot)
		m_pRoot->_SetVisible(false, false);
}

void oCK7CampScoringGs::OnChildPoped(oSTime const& time)
{
	oIWindowDescGs::OnChildPoped(time);
	if (m_pRoot)
		m_pRoot->_SetVisible(true, false);
}

void oCK7CampScoringGs::_PlayHudFx(unsigned fx, bool play)
{
	if (!m_pScene || !m_pScene->IsHudBuilt())
		return;
	if (play)
		m_pScene->GrabHud().PlayFx(oCK7BasicHud::EFx(fx), true);
	else
		m_pScene->GrabHud().StopFx(oCK7BasicHud::EFx(fx));
}

void oCK7CampScoringGs::_InitMedalPanel(oSK7MedalUi& medal, char const* frame)
{
	medal.m_pFrame = oK7FindWidgetById<oCUIWindow>(m_pRoot, oCTStr<char>(frame));
	// The parts are searched inside the medal's own frame, because the three medals use the same
	// part names and a search from the root could return another medal's.
	medal.m_pIconFrame = oK7FindWidget<oCUIWindow>(medal.m_pFrame, "MEDAL_ICON_FRAME");
	medal.m_pScoreTo = oK7FindWidget<oCUILabel>(oK7FindWidget<oCUIWindow>(medal.m_pFrame, "SCORE_TO"), "LABEL");
	medal.m_pReward = oK7FindWidget<oCUILabel>(medal.m_pFrame, "REWARD");
	medal.m_pDone = oK7FindWidget<oCUIWindow>(medal.m_pFrame, "DONE");
	medal.m_pNotDone = oK7FindWidget<oCUIWindow>(medal.m_pFrame, "NOTDONE");
	oK7GmShow(medal.m_pIconFrame, false, true);
	oK7GmShow(medal.m_pDone, false, true);
	oK7GmShow(medal.m_pNotDone, true, true);
}

void oCK7CampScoringGs::_SetLeftPanel()
{
	oK7SetLabel(m_pCampTitle, m_pCampArea ? oCTStr<char>(m_pCampArea->GetAreaName().GetSentenceIfSet()) : oCTStr<char>());
	oK7SetLabel(m_pScore, oCTStrLiteral<char>("0"));
}

void oCK7CampScoringGs::_SetRightPanel()
{
	m_uTotalScore = m_pCampArea ? m_pCampArea->ComputeTotalScore() : 0;
	m_uGaugeScore = 0;
	oK7SetLabel(m_pBestScore, oK7AddSpacingToNumber(m_pCampArea ? m_pCampArea->m_uHighScore : 0));
	if (m_pGauge)
		m_pGauge->SetValue(0.f);
	_PlaceGaugeFx(0.f);
	uint32_t values[6] = {};
	if (m_pCampArea)
		m_pCampArea->GetMedalScoreAndReward(values[0], values[1], values[2], values[3], values[4], values[5]);
	// The gold score first: every medal's place depends on it.
	m_aoMedals[2].m_uThreshold = values[4];
	// The values are score and reward pairs for bronze, silver and gold: medal 1 takes values[2]
	// and values[3]. Without a camp they all stay 0.
	for (unsigned medal = 0; medal < 3; ++medal)
		_PlaceMedal(m_aoMedals[medal], values[2 * medal], values[2 * medal + 1]);
}

void oCK7CampScoringGs::_PlaceMedal(oSK7MedalUi& medal, uint32_t score, uint32_t reward)
{
	medal.m_uThreshold = score;
	_PlaceOnGauge(medal);
	oK7SetLabel(medal.m_pScoreTo, oK7AddSpacingToNumber(score));
	oK7SetLabel(medal.m_pReward, oK7Plus(oK7AddSpacingToNumber(reward)));
}

void oCK7CampScoringGs::_PlaceOnGauge(oSK7MedalUi& medal)
{
	if (!medal.m_pFrame || !medal.m_pFrame->GetParent())
		return;
	int32_t const height = medal.m_pFrame->GetParent()->GetHeight();
	// Positions count down from the top, so a high ratio gives a small y, and half the frame's
	// height centres it on the score. In a parent 400 high, a ratio of 0.5 and a frame 40 high
	// give 200 - 20 = 180.
	int32_t const y = int32_t((1.f - _GaugeRatio(medal.m_uThreshold)) * float(height)) - medal.m_pFrame->GetHeight() / 2;
	medal.m_pFrame->SetPosition(medal.m_pFrame->GetPosition().m_iX, y);
}

void oCK7CampScoringGs::_PlaceGaugeFx(float ratio)
{
	if (m_pGaugeFx && m_pGaugeFx->GetParent())
		m_pGaugeFx->SetPosition(m_pGaugeFx->GetPosition().m_iX, int32_t((1.f - ratio) * float(m_pGaugeFx->GetParent()->GetHeight())));
}

void oCK7CampScoringGs::_CheckMedalUnlock(oSK7MedalUi& medal)
{
	// Reaching the exact score is enough, and the flag makes each medal unlock once although this
	// is called on every gauge step.
	if (medal.m_bUnlocked || m_uGaugeScore < medal.m_uThreshold)
		return;
	medal.m_bUnlocked = true;
	oK7Bounce(medal.m_pFrame);
	oK7GmShow(medal.m_pIconFrame, true, true);
	oK7GmShow(medal.m_pDone, true, true);
	oK7GmShow(medal.m_pNotDone, false, true);
	_PlayHudFx(oCK7BasicHud::ScoringMedalUnlockFx, true);
	// Holds the gauge still for a moment. Medals unlocked in the same step share one pause, since
	// the timer is set and not added to.
	m_fTimer = c_fMedalPause;
}

float oCK7CampScoringGs::ComputeGaugeRatio(uint32_t score, uint32_t goldScore)
{
	// A gold score of 0 would divide by zero: the gauge stays empty.
	if (goldScore == 0)
		return 0.f;
	// Gold sits below the top by the factor c_fGaugeTop: were it 1.25, gold would stand at 0.8 of
	// the height and any score from 1.25 times gold up would fill the gauge. Doubles keep large
	// 32-bit scores exact.
	double const ratio = double(score) / (double(goldScore) * double(c_fGaugeTop));
	return float(std::clamp(ratio, 0.0, 1.0));
}

float oCK7CampScoringGs::_GaugeRatio(uint32_t score) const
{
	if (!m_pCampArea)
		return 0.f;
	return ComputeGaugeRatio(score, m_aoMedals[2].m_uThreshold);
}

void oCK7CampScoringGs::_SetNextCategLine()
{
	unsigned const k = m_uCategory;
	auto const type = oSK7CampScoringCategoryType::EType(k);
	int32_t const points = m_pCampArea ? m_pCampArea->ComputeCategoryScore(type) : 0;
	oCTString<char> first, second;
	if (m_pCampArea)
	{
		// Category 0 is never split between players, so it always shows a single count.
		if (m_pScene && m_pScene->Get2PlayersMode() && k != 0)
		{
			m_pCampArea->ComputeCategoryCountStringForPlayer(type, first, false);
			m_pCampArea->ComputeCategoryCountStringForPlayer(type, second, true);
		}
		else
			m_pCampArea->ComputeCategoryCountString(type, first);
	}
	// Held within 32 bits: a camp's scores may sum past them.
	m_iTargetScore = int32_t(std::clamp<int64_t>(int64_t(m_iTargetScore) + points, INT32_MIN, INT32_MAX));
	// The line's points spread over c_fLineCount seconds: 300 points over 1.5 seconds would give
	// 200 a second. The cast drops the fraction, and _UpdateLines copes with a speed of 0.
	m_iLineSpeed = int32_t(std::clamp<double>(double(points) / double(c_fLineCount), INT32_MIN, INT32_MAX));
	// Category 1 is the first that can have a second player's count. When it does, the names are
	// shown and one row is left free, so this line and all later ones sit one row lower.
	if (k == 1)
	{
		oK7GmShow(m_pPlayersName, !second.IsEmpty(), true);
		m_iLineRow += second.IsEmpty() ? 0 : 1;
	}
	oCTString<char> title = m_pGame ? oCTString<char>(m_pGame->GetCommonLocalText(oSK7CampScoringCategoryType::GetTextId(k)))
									: oCTString<char>(oSK7CampScoringCategoryType::GetLabel(k));
	// Points below zero read as such, never as a huge grouped number.
	unsigned const result = m_pCampArea ? m_pCampArea->GetCategoryResult(type, points) : 0;
	_SetScoreLine(title, first, second, oK7SignedSpacing(points), result);
	_PlayHudFx(oCK7BasicHud::ScoringCategShowFx, true);
	// Advanced only after _SetScoreLine, which uses the current value to choose the line's entry.
	++m_uCategory;
	m_bAllLinesShown = m_uCategory >= c_uLineCount;
}

void oCK7CampScoringGs::_SetScoreLine(oCTStr<char> const& title, oCTStr<char> const& score, oCTStr<char> const& scoreP2, oCTStr<char> const& points,
	unsigned result)
{
	oSLine& line = m_aoLines[m_uCategory < c_uLineCount ? m_uCategory : 0];
	line.m_sTitle = title;
	line.m_sScore = score;
	line.m_sScoreP2 = scoreP2;
	line.m_sReward = oK7Plus(points);
	line.m_uResult = result;
	// The row is kept with the line, so that a rebuild after a resize puts it back in the same
	// place.
	line.m_iRow = m_iLineRow++;
	_BuildLineWindow(line);
}

void oCK7CampScoringGs::_BuildLineWindow(oSLine& line)
{
	oCGameUiDesktop* desktop = m_pGame ? m_pGame->GetGameUiDesktop() : nullptr;
	// Without a desktop, a template or a list the line keeps its texts but gets no window, and the
	// score still counts.
	oCUIWindow* window = desktop && m_pLineTemplate && m_pScoreLines ? m_pLineTemplate->BuildInstance(*m_pScoreLines, desktop->GetRootRect(), false) : nullptr;
	line.m_pWindow = window;
	if (!window)
		return;
	m_i2LinesSize = m_pScoreLines->GetSize();
	unsigned const result = line.m_uResult;
	oCColor const colour = result == 1 ? oK7Colors::White : result == 2 ? c_oK7ResultGreen
																		: oK7Colors::Red;
	oCUILabel* scoreLabel = oK7FindWidget<oCUILabel>(window, "SCORE");
	oCUILabel* scoreP2Label = oK7FindWidget<oCUILabel>(window, "SCORE_P2");
	oCUILabel* rewardLabel = oK7FindWidget<oCUILabel>(window, "REWARD");
	oK7SetLabel(oK7FindWidget<oCUILabel>(window, "TITLE"), line.m_sTitle);
	oK7SetLabel(scoreLabel, line.m_sScore);
	oK7SetLabel(scoreP2Label, line.m_sScoreP2);
	oK7SetLabel(rewardLabel, line.m_sReward);
	// With no second count the first label takes twice its width, using the room of the empty
	// column.
	if (scoreLabel && line.m_sScoreP2.IsEmpty())
		scoreLabel->SetSize(scoreLabel->GetWidth() * 2, scoreLabel->GetHeight(), false);
	for (oCUILabel* label : {scoreLabel, scoreP2Label})
		if (label)
			label->SetTextColor(colour);
	if (rewardLabel)
		rewardLabel->SetTextColor(oK7Colors::White);
	window->SetPosition(window->GetPosition().m_iX, line.m_iRow * window->GetHeight());
	window->_SetVisible(true, true);
}

void oCK7CampScoringGs::_FitLines()
{
	// The layout of a resized window puts the medals and the gauge's edge
	// back where the screen drew them: placed again at the new height.
	oCUIWindow* gaugeFrame = m_pGaugeFx ? m_pGaugeFx->GetParent() : m_aoMedals[0].m_pFrame ? m_aoMedals[0].m_pFrame->GetParent()
																						   : nullptr;
	// Placed again only when the size differs from the one last seen, as this runs on every
	// pre-update.
	if (gaugeFrame && gaugeFrame->GetSize() != m_i2GaugeSize)
	{
		m_i2GaugeSize = gaugeFrame->GetSize();
		for (oSK7MedalUi& medal : m_aoMedals)
			_PlaceOnGauge(medal);
		_PlaceGaugeFx(_GaugeRatio(m_uGaugeScore));
	}
	if (!m_pScoreLines || m_pScoreLines->GetSize() == m_i2LinesSize)
		return;
	// Only lines already shown are rebuilt, from their stored texts, so the category index and the
	// running score are untouched.
	for (unsigned k = 0; k < m_uCategory && k < c_uLineCount; ++k)
	{
		if (m_aoLines[k].m_pWindow)
			m_aoLines[k].m_pWindow->DestroyAndDelete();
		m_aoLines[k].m_pWindow = nullptr;
		_BuildLineWindow(m_aoLines[k]);
	}
	// Recorded here as well, because with no line built nothing else would store the new size and
	// the rebuild would repeat on each pre-update.
	m_i2LinesSize = m_pScoreLines->GetSize();
}

void oCK7CampScoringGs::_UpdateLines(float step)
{
	if (m_iShownScore != m_iTargetScore)
	{
		// Toward the target and never past it, by at least a point: a line
		// of few points would otherwise count by 0 a frame and never end.
		int64_t const gap = int64_t(m_iTargetScore) - m_iShownScore;
		// A speed of 200 and a step of 0.016 give 3.2, cut to 3 points. The clamp keeps a huge
		// step within what the cast can hold.
		int64_t delta = int64_t(std::clamp(double(m_iLineSpeed) * double(step), -4e9, 4e9));
		// The speed belongs to the latest line, while the gap may still come from earlier ones.
		// With 50 points left to lose and a gaining line just added, the signs differ and the
		// score moves by -1 instead of running away from the target.
		if (delta == 0 || (delta < 0) != (gap < 0))
			delta = gap < 0 ? -1 : 1;
		// A step that covers the whole gap lands exactly on the target, which the end test below
		// relies on.
		m_iShownScore = int32_t(std::abs(delta) >= std::abs(gap) ? m_iTargetScore : m_iShownScore + delta);
		oK7SetLabel(m_pScore, oK7SignedSpacing(m_iShownScore));
		oK7Bounce(m_pScore);
	}
	if (m_bAllLinesShown && m_iShownScore == m_iTargetScore)
	{
		_PlayHudFx(oCK7BasicHud::ScoringGaugeFx, true);
		m_ePhase = GaugePhase;
		return;
	}
	// The delay between lines runs beside the count, so a new line may appear and raise the target
	// before the score has caught up.
	if (m_fTimer != 0.f)
		m_fTimer = std::max(0.f, m_fTimer - step);
	if (m_fTimer == 0.f && !m_bAllLinesShown)
	{
		_SetNextCategLine();
		m_fTimer = c_fLineDelay;
	}
}

void oCK7CampScoringGs::_UpdateGauge(float step)
{
	if (m_fTimer > 0.f)
	{
		m_fTimer = std::max(0.f, m_fTimer - step);
		return;
	}
	// The exponent keeps its value through a medal pause, so the climb resumes where it stopped.
	// With a base of 100, an exponent of 2 gives floor(738.9) = 738.
	m_fGaugeExponent += step;
	// In double and held to the total before the cast: e^t passes any
	// 32-bit score.
	double const grown = std::floor(double(c_fGaugeBase) * std::exp(double(m_fGaugeExponent)));
	// An overflow to infinity also ends on the total, so the gauge always has a finite end.
	m_uGaugeScore = grown >= double(m_uTotalScore) || !std::isfinite(grown) ? m_uTotalScore : uint32_t(std::max(0.0, grown));
	float const ratio = _GaugeRatio(m_uGaugeScore);
	if (m_pGauge)
		m_pGauge->SetValue(ratio);
	_PlaceGaugeFx(ratio);
	// Checked before the phase can change, so a medal reached on the very last step is still
	// unlocked.
	for (oSK7MedalUi& medal : m_aoMedals)
		_CheckMedalUnlock(medal);
	if (m_uGaugeScore == m_uTotalScore)
	{
		_PlayHudFx(oCK7BasicHud::ScoringGaugeFx, false);
		_PlayHudFx(oCK7BasicHud::ScoringGaugeEndFx, true);
		m_oBottomInputs.SetSelectBtnVisible(true);
		m_ePhase = WaitPhase;
	}
}

void oCK7CampScoringGs::_UpdateWaiting()
{
	// The key that ended the gauge must not leave at once.
	if (!m_bExitArmed || m_bExitRequested)
	{
		// Once the exit is requested this branch is taken every time, so ExitCamp is not called
		// twice.
		m_bExitArmed = true;
		return;
	}
	if (!m_pGame)
		return;
	oCInputKeyAction& validate = m_pGame->GrabMenuKey(oCK7Game::ValidateKey);
	oCInputKeyAction& cancel = m_pGame->GrabMenuKey(oCK7Game::CancelKey);
	// The tests stop at the first that holds: cancel's stroke is not eaten when validate already
	// leaves.
	bool const go = validate._GetAndEat(validate.GetJustStroke()) || validate.GetPressed() || cancel._GetAndEat(cancel.GetJustStroke());
	if (!go)
		return;
	// Set before ExitCamp, so that OnExit, should it run inside that call, leaves the keys to the
	// line below.
	m_bExitRequested = true;
	if (m_pScene)
		m_pScene->ExitCamp(true);
	oK7SetGameplayKeys(true);
	_PlayHudFx(oCK7BasicHud::CampScoringFx, false);
}

void oCK7CampScoringGs::PreUpdate(oSTime const& time)
{
	// Done before the focus test, so a resize is followed even while the screen lacks focus and
	// its sequence stands still.
	_FitLines();
	if (!HasFocus(false))
		return;
	// A clock that went back or is not a number moves nothing.
	float const dt = std::isfinite(time.m_fDelta) ? std::max(0.f, time.m_fDelta) : 0.f;
	float const step = dt * m_fSpeedFactor;
	switch (m_ePhase)
	{
	case StartPhase:
		// A timer of 0 lets the first line appear on the next focused pre-update, without the
		// delay that separates the others.
		m_fTimer = 0.f;
		m_ePhase = LinesPhase;
		break;
	case LinesPhase:
		_UpdateLines(step);
		break;
	case GaugePhase:
		_UpdateGauge(step);
		break;
	case WaitPhase:
		_UpdateWaiting();
		break;
	}
	bool const held = m_pGame && m_pGame->GrabMenuKey(oCK7Game::ValidateKey).GetPressed();
	// Applies from the next pre-update, because this one's step is already spent. Delays, score
	// count and gauge growth all use the step, so holding the key doubles each of them.
	m_fSpeedFactor = held ? 2.f : 1.f;
}
