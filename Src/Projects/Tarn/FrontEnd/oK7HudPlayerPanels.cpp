// The HUD's player frames: portraits by costume, hearts, revive timers,
// potion and dog panels, and the partner hint at the screen edge.
#include "Tarn/FrontEnd/oK7BasicHud.h"
#include "Tarn/FrontEnd/oK7HudLookup.h"

#include "Engine/App/oGameUiDesktop.h"
#include "Engine/App/oWindowDescHolder.h"
#include "Game/Ui/oUIVfxWindow.h"
#include "Kernel/Strings/oFormat.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/FrontEnd/oK7BasicHudSettingsGo.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Ui/Descriptions/o2dElementDesc.h"
#include "Ui/oUIGauge.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
	// Shows each player's state in the windows of that player's record, and points to the partner
	// with a hint. Potion, dog, revive and portrait calls write straight to the windows, while
	// animated health and the hurt colour only store a target or a speed, toward which
	// _UpdateHearts and _UpdatePortraitColour move by dt. _BuildHearts has to run before health
	// can be seen, since it creates the hearts that _UpdatePlayerHealthHearts fills. For the hint,
	// UpdateCharacterHint hands a world position to _UpdateHintPosition, which projects it and
	// lets ClampHintToEdge bring it back to the border.
	oCUIWindow* Child(oCUIWindow* parent, char const* id) { return parent ? parent->FindChildByIdentifierRec(oCTStr<char>(id)) : nullptr; }

	void FadePanel(oCUIWindow* window, bool visible)
	{
		if (window)
			window->_SetVisible(visible, false);
	}

	void ShowTexture(oCUIPicture* picture, oTK7HudTextureRef const& texture)
	{
		if (picture)
			picture->SetTexture(texture.m_pResource);
	}

	oTK7HudTextureRef const& NoTexture()
	{
		static oTK7HudTextureRef const s_rEmpty;
		return s_rEmpty;
	}
}

// --- portraits and frames ----------------------------------------------------------------------

void oCK7BasicHud::SetPlayer1Brannic(bool player1IsBrannic)
{
	// Each player's frame holds the portraits and ultra panels of both heroes, so a change of hero
	// is a fade between windows, and the second player takes the opposite of the first.
	oSK7HudPlayerInfo& p1 = m_aPlayers[0];
	oSK7HudPlayerInfo& p2 = m_aPlayers[1];
	FadePanel(p1.m_pFirstPortrait, player1IsBrannic);
	FadePanel(p1.m_pUltraPotion, player1IsBrannic);
	FadePanel(p1.m_pSecondPortrait, !player1IsBrannic);
	FadePanel(p1.m_pUltraPipkin, !player1IsBrannic);
	FadePanel(p2.m_pFirstPortrait, !player1IsBrannic);
	FadePanel(p2.m_pUltraPotion, !player1IsBrannic);
	FadePanel(p2.m_pSecondPortrait, player1IsBrannic);
	FadePanel(p2.m_pUltraPipkin, player1IsBrannic);
	// The fades above need neither settings nor scene; only the revive pictures do. Those depend
	// on both the hero and the costume, so this method has to run again after a costume change:
	// UpdateCharactersSkins sets the portraits only.
	if (!p1.m_pReviveGauge || !p2.m_pReviveGauge || !m_pSettings || !m_pScene)
		return;
	oCK7PlayerProgression const& progression = m_pScene->GetProgression();
	oCK7HudSkinItemDesc const& brannic = m_pSettings->GetHudSkinItemDesc(progression.GetCostume(false));
	oCK7HudSkinItemDesc const& gorvald = m_pSettings->GetHudSkinItemDesc(progression.GetCostume(true));
	p1.m_pReviveGauge->SetTexture(oEUIGaugeTexture::Primary,
		(player1IsBrannic ? brannic.m_rP1BrannicDeadPic : gorvald.m_rP1GorvaldDeadPic).m_pResource);
	p2.m_pReviveGauge->SetTexture(oEUIGaugeTexture::Primary,
		(player1IsBrannic ? gorvald.m_rP2GorvaldDeadPic : brannic.m_rP2BrannicDeadPic).m_pResource);
}

void oCK7BasicHud::UpdateCharactersSkins()
{
	oSK7HudPlayerInfo& p1 = m_aPlayers[0];
	oSK7HudPlayerInfo& p2 = m_aPlayers[1];
	// All four portraits or none are changed. Which of them can be seen is left to
	// SetPlayer1Brannic.
	if (!p1.m_pFirstPortrait || !p1.m_pSecondPortrait || !p2.m_pFirstPortrait || !p2.m_pSecondPortrait || !m_pSettings || !m_pScene)
		return;
	oCK7PlayerProgression const& progression = m_pScene->GetProgression();
	oTK7HudTextureRef const& brannic = m_pSettings->GetHudSkinItemDesc(progression.GetCostume(false)).m_rBrannicPic;
	oTK7HudTextureRef const& gorvald = m_pSettings->GetHudSkinItemDesc(progression.GetCostume(true)).m_rGorvaldPic;
	ShowTexture(p1.m_pFirstPortrait, brannic);
	ShowTexture(p2.m_pFirstPortrait, brannic);
	ShowTexture(p1.m_pSecondPortrait, gorvald);
	ShowTexture(p2.m_pSecondPortrait, gorvald);
}

void oCK7BasicHud::SetPlayer2FrameVisible(bool visible)
{
	oSK7HudPlayerInfo& p2 = m_aPlayers[1];
	FadePanel(m_pPlayer2Frame, visible);
	FadePanel(p2.m_pCombo, visible);
	FadePanel(p2.m_pUltra, visible);
}

void oCK7BasicHud::StartPlayerHurtFx(bool player1)
{
	oSK7HudPlayerInfo& p = _Player(player1);
	for (oCUIPicture* portrait : {p.m_pFirstPortrait, p.m_pSecondPortrait})
		if (portrait)
			portrait->SetColor(oCColor(1.f, 0.f, 0.f, 1.f));
	// Only green and blue were taken away, so only they come back, at 1 per second: after 0.25
	// seconds the portraits are at (1, 0.25, 0.25, 1), and after 1 second they are white again.
	p.m_oHealth.m_oRecoverySpeed = oCColor(0.f, 1.f, 1.f, 0.f);
	if (p.m_pFrame && m_pSettings)
		p.m_pFrame->PlayAnimation(m_pSettings->m_sHurtAnimation, false);
}

void oCK7BasicHud::_UpdatePortraitColour(oSK7HudPlayerInfo& p, float dt)
{
	if (p.m_pFirstPortrait == nullptr)
		return;
	// The first portrait's colour serves as the state of the recovery for both, so the two
	// portraits must be coloured together, as StartPlayerHurtFx does.
	oCColor colour = p.m_pFirstPortrait->GetColor();
	oCColor const& speed = p.m_oHealth.m_oRecoverySpeed;
	bool const white = colour.m_fR >= 1.f && colour.m_fG >= 1.f && colour.m_fB >= 1.f && colour.m_fA >= 1.f;
	bool const moving = speed.m_fR * dt != 0.f || speed.m_fG * dt != 0.f || speed.m_fB * dt != 0.f || speed.m_fA * dt != 0.f;
	if (white || !moving)
		return;
	colour = oK7HudTowardsWhite(colour, speed, dt);
	p.m_pFirstPortrait->SetColor(colour);
	if (p.m_pSecondPortrait)
		p.m_pSecondPortrait->SetColor(colour);
}

// --- health --------------------------------------------------------------------------------------

void oCK7BasicHud::SetPlayerHealth(bool player1, unsigned health, bool animated) { SetPlayerHealth(_Player(player1).m_oHealth, health, animated); }

void oCK7BasicHud::SetPlayerHealth(oSK7HudHealth& health, unsigned value, bool animated)
{
	if (animated)
	{
		// A heart is worth 2 points, so 1 or 2 means the last heart. The comparison with the old
		// target keeps a repeated value from flashing again; a change between 1 and 2 flashes in
		// either direction.
		if ((value == 1 || value == 2) && value != health.m_uTarget && m_pLowLifeFeedback)
		{
			m_pLowLifeFeedback->_SetVisible(true, true);
			m_pLowLifeFeedback->_SetVisible(false, false);
		}
		health.m_uTarget = value;
		return;
	}
	health.m_uTarget = health.m_uDisplayed = value;
	_UpdatePlayerHealthHearts(health, value, true);
}

void oCK7BasicHud::SetPlayerMaxHealth(bool player1, unsigned max)
{
	if (player1)
		SetPlayer1MaxHealth(max);
	else
		SetPlayer2MaxHealth(max);
}

void oCK7BasicHud::SetPlayer1MaxHealth(unsigned max) { _BuildHearts(m_aPlayers[0], max, false); }

void oCK7BasicHud::SetPlayer2MaxHealth(unsigned max) { _BuildHearts(m_aPlayers[1], max, true); }

void oCK7BasicHud::_BuildHearts(oSK7HudPlayerInfo& p, unsigned max, bool mirrored)
{
	oSK7HudHealth& health = p.m_oHealth;
	health.m_uMax = max;
	// The new hearts are filled again from 0: _UpdateHearts steps the displayed value up to the
	// target, which is kept.
	health.m_uDisplayed = 0;
	oCUIWindow* frame = health.m_pHealthFrame;
	if (frame == nullptr)
		return;
	frame->DeleteAllChildren();
	if (m_pHeartTemplate == nullptr)
		return;
	// Rounded up, so that an odd maximum still gets a heart for its last point: 7 gives 4 hearts.
	unsigned const count = (max + 1) / 2;
	for (unsigned i = 0; i < count; ++i)
	{
		oCUIWindow* heart = m_pHeartTemplate->BuildInstance(*frame, m_oRootRect, false, &m_pHolder->GrabInstanceLayout());
		if (heart == nullptr)
			break;
		heart->_SetVisible(true, true);
		if (mirrored)
			continue;
		FadePanel(Child(heart, "FULL_HEART"), false);
		FadePanel(Child(heart, "HALF_HEART"), false);
		FadePanel(Child(heart, "EMPTY_HEART"), true);
	}
	_PlaceHearts(p, mirrored);
}

void oCK7BasicHud::_PlaceHearts(oSK7HudPlayerInfo& p, bool mirrored)
{
	oCUIWindow* frame = p.m_oHealth.m_pHealthFrame;
	if (frame == nullptr)
		return;
	auto const& hearts = frame->GetChildren();
	int32_t i = 0;
	for (oCUIWindow* heart = hearts.GetFirst(); heart; heart = hearts.GetNext(heart), ++i)
	{
		oCUIWindow* full = Child(heart, "FULL_HEART");
		oCUIWindow* half = Child(heart, "HALF_HEART");
		oCUIWindow* empty = Child(heart, "EMPTY_HEART");
		oCUIWindow* separator = Child(heart, "HEART_SEPARATOR");
		// A mirrored picture holds its width negated: the heart's size is its magnitude.
		int32_t const w = std::abs(full ? full->GetWidth() : heart->GetWidth());
		int32_t const h = full ? full->GetHeight() : heart->GetHeight();
		// Ten hearts to a row, in the order of the children: heart 12 goes to column 2 of row 1.
		// With hearts 30 wide and a separator of 4, its x is 68 for the first player.
		int32_t const column = i % 10, row = i / 10;
		if (!mirrored)
		{
			int32_t const sepW = separator ? separator->GetWidth() : 0;
			int32_t const sepH = separator ? separator->GetHeight() : 0;
			heart->SetPosition(column * (sepW + w), -row * (sepH + h));
			continue;
		}
		// Drawn mirrored: the pictures take the negated width. Rows go up by
		// the heart's height (the width there would misplace rows of
		// hearts that are not square).
		for (oCUIWindow* picture : {full, half, empty})
			if (picture)
				picture->SetSize(-w, h, true);
		// Counted from the frame's right edge toward the left, since the negated widths draw each
		// picture leftwards. Hearts 30 wide stand 33 apart, and rows overlap by 3 pixels.
		heart->SetPosition(frame->GetWidth() - column * (w + 3), -row * (h - 3));
	}
}

void oCK7BasicHud::_UpdatePlayerHealthHearts(oSK7HudHealth& health, unsigned value, bool bounce)
{
	if (health.m_pHealthFrame == nullptr)
		return;
	// r is what is left for this heart and those after it. A value of 5 on four hearts gives 5, 3,
	// 1 and 0: full, full, half and empty.
	unsigned r = value;
	auto const& hearts = health.m_pHealthFrame->GetChildren();
	unsigned i = 0;
	for (oCUIWindow* heart = hearts.GetFirst(); heart; heart = hearts.GetNext(heart), ++i)
	{
		FadePanel(Child(heart, "FULL_HEART"), r >= 2);
		FadePanel(Child(heart, "HALF_HEART"), r == 1);
		FadePanel(Child(heart, "EMPTY_HEART"), r == 0);
		// r is 1 or 2 only on the last heart that holds any health, so at most one heart bounces.
		// When that is the first heart, the low-life animation takes its place.
		if ((r == 1 || r == 2) && bounce)
			heart->PlayAnimation(oCTStr<char>(i == 0 ? "BouncyHeartLowlife" : "BouncyHeart"), true);
		else
			heart->PlayAnimation(oCTStrLiteral<char>("None"), false);
		// The test keeps the unsigned value from wrapping below 0 after a half heart.
		r = r <= 1 ? 0 : r - 2;
	}
}

void oCK7BasicHud::_UpdateHearts(oSK7HudHealth& health, float dt)
{
	if (health.m_uDisplayed == health.m_uTarget)
	{
		// Cleared at rest, so the first step of the next change comes without a wait.
		health.m_fStepTimer = 0.f;
		return;
	}
	health.m_fStepTimer = std::max(0.f, health.m_fStepTimer - dt);
	if (health.m_fStepTimer > 0.f)
		return;
	// Adding ~0u takes 1 away by unsigned wrap-around. From 6 to a target of 3 the display goes
	// through 5, 4 and 3, one step per c_fHeartStepTime.
	health.m_uDisplayed += health.m_uTarget > health.m_uDisplayed ? 1u : ~0u;
	_UpdatePlayerHealthHearts(health, health.m_uDisplayed, true);
	health.m_fStepTimer = c_fHeartStepTime;
}

// --- revive timer, potion and dog ------------------------------------------------------------------

void oCK7BasicHud::UpdateReviveTimer(bool player1, float ratio, int seconds)
{
	oSK7HudPlayerInfo& p = _Player(player1);
	if (p.m_pReviveGauge)
	{
		p.m_pReviveGauge->SetValue(ratio);
		p.m_pReviveGauge->SetAlphaWhenVisible(0.6f);
	}
	// The text is built only when the second changes, not on each call. Below ten a zero is put in
	// front: 5 reads "05s" and 12 reads "12s".
	if (seconds != p.m_iReviveSeconds && p.m_pReviveLabel)
	{
		p.m_pReviveLabel->SetTitle(oCTPrint<char>("%s%ds", seconds < 10 ? "0" : "", seconds));
		p.m_iReviveSeconds = seconds;
	}
	FadePanel(p.m_pReviveFrame, ratio != 0.f);
}

void oCK7BasicHud::SetPotionAvailable(bool player1, bool available) { FadePanel(_Player(player1).m_pPotion, available); }

void oCK7BasicHud::SetPotionMaxSlotsPanel(bool player1, unsigned slots)
{
	if (oCUIWindow* bgs = _Player(player1).m_pPotionBgs)
	{
		unsigned i = 0;
		// Each child is the whole background for one number of slots, so at most one shows: the
		// first for 3 slots, the second for 4, and none below 3.
		for (oCUIWindow* bg = bgs->GetChildren().GetFirst(); bg; bg = bgs->GetChildren().GetNext(bg), ++i)
			bg->_SetVisible(slots >= 3 && slots == i + 3, true);
	}
}

void oCK7BasicHud::UpdatePotionPanel(bool player1, unsigned count)
{
	if (oCUIWindow* slots = _Player(player1).m_pPotionSlots)
	{
		unsigned i = 0;
		// Here too a child stands for a total and not for one potion: a count of 2 shows the
		// second child alone, and 0 shows none.
		for (oCUIWindow* slot = slots->GetChildren().GetFirst(); slot; slot = slots->GetChildren().GetNext(slot), ++i)
			slot->_SetVisible(count >= 1 && count == i + 1, true);
	}
}

void oCK7BasicHud::SetVisiblePotionFx(bool active)
{
	for (oSK7HudPlayerInfo& p : m_aPlayers)
		if (active)
			PlayFx(p.m_pPotionActive, true);
		else
			StopFx(p.m_pPotionActive);
}

void oCK7BasicHud::SetPipkinAvailable(bool player1, bool available) { FadePanel(_Player(player1).m_pPipkin, available); }

void oCK7BasicHud::UpdatePipkinPanel(bool player1, float ratio)
{
	oSK7HudPlayerInfo& p = _Player(player1);
	// Only a ratio of exactly 1 counts as full. The gauge is then shown, faded out, and the icon
	// bounced, and each further call with 1 starts this over.
	bool const full = ratio == 1.f;
	if (p.m_pPipkinIcon)
		p.m_pPipkinIcon->SetAlphaWhenVisible(full ? 1.f : 0.5f);
	if (p.m_pPipkinGauge)
	{
		p.m_pPipkinGauge->SetValue(ratio);
		p.m_pPipkinGauge->SetAlphaWhenVisible(0.6f);
		p.m_pPipkinGauge->_SetVisible(true, true);
		if (full)
			p.m_pPipkinGauge->_SetVisible(false, false);
	}
	if (full && p.m_pPipkinIcon)
		p.m_pPipkinIcon->PlayAnimation(oCTStrLiteral<char>("Bouncy"), false);
}

// --- partner hint ------------------------------------------------------------------------------------

void oCK7BasicHud::_SetCharacterHint(bool firstForm)
{
	m_bCharacterHintFirstForm = firstForm;
	if (m_pSettings)
		ShowTexture(m_pCharacterHintIcon, firstForm ? m_pSettings->m_rCharacterHintTexture : m_pSettings->m_rCharacterHintAltTexture);
	else
		ShowTexture(m_pCharacterHintIcon, NoTexture());
}

void oCK7BasicHud::SetCharacterHintEnable(bool enable)
{
	if (enable == m_bCharacterHintEnabled)
		return;
	m_bCharacterHintEnabled = enable;
	FadePanel(m_oCharacterHint.m_pContainer, enable);
	if (enable)
		_SetCharacterHint(true);
}

void oCK7BasicHud::UpdateCharacterHint(bool firstForm, oCVec3 const& worldPos)
{
	if (!m_bCharacterHintEnabled)
		return;
	// The picture is changed only when the form differs from the stored one;
	// SetCharacterHintEnable has set both to the first form on enabling.
	if (firstForm != m_bCharacterHintFirstForm)
		_SetCharacterHint(firstForm);
	if (m_oCharacterHint.m_pContainer && m_oCharacterHint.m_pHint)
		_UpdateHintPosition(m_oCharacterHint, worldPos, 0.f, true, true);
}

bool oCK7BasicHud::CalcInterBetweenTwoLines(oCVec2 const& a, oCVec2 const& b, oCVec2 const& c, oCVec2 const& d, oCVec2& out)
{
	// The two lines are taken as endless, so a hit may lie outside the given points and the caller
	// has to check its range. For (0,0)-(2,2) and (0,2)-(2,0), den is -8 and the result (1, 1);
	// parallel lines give 0.
	float const den = (a.m_fX - b.m_fX) * (c.m_fY - d.m_fY) - (a.m_fY - b.m_fY) * (c.m_fX - d.m_fX);
	if (den == 0.f)
	{
		float const nan = std::numeric_limits<float>::quiet_NaN();
		out = oCVec2(nan, nan);
		return false;
	}
	float const ab = a.m_fX * b.m_fY - a.m_fY * b.m_fX;
	float const cd = c.m_fX * d.m_fY - c.m_fY * d.m_fX;
	out = oCVec2((ab * (c.m_fX - d.m_fX) - (a.m_fX - b.m_fX) * cd) / den, (ab * (c.m_fY - d.m_fY) - (a.m_fY - b.m_fY) * cd) / den);
	return true;
}

bool oCK7BasicHud::ClampHintToEdge(oCInt2& p, oCInt2 const& size, float& arrowRotation)
{
	int32_t const w = size.m_iX, h = size.m_iY;
	// A point right on the border counts as outside. When inside, p and arrowRotation are left as
	// they were.
	if (p.m_iX > 0 && p.m_iX < w && p.m_iY > 0 && p.m_iY < h)
		return false;
	oCVec2 const c(float(w / 2), float(h / 2));
	oCVec2 const from(float(p.m_iX), float(p.m_iY));
	float const fw = float(w), fh = float(h);
	struct oSEdge
	{
		oCVec2 m_v2A, m_v2B;
		bool m_bTestX; // bottom and top bound x, right and left y
	};
	oSEdge const edges[4] = {
		{oCVec2(0.f, fh), oCVec2(fw, fh), true},
		{oCVec2(0.f, 0.f), oCVec2(fw, 0.f), true},
		{oCVec2(fw, fh), oCVec2(fw, 0.f), false},
		{oCVec2(0.f, fh), oCVec2(0.f, 0.f), false},
	};
	bool found = false;
	// Starting from the centre gives a defined place even when no edge qualifies.
	oCVec2 best(c);
	float bestDistance = 0.f;
	for (oSEdge const& edge : edges)
	{
		oCVec2 hit;
		if (!CalcInterBetweenTwoLines(from, c, edge.m_v2A, edge.m_v2B, hit))
			continue;
		float const v = edge.m_bTestX ? hit.m_fX : hit.m_fY;
		if (!(v >= 0.f && v <= (edge.m_bTestX ? fw : fh)))
			continue;
		float const dx = hit.m_fX - from.m_fX, dy = hit.m_fY - from.m_fY;
		float const distance = dx * dx + dy * dy;
		// The line through the centre meets the border on both sides, and the hit nearer to P is
		// the wanted one. For P at (1200, 300) in 800 x 600, top and bottom are parallel and
		// skipped, right gives (800, 300), left (0, 300), and right wins.
		if (!found || distance < bestDistance)
		{
			best = hit;
			bestDistance = distance;
			found = true;
		}
	}
	p = oCInt2(int32_t(best.m_fX), int32_t(best.m_fY));
	// The arrow points from the centre toward P; R points up.
	oCVec2 const d(float(p.m_iX) - c.m_fX, float(p.m_iY) - c.m_fY);
	oCVec2 const r(fw * 0.5f - c.m_fX, -c.m_fY);
	float const lengths = std::sqrt(d.m_fX * d.m_fX + d.m_fY * d.m_fY) * std::sqrt(r.m_fX * r.m_fX + r.m_fY * r.m_fY);
	// Rounding can push the quotient just past 1, where acos would give NaN.
	float const cosine = lengths > 0.f ? std::clamp((d.m_fX * r.m_fX + d.m_fY * r.m_fY) / lengths, -1.f, 1.f) : 1.f;
	// acos gives 0 to pi and can't tell left from right, so the left half is negated. A hint in
	// the middle of the right edge has cosine 0 and gets pi/2 - pi, about -1.57.
	float const sign = fw * 0.5f > float(p.m_iX) ? -1.f : 1.f;
	arrowRotation = sign * std::acos(cosine) - 3.141592f;
	return true;
}

void oCK7BasicHud::_UpdateHintPosition(oSK7HudHint& hint, oCVec3 pos, float heightOffset, bool hideWhenInside, bool clampToEdge)
{
	oCUIWindow* container = hint.m_pContainer;
	oCUIWindow* window = hint.m_pHint;
	oCGameUiDesktop* desktop = m_pGame ? m_pGame->GetGameUiDesktop() : nullptr;
	if (!container || !window || !desktop)
		return;
	pos.m_fY += heightOffset;
	oCCamera const& camera = m_pGame->IsFreeCamEnabled() ? m_pGame->GrabFreeCamera() : m_pGame->GrabGameCamera();
	desktop->SetWindowPosFrom3dPos(*window, pos, camera, oCVec2(0.f, 0.f), nullptr);
	// The centre of the hint, measured from the container's corner as ClampHintToEdge expects; the
	// last line of the method takes half the size off again.
	oCInt2 p(window->GetPosition().m_iX - container->GetPosition().m_iX + window->GetWidth() / 2,
		window->GetPosition().m_iY - container->GetPosition().m_iY + window->GetHeight() / 2);
	float rotation = 0.f;
	// Without clampToEdge the clamp isn't called at all, so p stays as projected and
	// hideWhenInside alone decides whether the container shows, wherever the point lies.
	if (!clampToEdge || !ClampHintToEdge(p, container->GetSize(), rotation))
	{
		if (hint.m_pArrow)
			hint.m_pArrow->_SetVisible(false, true);
		container->_SetVisible(!hideWhenInside, false);
	}
	else
	{
		if (hint.m_pArrow)
		{
			hint.m_pArrow->SetRotation(rotation);
			hint.m_pArrow->_SetVisible(true, true);
		}
		container->_SetVisible(true, false);
	}
	window->SetPosition(p.m_iX - window->GetWidth() / 2, p.m_iY - window->GetHeight() / 2);
}
