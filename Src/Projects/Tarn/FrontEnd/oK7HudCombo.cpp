// The HUD's combo display (counter digits by combo level, the block gauge
// with its preview, trailing and ghost bars, the reward label, the special
// combo icons) and the standing-stone wheel.
#include "Tarn/FrontEnd/oK7BasicHud.h"

#include "Game/Ui/oUIVfxWindow.h"
#include "Math/Curves/oControlPointCurve.h"
#include "Tarn/FrontEnd/oK7BasicHudSettingsGo.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Ui/oUIGauge.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIPicture.h"

#include <algorithm>
#include <cmath>

namespace
{
	// Stores counts, ratios, levels and delays in a record per player, which the _Update methods
	// then animate by the elapsed time dt. _UpdateCounterFade, _UpdateReward and _UpdateGauge run
	// the delays down and write the moving values to the windows. Bar values go through
	// _SetComboGauge, which scales them by the block ratio, so SetComboGaugeBlocCount has to come
	// first for a ratio to land at the right width. Calls for the special combo icons and the
	// stone wheel find their windows and change them on the spot.
	void FadeCombo(oCUIWindow* window, bool visible)
	{
		if (window)
			window->_SetVisible(visible, false);
	}

	// value moved toward target by step (its sign says the way), not past it.
	float Toward(float value, float target, float step)
	{
		float const next = value + step;
		// A step that points away from target gives target itself, at once. From 0.5 toward 0.8 a
		// step of 0.4 gives min(0.9, 0.8) = 0.8; from 0.8 toward 0.5 a step of +0.1 gives 0.5.
		return (step >= 0.f) == (target >= value) ? (target >= value ? std::min(next, target) : std::max(next, target)) : target;
	}

	// Stops at exactly 0, which lets the callers test a finished delay with == 0.f.
	float CountDown(float value, float dt) { return std::max(0.f, value - dt); }

	// The speed that brings value to target in time; a time of 0 puts it
	// there at once (speed 0) and says so.
	bool SpeedTo(float& value, float& speed, float target, float time)
	{
		if (time > 0.f)
		{
			speed = (target - value) / time;
			return false;
		}
		speed = 0.f;
		value = target;
		return true;
	}

	void SetX(oCUIWindow* window, int32_t x)
	{
		if (window)
			window->SetPosition(x, window->GetPosition().m_iY);
	}
}

int oCK7BasicHud::_GetSpecialComboIndex(unsigned upgrade)
{
	// Upgrades 6 to 13 form two runs of four that share the same icon places: 6 and 10 give 1, 8
	// and 12 give 0. The result is a child position for _GrabSpecialComboWnd, so the table has to
	// follow the order of the icons in the layout; -1 means no icon.
	static int const c_aiIndices[8] = {1, 2, 0, 3, 1, 2, 0, 3};
	return upgrade >= 6 && upgrade <= 13 ? c_aiIndices[upgrade - 6] : -1;
}

// --- counter -------------------------------------------------------------------------------------

void oCK7BasicHud::UpdateComboCounter(bool player1, unsigned count)
{
	(player1 ? m_uLastComboCountP1 : m_uLastComboCountP2) = count;
	oSK7HudPlayerInfo& p = _Player(player1);
	if (count == p.m_uComboCount)
		return;
	p.m_uComboCount = count;
	if (count == 0)
	{
		p.m_uComboLevel = 1;
		FadeCombo(p.m_pCounter, false);
		if (p.m_pNumbers)
			p.m_pNumbers->StopAnimation();
		return;
	}
	unsigned const c = std::min(count, 999u);
	p.m_uCounterState = oSK7HudPlayerInfo::c_uCounterWaiting;
	p.m_fCounterDelay = m_pSettings ? m_pSettings->m_fComboCounterDelay : 0.f;
	unsigned divisor = 1;
	for (unsigned i = 0; i < 3; ++i, divisor *= 10)
	{
		oCUIPicture* digit = p.m_apDigits[i];
		if (digit == nullptr)
			continue;
		// Digit 0 holds the units. For 105, v is 105, 10 and 1, which show 5, 0 and 1; for 7 it is
		// 7, 0 and 0, and the last two digits get an empty texture.
		unsigned const v = c / divisor;
		// No leading zeros; a zero inside the number shows.
		if (m_pSettings && (i == 0 || v != 0))
			digit->SetTexture(m_pSettings->GetComboLevelTexture(p.m_uComboLevel - 1, v % 10).m_pResource);
		else
			digit->SetTexture(oCTResourcePtr<oCTexture>());
	}
	if (p.m_pCounter)
		p.m_pCounter->_SetVisible(true, true);
	if (c % 10 == 0)
	{
		if (p.m_pNumbers)
			p.m_pNumbers->PlayAnimation(oCTStrLiteral<char>("ComboCounterBump"), false);
		if (p.m_pCombosLabel)
			p.m_pCombosLabel->PlayAnimation(oCTStrLiteral<char>("ComboCounterBumpLabel"), false);
	}
}

// A changed count starts in the waiting state. The end of the delay leads to shown, a count at the
// loop threshold to looping, and a low timer from either of these to idle, which lasts until the
// count changes again.
void oCK7BasicHud::_UpdateCounterFade(oSK7HudPlayerInfo& p, float dt)
{
	if (m_pSettings == nullptr)
		return;
	// A delay of 0 never leaves the waiting state: the counter stays shown
	// until the count returns to 0.
	if (p.m_uCounterState == oSK7HudPlayerInfo::c_uCounterWaiting && p.m_fCounterDelay > 0.f)
	{
		p.m_fCounterDelay = CountDown(p.m_fCounterDelay, dt);
		if (p.m_fCounterDelay == 0.f)
			p.m_uCounterState = oSK7HudPlayerInfo::c_uCounterShown;
	}
	if (p.m_uCounterState != oSK7HudPlayerInfo::c_uCounterShown && p.m_uCounterState != oSK7HudPlayerInfo::c_uCounterLooping)
		return;
	float const timer = p.m_pTimerGauge ? p.m_pTimerGauge->GetValue() : 0.f;
	if (m_pSettings->m_fComboCounterFadeRatio >= timer)
	{
		// Set before the loop test below, so a counter that fades in this update can't also start
		// its loop animation.
		p.m_uCounterState = oSK7HudPlayerInfo::c_uCounterIdle;
		if (p.m_pCounter)
		{
			p.m_pCounter->SetFadeTime(m_pSettings->m_fComboCounterFadeRatio);
			p.m_pCounter->_SetVisible(false, false);
		}
	}
	if (p.m_uCounterState == oSK7HudPlayerInfo::c_uCounterShown && p.m_uComboCount >= m_pSettings->m_uComboCounterLoopThreshold)
	{
		if (p.m_pNumbers)
			p.m_pNumbers->PlayAnimation(m_pSettings->m_sComboCounterLoopAnimation, true);
		p.m_uCounterState = oSK7HudPlayerInfo::c_uCounterLooping;
	}
}

void oCK7BasicHud::UpdateComboTimer(bool player1, float ratio)
{
	if (oCUIGauge* gauge = _Player(player1).m_pTimerGauge)
		gauge->SetValue(ratio);
}

void oCK7BasicHud::SetComboReward(bool player1, oCTStr<char> const& text)
{
	oSK7HudPlayerInfo& p = _Player(player1);
	if (p.m_pReward)
		p.m_pReward->SetTitle(text);
	p.m_fRewardTimer = m_pSettings ? m_pSettings->m_fComboRewardDisplayTime : 0.f;
}

void oCK7BasicHud::_UpdateReward(oSK7HudPlayerInfo& p, float dt)
{
	if (p.m_fRewardTimer <= 0.f || m_pSettings == nullptr)
		return;
	p.m_fRewardTimer = CountDown(p.m_fRewardTimer, dt);
	float const total = m_pSettings->m_fComboRewardDisplayTime;
	// The curve is read from 0 to 1 over the display time: with 2 seconds in total and 1.5 left it
	// is read at 0.25. The last update reads it at 1, and the label keeps that zoom.
	if (p.m_pReward && total > 0.f)
		p.m_pReward->SetTextZoom(m_pSettings->m_oComboRewardZoomCurve.EvalAtLinear((total - p.m_fRewardTimer) / total).m_fY);
}

// The digits are not redrawn here: they take the new level's textures at the next changed count in
// UpdateComboCounter, so set the level before the count to see both together.
void oCK7BasicHud::SetComboLevel(bool player1, unsigned level)
{
	_Player(player1).m_uComboLevel = level;
	if (level >= 2 && level <= 11)
		PlayFx(m_apComboLevelFx[level - 2], true);
}

void oCK7BasicHud::SetComboPanelVisible(bool player1, bool visible) { FadeCombo(_Player(player1).m_pCombo, visible); }

// --- gauge ---------------------------------------------------------------------------------------

void oCK7BasicHud::_SetComboGauge(oSK7HudPlayerInfo& p, oCUIGauge* gauge, float ratio, bool first) const
{
	if (gauge == nullptr)
		return;
	// The ratio is a share of the player's own blocks, the gauge's value a share of the full
	// width: with 3 blocks out of 6, a ratio of 0.5 is written as 0.25.
	if (first)
		gauge->SetValue(ratio * p.m_fBlocRatio);
	else
		gauge->SetSecondaryValue(ratio * p.m_fBlocRatio);
}

void oCK7BasicHud::UpdateComboGauge(bool player1, unsigned count, float ratio, bool deferred)
{
	UpdateComboCounter(player1, count);
	// When deferred, only the target moves: no new delay, preview or speed is set up, and
	// _UpdateGauge works with the speed left by the last change.
	if (deferred)
		_Player(player1).m_fGaugeTarget = ratio;
	else
		_SetComboGaugeRatio(player1, ratio);
}

void oCK7BasicHud::_SetComboGaugeRatio(bool player1, float r)
{
	oSK7HudPlayerInfo& p = _Player(player1);
	float const g = p.m_fGaugeValue;
	float const delay = m_pSettings ? m_pSettings->m_fComboGaugeDelay : 0.f;
	float const costTime = m_pSettings ? m_pSettings->m_fComboGaugeCostTime : 0.f;
	float const previewTime = m_pSettings ? m_pSettings->m_fComboGaugePreviewTime : 0.f;
	float const fillTime = m_pSettings ? m_pSettings->m_fComboGaugeFillTime : 0.f;
	// A rise shows the preview first and holds the gauge back. From 0.4 to 0.7, with times above
	// 0, the preview sets off at once and the gauge follows when m_fRiseDelay reaches 0.
	if (r > g)
	{
		p.m_fPreviewTarget = r;
		p.m_fRiseDelay = delay;
	}
	else if (r < g)
	{
		// For a drop it is the trailing bar that waits, so that the part just spent stays visible
		// behind the gauge for the length of the delay.
		p.m_fTrailingDelay = delay;
		SpeedTo(p.m_fTrailingValue, p.m_fTrailingSpeed, r, costTime);
		p.m_fPreviewTarget = r;
	}
	if (r != g)
		SpeedTo(p.m_fPreviewValue, p.m_fPreviewSpeed, r, previewTime);
	p.m_fGaugeTarget = r;
	// With a fill time the bar is left to _UpdateGauge. Without one, value and target are already
	// equal and no later step would draw it, so it is written here.
	if (SpeedTo(p.m_fGaugeValue, p.m_fGaugeSpeed, r, fillTime))
		_SetComboGauge(p, p.m_pGauge, r, true);
}

void oCK7BasicHud::SetComboGauge(bool player1, float ratio)
{
	oSK7HudPlayerInfo& p = _Player(player1);
	_SetComboGauge(p, p.m_pGauge, ratio, true);
	_SetComboGauge(p, p.m_pSecondaryGauge, ratio, true);
	_SetComboGauge(p, p.m_pSecondaryGauge, ratio, false);
	p.m_fGaugeValue = p.m_fGaugeTarget = p.m_fPreviewValue = p.m_fPreviewTarget = p.m_fTrailingValue = ratio;
}

void oCK7BasicHud::_UpdateGauge(oSK7HudPlayerInfo& p, float dt)
{
	// Preview bar.
	bool const previewMoving = p.m_fPreviewValue != p.m_fPreviewTarget;
	if (previewMoving)
	{
		p.m_fPreviewValue = Toward(p.m_fPreviewValue, p.m_fPreviewTarget, p.m_fPreviewSpeed * dt);
		_SetComboGauge(p, p.m_pSecondaryGauge, p.m_fPreviewValue, true);
	}
	_SetGaugeFx(p, oSK7HudPlayerInfo::FillFx, previewMoving);
	// Trailing bar: after its delay, down to the gauge, never below it.
	if (p.m_fTrailingDelay == 0.f && p.m_fTrailingValue != p.m_fGaugeTarget)
	{
		// The limit is the gauge's current value and not its target, so the trailing bar can't
		// pass a gauge that is still on its way down, and it is carried up when the gauge rises.
		p.m_fTrailingValue = std::max(p.m_fGaugeValue, p.m_fTrailingValue + p.m_fTrailingSpeed * dt);
		_SetComboGauge(p, p.m_pSecondaryGauge, p.m_fTrailingValue, false);
		_SetGaugeFx(p, oSK7HudPlayerInfo::UseFx, true);
	}
	else
	{
		// The delay runs only while the bar stands still, so the bar first moves in the update
		// after the one that brings the delay to 0.
		p.m_fTrailingDelay = CountDown(p.m_fTrailingDelay, dt);
		_SetGaugeFx(p, oSK7HudPlayerInfo::UseFx, false);
	}
	// Gauge: after the rise delay.
	if (p.m_fRiseDelay == 0.f && p.m_fGaugeValue != p.m_fGaugeTarget)
	{
		p.m_fGaugeValue = Toward(p.m_fGaugeValue, p.m_fGaugeTarget, p.m_fGaugeSpeed * dt);
		_SetComboGauge(p, p.m_pGauge, p.m_fGaugeValue, true);
	}
	else
		p.m_fRiseDelay = CountDown(p.m_fRiseDelay, dt);
	_SetGaugeFx(p, oSK7HudPlayerInfo::GaugeFx, true);
	// Ghost.
	if (p.m_fGhostTimer != 0.f)
	{
		p.m_fGhostTimer = CountDown(p.m_fGhostTimer, dt);
		if (p.m_fGhostTimer == 0.f)
			FadeCombo(p.m_pGhostGauge, false);
	}
}

void oCK7BasicHud::_SetGaugeFx(oSK7HudPlayerInfo& p, oSK7HudPlayerInfo::EFxType kind, bool show)
{
	oCUIWindow* fx = p.m_apFx[kind];
	if (fx == nullptr)
		return;
	fx->_SetVisible(show, false);
	if (!show)
		return;
	float ratio = 0.f;
	if (kind == oSK7HudPlayerInfo::GaugeFx)
		ratio = p.m_pGauge ? p.m_pGauge->GetValue() : 0.f;
	else if (p.m_pSecondaryGauge)
		ratio = kind == oSK7HudPlayerInfo::FillFx ? p.m_pSecondaryGauge->GetValue() : p.m_pSecondaryGauge->GetSecondaryValue();
	int32_t const width = p.m_pGauge ? p.m_pGauge->GetWidth() : 0;
	int32_t const filled = int32_t(float(width) * ratio);
	// The player is told by address, so p must be the record inside m_aPlayers and not a copy.
	// With 100 of 200 pixels filled and an effect 30 wide, x is 76 and the effect's right edge
	// stands 6 past the fill.
	if (&p == &m_aPlayers[0])
		SetX(fx, filled - fx->GetWidth() + 6);
	else
	{
		// The second player's gauge fills from the right: with gauges 200 wide and 100 filled, the
		// gauge effect goes to 94 and the other two kinds to 106.
		int32_t const gauges = p.m_pComboGauges ? p.m_pComboGauges->GetWidth() : 0;
		SetX(fx, kind == oSK7HudPlayerInfo::GaugeFx ? gauges - 6 - filled : gauges - filled + 6);
	}
}

void oCK7BasicHud::SetComboGaugeBlocCount(bool player1, unsigned count, unsigned regenCount)
{
	oSK7HudPlayerInfo& p = _Player(player1);
	if (m_pSettings == nullptr || m_pSettings->m_uComboGaugeMaxBlocCount == 0)
		return;
	unsigned const max = m_pSettings->m_uComboGaugeMaxBlocCount;
	p.m_uBlocCount = count;
	p.m_uRegenBlocCount = regenCount;
	p.m_fBlocRatio = float(count) / float(max);
	for (oCUIGauge* gauge : {p.m_pSpikes, p.m_pGaugeBg, p.m_pGaugeBorder})
		if (gauge)
			gauge->SetValue(p.m_fBlocRatio);
	int32_t const w = p.m_pGauge ? p.m_pGauge->GetWidth() : 0;
	int32_t const separator = p.m_pSeparator ? p.m_pSeparator->GetWidth() : 0;
	int32_t const end = p.m_pEnd ? p.m_pEnd->GetWidth() : 0;
	oTK7HudTextureRef const* fills[3];
	if (player1)
	{
		SetX(p.m_pEnd, int32_t(p.m_fBlocRatio * float(w)));
		// Multiplied before dividing to keep the precision: 2 blocks out of 6 on 300 pixels give
		// 100, less half the separator to centre it on the boundary.
		SetX(p.m_pSeparator, int32_t(regenCount * unsigned(w) / max) - separator / 2);
		fills[0] = &m_pSettings->m_rP1ComboGaugeLevel1Texture;
		fills[1] = &m_pSettings->m_rP1ComboGaugeLevel2Texture;
		fills[2] = &m_pSettings->m_rP1ComboGaugeLevel3Texture;
	}
	else
	{
		SetX(p.m_pEnd, int32_t((1.f - p.m_fBlocRatio) * float(w) - float(end)));
		// The cap keeps the unsigned subtraction from wrapping when regenCount exceeds max. With 2
		// out of 6 on 300 pixels this is 4 * 300 / 6 = 200, the mirror of the first player's 100.
		SetX(p.m_pSeparator, int32_t((max - std::min(regenCount, max)) * unsigned(w) / max) - separator / 2);
		fills[0] = &m_pSettings->m_rP2ComboGaugeLevel1Texture;
		fills[1] = &m_pSettings->m_rP2ComboGaugeLevel2Texture;
		fills[2] = &m_pSettings->m_rP2ComboGaugeLevel3Texture;
	}
	// Counts of 1 and 2 have their own texture; 0 and anything from 3 up use the third.
	if (p.m_pGauge)
		p.m_pGauge->SetTexture(oEUIGaugeTexture::Primary, fills[regenCount == 1 ? 0 : regenCount == 2 ? 1
																									  : 2]
															  ->m_pResource);
}

void oCK7BasicHud::SetGhostGauge(bool player1, float ratio)
{
	oSK7HudPlayerInfo& p = _Player(player1);
	_SetComboGauge(p, p.m_pGhostGauge, ratio, true);
	if (m_pSettings == nullptr)
		return;
	p.m_fGhostTimer = m_pSettings->m_fGhostGaugeDisplayTime;
	FadeCombo(p.m_pGhostGauge, true);
	if (p.m_pGaugesFrame)
		p.m_pGaugesFrame->PlayAnimation(m_pSettings->m_sGhostGaugeAnimation, false);
}

void oCK7BasicHud::ShowComboGauge(bool show)
{
	m_bComboGaugeShown = show;
	for (oSK7HudPlayerInfo& p : m_aPlayers)
		if (p.m_pGaugesFrame)
			p.m_pGaugesFrame->_SetVisible(show, true);
}

// --- special combos --------------------------------------------------------------------------------

oCUIWindow* oCK7BasicHud::_GrabSpecialComboWnd(bool player1, bool firstHero, unsigned index) const
{
	oCUIWindow* frame = m_aPlayers[player1 ? 0 : 1].m_apInputFrames[firstHero ? 0 : 1];
	oCUIWindow* icons = frame ? frame->FindChildByIdentifierRec(oCTStrLiteral<char>("HUD_COMBO_ICONS")) : nullptr;
	// The icons are told apart by their place among the children; with too few children the walk
	// ends in null.
	oCUIWindow* icon = icons ? icons->GetChildren().GetFirst() : nullptr;
	for (unsigned i = 0; icon && i < index; ++i)
		icon = icons->GetChildren().GetNext(icon);
	return icon;
}

void oCK7BasicHud::SetCombosInputFrameVisible(bool player1, bool firstHero, bool show)
{
	PlayFx(show ? SpecialWheelOpenFx : SpecialWheelCloseFx, true);
	oSK7HudPlayerInfo& p = _Player(player1);
	FadeCombo(p.m_apInputFrames[0], firstHero && show);
	FadeCombo(p.m_apInputFrames[1], !firstHero && show);
}

void oCK7BasicHud::ShowComboInputNotEnoughFrame(bool player1, bool firstHero, unsigned upgrade)
{
	int const index = _GetSpecialComboIndex(upgrade);
	if (index < 0)
		return;
	if (oCUIWindow* icon = _GrabSpecialComboWnd(player1, firstHero, unsigned(index)))
	{
		if (oCUIWindow* red = icon->FindChildByIdentifierRec(oCTStrLiteral<char>("HUD_FEEDBACK_RED")))
		{
			// Lit at once, then faded out with a fade time of 2: without the first call there
			// would be nothing lit to fade.
			red->_SetVisible(true, true);
			red->SetFadeTime(2.f);
			red->_SetVisible(false, false);
		}
		icon->PlayAnimation(oCTStrLiteral<char>("BouncyInvert"), false);
	}
	// Kept per hero and not per player. It holds back the effect only: the icon bounces on each
	// call.
	float& cooldown = m_afNotEnoughCooldown[firstHero ? 0 : 1];
	if (cooldown == 0.f)
	{
		PlayFx(firstHero ? NotEnoughGaugeFx : NotEnoughGaugeGorFx, true);
		cooldown = c_fNotEnoughCooldown;
	}
}

void oCK7BasicHud::OnComboActived(bool player1, bool firstHero, unsigned upgrade)
{
	int const index = _GetSpecialComboIndex(upgrade);
	if (oCUIWindow* icon = index < 0 ? nullptr : _GrabSpecialComboWnd(player1, firstHero, unsigned(index)))
		icon->PlayAnimation(oCTStrLiteral<char>("BouncyTab"), false);
}

void oCK7BasicHud::SetSpecialComboUsable(bool player1, bool firstHero, unsigned upgrade, bool usable)
{
	int const index = _GetSpecialComboIndex(upgrade);
	oCUIPicture* icon = index < 0 ? nullptr : oK7KindCast<oCUIPicture>(_GrabSpecialComboWnd(player1, firstHero, unsigned(index)));
	if (icon == nullptr)
		return;
	oCColor colour = icon->GetColor();
	colour.m_fA = usable ? 0.35f : 0.2f;
	icon->SetColor(colour);
	if (oCUIPicture* inner = oK7KindCast<oCUIPicture>(icon->FindChildByIdentifierRec(oCTStrLiteral<char>("ICON"))))
	{
		oCColor innerColour = inner->GetColor();
		innerColour.m_fA = usable ? 1.f : 0.2f;
		inner->SetColor(innerColour);
	}
}

void oCK7BasicHud::SetSpecialComboUnlocked(bool firstHero, unsigned upgrade, bool unlocked)
{
	int const index = _GetSpecialComboIndex(upgrade);
	if (index < 0)
		return;
	// The unlock belongs to the hero, and either player's frame can show that hero, so both are
	// updated.
	for (bool player1 : {true, false})
		if (oCUIWindow* icon = _GrabSpecialComboWnd(player1, firstHero, unsigned(index)))
		{
			icon->_SetVisible(unlocked, true);
			if (oCUIWindow* inner = icon->FindChildByIdentifierRec(oCTStrLiteral<char>("ICON")))
				inner->_SetVisible(unlocked, true);
		}
}

// --- stone wheel -----------------------------------------------------------------------------------

void oCK7BasicHud::SetDolmarStateUnlocked(unsigned state, bool unlocked)
{
	if (oCUIWindow* icon = m_apDolmarStates[state < 4 ? state : 0])
		icon->_SetVisible(unlocked, true);
}

void oCK7BasicHud::SetInputFrameVisible(bool)
{
	// Placed before the fade, so the wheel opens with the current selection lit.
	_PlaceDolmarStates();
	PlayFx(DolmarWheelOpenFx, true);
	FadeCombo(m_pDolmarInputFrame, true);
}

void oCK7BasicHud::_PlaceDolmarStates()
{
	// The first icon's width stands for all four. At 100 wide the corners are (-50, 30), (-130,
	// -50), (-50, -130) and (30, -50): below, left of, above and right of the origin, each 30
	// pixels away from it.
	int32_t const w = m_apDolmarStates[0] ? m_apDolmarStates[0]->GetWidth() : 0;
	oCInt2 const places[4] = {oCInt2(-w / 2, int32_t(0.3f * float(w))), oCInt2(int32_t(-1.3f * float(w)), -w / 2),
		oCInt2(-w / 2, int32_t(-1.3f * float(w))), oCInt2(int32_t(0.3f * float(w)), -w / 2)};
	for (unsigned i = 0; i < 4; ++i)
	{
		if (m_apDolmarStates[i])
			m_apDolmarStates[i]->SetPosition(places[i].m_iX, places[i].m_iY);
		if (m_apDolmarBgs[i])
			m_apDolmarBgs[i]->SetColor(i == m_uSelectedDolmarState ? oCColor(1.f, 1.f, 1.f, 1.f) : oCColor(0.f, 0.f, 0.f, 0.f));
	}
}

void oCK7BasicHud::HideAllMenuDolmar()
{
	PlayFx(DolmarWheelCloseFx, true);
	FadeCombo(m_pDolmarInputFrame, false);
}

void oCK7BasicHud::SelectNewState(unsigned state)
{
	// The highlight follows at the next opening, when _PlaceDolmarStates reads the selection.
	m_uSelectedDolmarState = state;
	HideAllMenuDolmar();
}
