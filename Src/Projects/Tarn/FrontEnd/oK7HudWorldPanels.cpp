/*
 * Runs the HUD panels tied to the game world: camp sign, tutorial and interaction popups, boss
 * bar, life bars, counters and the 100 % banner. _LookUpWorldPanels comes first: it drops old
 * pointers and subscriptions, finds the windows by name and measures the designed margins that
 * later layouts reuse. The Show and Update calls then fill a window, place it and start its fade.
 * _UpdateWorldPanels takes the frame time, counts down the timers that hide panels again and steps
 * the badge count. The boss bar instead follows signals from the boss's hit points and entity
 * until it is unsubscribed.
 */
#include "Tarn/FrontEnd/oK7BasicHud.h"

#include "Engine/App/oGameInputDef.h"
#include "Engine/App/oGameInputDisplay.h"
#include "Engine/App/oGameUiDesktop.h"
#include "Engine/App/oWindowDescHolder.h"
#include "Engine/Objects/o2dWindowDescGo.h"
#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/oEntity.h"
#include "Kernel/Strings/oFormat.h"
#include "Tarn/App/oK7Common.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7GameInput.h"
#include "Tarn/FrontEnd/oK7BasicHudSettingsGo.h"
#include "Tarn/FrontEnd/oK7EntityCpntDisplayedLifeBar.h"
#include "Tarn/FrontEnd/oK7HudLookup.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Ui/Descriptions/o2dElementAnim.h"
#include "Ui/Descriptions/o2dElementDesc.h"
#include "Ui/oUIGauge.h"
#include "Ui/oUIPicture.h"

#include <cmath>

namespace
{
	// These numbers are passed to GetCommonLocalText, so they must stay in step with the common
	// text table.
	constexpr unsigned c_u100PerTitleText = 52, c_u100PerDoneText = 53, c_u100PerNotDoneText = 54;
	constexpr unsigned c_uGameEndTitleText = 56, c_uGameEndDescText = 57;
	constexpr float c_fGameEndTime = 10.f;          // [Units: s] the end-of-game message holds
	constexpr float c_fCollectiblesTime = 3.f;      // [Units: s]
	constexpr float c_fBadgeLingerTime = 3.f;       // [Units: s] after the last step
	// Shorter than an ordinary frame, so the count advances by one step per frame: at 60 frames
	// per second a frame of about 0.017 s uses the whole wait up.
	constexpr float c_fBadgeStepTime = 0.001f;      // [Units: s] between steps
	constexpr float c_fBadgeShowFade = 0.5f;        // [Units: s]
	constexpr float c_fBadgeHideFade = 1.f;         // [Units: s]
	constexpr float c_fBadgeCountingOpacity = 0.7f; // the frame counts once this opaque
	// Game inputs the tutorial panel knows by their labels.
	constexpr int c_iHeroComboModeInput = 26, c_iHeroDrinkPotionInput = 47, c_iHeroUsePipkinInput = 46, c_iHeroMoveUpInput = 13;
	// A hit paints the boss portrait red at once. The recovery then adds 1 per second to green and
	// blue, so pure red is back to white after about one second.
	oCColor const c_oHurtColour(1.f, 0.f, 0.f, 1.f);
	oCColor const c_oHurtRecovery(0.f, 1.f, 1.f, 0.f); // [Units: per s]
} // namespace

void oCK7BasicHud::_LookUpWorldPanels()
{
	// A rebuilt HUD has new windows, so the old pointers, life bars and boss subscription go
	// before anything is looked up again.
	_DestroyWorldPanels();
	// Camp sign.
	m_pScoreFrame = _Find("SCORE_FRAME");
	m_pScoreTitle = oK7HudUnder<oCUILabel>(m_pScoreFrame, "TITLE");
	m_pBestScore = oK7HudUnder<oCUILabel>(m_pScoreFrame, "BEST_SCORE");
	m_pScoreInputFrame = oK7HudUnder(m_pScoreFrame, "INPUT_FRAME");
	// The order fixes the index: m_aMedals[0] is bronze, [1] silver and [2] gold. Whoever fills
	// the medals' reward and obtained state must use the same order.
	static char const* const c_aszMedals[3] = {"MEDAL_BRONZE_FRAME", "MEDAL_SILVER_FRAME", "MEDAL_GOLD_FRAME"};
	for (unsigned i = 0; i < 3; ++i)
	{
		oSK7HudMedal& medal = m_aMedals[i];
		medal.m_pFrame = _Find(c_aszMedals[i]);
		medal.m_pIcon = oK7HudUnder<oCUIPicture>(medal.m_pFrame, "ICON");
		medal.m_pRewardLabel = oK7HudUnder<oCUILabel>(medal.m_pFrame, "REWARD_LABEL");
		medal.m_pCompletedLabel = oK7HudUnder(medal.m_pFrame, "COMPLETED_LABEL");
		medal.m_pCurrency = oK7HudUnder(medal.m_pFrame, "CURRENCY");
		medal.m_pCheck = oK7HudUnder(medal.m_pFrame, "CHECK");
	}
	// Tutorial panel: its margins as designed.
	m_pTutoFrame = _Find("TUTO_FRAME");
	m_pTutoFade = _Find("TUTO_FADE");
	// A message still held by ShowGameEndPopup does not carry over to the new windows. With a
	// running timer HideTutoPanel would refuse to hide the panel until it ran out.
	m_fTutoTimer = 0.f;
	// Interaction popup.
	m_pInteraction = _Find("POPUP_INTERACTION");
	m_pInteractionText = oK7HudUnder<oCUILabel>(m_pInteraction, "TEXT");
	m_pInteractionBg = oK7HudUnder(m_pInteraction, "BG");
	// Collectibles.
	m_pCollectiblesFrame = _Find("COLLECTIBLES_FRAME");
	m_pCollectiblesLabel = oK7HudUnder<oCUILabel>(m_pCollectiblesFrame, "COLLECTIBLES_LABEL");
	m_pCollectiblesIcon = oK7HudUnder<oCUIPicture>(m_pCollectiblesFrame, "COLLECTIBLES_ICON");
	// Needs the tutorial, interaction and collectibles windows found above, still with their
	// designed sizes and before any text has resized them.
	_MeasureWorldPanels();
	oK7HudFade(m_pTutoFrame, false, true);
	// Boss bar.
	m_pBossFrame = _Find("BOSSBAR_FRAME");
	m_pBossGauge = oK7HudUnder<oCUIGauge>(m_pBossFrame, "GAUGE");
	m_pBossFx = oK7HudUnder(m_pBossFrame, "FX");
	m_pBossPortrait = oK7HudUnder<oCUIPicture>(m_pBossFrame, "SACA");
	oK7HudFade(m_pBossFrame, false, true);
	// Life bars.
	m_pLifeBarsFrame = _Find("LIFE_BARS_FRAME");
	// The template is kept as a description, not as a window: AddDisplayedLifeBar builds a new
	// window from it for each bar.
	if (oC2dWindowDescGo* desc = m_pHolder->GetDesc())
		m_pLifeBarTemplate = desc->m_oRootElement.FindChildRec(oCTStrLiteral<char>("LIFE_BAR_TEMPLATE"));
	// The tree also holds a built window of the template itself. It stays hidden, as it belongs to
	// no entity.
	oK7HudFade(oK7HudUnder(m_pLifeBarsFrame, "LIFE_BAR_TEMPLATE"), false, true);
	// Badges.
	m_pBadgeFrame = _Find("COLLECTIBLE_FRAME");
	m_pBadgeLabel = oK7HudUnder<oCUILabel>(m_pBadgeFrame, "COLLECTIBLE_LABEL");
	// The 100 % banner (optional).
	m_p100PerFrame = _Find("100_PER_FRAME");
	m_p100PerLabel = oK7HudUnder<oCUILabel>(m_p100PerFrame, "LABEL");
	m_p100PerBg = oK7HudUnder(m_p100PerFrame, "BG");
	oK7HudFade(m_p100PerFrame, false, true);
}

void oCK7BasicHud::_MeasureWorldPanels()
{
	// Tutorial panel: its margins as designed.
	if (m_pTutoFrame && m_pTutoFrame->GetParent())
	{
		oCUIWindow* bg = oK7HudUnder(m_pTutoFrame, "BG");
		oCUIWindow* desc = oK7HudUnder(m_pTutoFrame, "DESC");
		oCUIWindow* inputs = oK7HudUnder(m_pTutoFrame, "TUTO_INPUTS");
		oCUIWindow* input = oK7HudUnder(m_pTutoFrame, "INPUT_DISPLAY");
		// Without a background window the frame's own height stands in for the panel's height.
		int32_t const bgHeight = bg ? bg->GetHeight() : m_pTutoFrame->GetHeight();
		// The distance from the panel's bottom edge to its parent's. With a parent 1080 high, a
		// background of 200 and a top at 800 the margin is 80; _PlaceTutoPanel keeps it while the
		// height changes.
		m_iTutoBottomMargin = m_pTutoFrame->GetParent()->GetHeight() - bgHeight - m_pTutoFrame->GetPosition().m_iY;
		// The gap between description and inputs, and the depth from the inputs' top to the
		// panel's bottom, let the panel follow a longer or shorter description. With a description
		// at 50 and 60 high, inputs at 120 and a background of 200, the gap is 10 and the depth
		// 80.
		if (desc && inputs)
			m_iTutoInputsGap = inputs->GetPosition().m_iY - desc->GetPosition().m_iY - desc->GetHeight();
		if (inputs)
			m_iTutoInputsDepth = bgHeight - inputs->GetPosition().m_iY;
		// Kept because _PlaceTutoPanel centres a lone input and has to put it back when a second
		// one is shown beside it.
		m_i2TutoInputPos = input ? input->GetPosition() : oCInt2(0, 0);
	}
	// The space right of the text, which _PlaceInteractionPanel adds back after the text has set a
	// new width: 300 wide with a text of 240 at 30 leaves 30.
	if (m_pInteraction && m_pInteractionText)
		m_iInteractionRightMargin = m_pInteraction->GetWidth() - m_pInteractionText->GetWidth() - m_pInteractionText->GetPosition().m_iX;
	// Collectibles: the background reaches out past the frame's left side.
	if (oCUIWindow* bg = oK7HudUnder(m_pCollectiblesFrame, "COLLECTIBLES_BG"))
	{
		int32_t const w = m_pCollectiblesFrame->GetWidth(), x = m_pCollectiblesFrame->GetPosition().m_iX;
		// For a frame 200 wide at x 20 the background becomes 280 wide and sits at -80, so its
		// right edge still meets the frame's at 200. Both values come from the frame and not from
		// the background, so measuring again does not make it grow.
		bg->SetSize(int32_t(float(w) * 1.3f) + x, bg->GetHeight(), true);
		bg->SetPosition(-int32_t(float(w) * 0.3f) - x, bg->GetPosition().m_iY);
	}
}

void oCK7BasicHud::_DestroyWorldPanels()
{
	// Comes first, while the boss pointers are still set: the signals would otherwise go on
	// calling into a HUD whose windows are gone.
	_UnsubscribeBossBar();
	m_aLifeBars.Clear(); // their windows went with the tree
	for (oSK7HudMedal& medal : m_aMedals)
	{
		medal.m_pFrame = medal.m_pCompletedLabel = medal.m_pCurrency = medal.m_pCheck = nullptr;
		medal.m_pIcon = nullptr;
		medal.m_pRewardLabel = nullptr;
	}
	m_pScoreFrame = m_pScoreInputFrame = m_pTutoFrame = m_pTutoFade = m_pInteraction = m_pInteractionBg = nullptr;
	m_pScoreTitle = m_pBestScore = m_pInteractionText = nullptr;
	m_pBossFrame = m_pBossFx = m_pLifeBarsFrame = m_pCollectiblesFrame = m_pBadgeFrame = m_p100PerFrame = m_p100PerBg = nullptr;
	m_pBossGauge = nullptr;
	m_pBossPortrait = nullptr;
	m_pLifeBarTemplate = nullptr;
	m_pCollectiblesLabel = m_pBadgeLabel = m_p100PerLabel = nullptr;
	m_pCollectiblesIcon = nullptr;
	// Stops the countdowns, so none runs out later and hides a panel of the next set of windows.
	m_fCollectiblesTimer = m_f100PerTimer = 0.f;
}

// --- camp sign ---------------------------------------------------------------------------------

void oCK7BasicHud::_SetScoreMedal(oSK7HudMedal& medal)
{
	// An obtained medal has full colour, the completed label and the check; one still to win is
	// grey and shows its reward and currency. The two sets exclude each other and switch at once,
	// without a fade.
	if (medal.m_pIcon)
		medal.m_pIcon->SetColor(medal.m_bObtained ? oCColor(1.f, 1.f, 1.f, 1.f) : oCColor(0.5f, 0.5f, 0.5f, 1.f));
	oK7HudFade(medal.m_pCompletedLabel, medal.m_bObtained, true);
	oK7HudFade(medal.m_pCheck, medal.m_bObtained, true);
	oK7HudFade(medal.m_pRewardLabel, !medal.m_bObtained, true);
	oK7HudFade(medal.m_pCurrency, !medal.m_bObtained, true);
	if (medal.m_pRewardLabel)
		medal.m_pRewardLabel->SetTitle(oK7AddSpacingToNumber(medal.m_uRewardAmount));
}

void oCK7BasicHud::ShowCampPanel(oCTStr<char> const& title)
{
	m_oCalls.Add("ShowCampPanel");
	// Medal states, reward amounts and m_uBestScore are read here, so they must be set before the
	// call. A change made while the sign is up shows with the next call or _SetScoreMedal.
	for (oSK7HudMedal& medal : m_aMedals)
		_SetScoreMedal(medal);
	if (m_pScoreTitle)
		m_pScoreTitle->SetTitle(title);
	if (m_pBestScore)
		m_pBestScore->SetTitle(oK7AddSpacingToNumber(m_uBestScore));
	if (m_pScoreFrame)
	{
		// Hiding at once and then showing with the fade makes the entrance play again even when
		// the sign is already visible.
		m_pScoreFrame->_SetVisible(false, true);
		m_pScoreFrame->_SetVisible(true, false);
	}
}

void oCK7BasicHud::HideCampPanel()
{
	m_oCalls.Add("HideCampPanel");
	oK7HudFade(m_pScoreFrame, false);
}

void oCK7BasicHud::PlayCampPanelAnim()
{
	m_oCalls.Add("PlayCampPanelAnim");
	if (m_pScoreInputFrame)
		m_pScoreInputFrame->PlayAnimation(oCTStrLiteral<char>("BouncyCampPanel"), false);
}

// --- tutorial panel ----------------------------------------------------------------------------

void oCK7BasicHud::ShowTutoPanel(oCTStr<char> const& title, oCTStr<char> const& description, oCTResourceRef<oCTexture> picture,
	oCTString<char> primary, oCTString<char> secondary)
{
	m_oCalls.Add("ShowTutoPanel");
	// The request is stored before the check for the frame, so it is kept even when this HUD has
	// no tutorial window.
	m_asTuto[0] = title;
	m_asTuto[1] = description;
	m_asTuto[2] = primary;
	m_asTuto[3] = secondary;
	m_bTutoPicture = picture.m_pResource != nullptr;
	oCUIWindow* frame = m_pTutoFrame;
	if (frame == nullptr)
		return;
	oK7HudFade(m_pTutoFade, false, true);
	oCUILabel* titleLabel = oK7HudUnder<oCUILabel>(frame, "TITLE");
	oCUILabel* desc = oK7HudUnder<oCUILabel>(frame, "DESC");
	oCUIPicture* icon = oK7HudUnder<oCUIPicture>(frame, "ICON");
	oCUIGameInputDisplay* input = oK7HudUnder<oCUIGameInputDisplay>(frame, "INPUT_DISPLAY");
	oCUIGameInputDisplay* inputSec = oK7HudUnder<oCUIGameInputDisplay>(frame, "INPUT_DISPLAY_SEC");
	if (titleLabel)
		titleLabel->SetTitle(title);
	if (desc)
		desc->SetTitle(description);
	if (icon)
		icon->SetTexture(picture.m_pResource);
	if (input)
		input->SetInputId(primary);
	if (inputSec)
		inputSec->SetInputId(secondary);
	oK7HudFade(oK7HudUnder(frame, "PLUS"), secondary.IsNotEmpty());
	// The pressed variant of the input picture is shown for the combo mode input alone; any other
	// primary input switches it off.
	oK7HudFade(oK7HudUnder(frame, "INPUT_DISPLAY_PRESSED"), primary == oSK7GameInputDef::GetLabel(c_iHeroComboModeInput), true);
	// The layout measures the wrapped description and the inputs, so it has to follow the texts
	// and input ids set above.
	_PlaceTutoPanel(primary, secondary);
	// The pad icons of the hero the input belongs to.
	int controller = -1;
	bool const potion = primary == oSK7GameInputDef::GetLabel(c_iHeroDrinkPotionInput);
	// Potion and pipkin belong to one hero, so their icons must come from that hero's pad. Any
	// other input passes -1 to both displays.
	if (potion || primary == oSK7GameInputDef::GetLabel(c_iHeroUsePipkinInput))
	{
		// The value -2 means the displays keep the controller they have, which is the case when
		// there is no scene or the hero has no controller.
		controller = -2; // kept
		oCK7EntityCpntHeroController const* hero = m_pScene ? (potion ? m_pScene->GrabBrannic() : m_pScene->GrabGorvald()).m_pController : nullptr;
		if (hero)
		{
			// True when the hero is played by player one. If Brannic is player one, Gorvald gives
			// true != true, so false, and takes controller 1 in two-player mode. Outside that mode
			// both heroes use controller 0.
			bool const player1 = hero->m_bIsGorvald != m_pScene->GetBrannicPlayer1();
			controller = hero->m_bTwoPlayersMode && !player1 ? 1 : 0;
		}
	}
	if (controller != -2)
		for (oCUIGameInputDisplay* display : {input, inputSec})
			if (display)
				display->SetControlerId(controller);
	// Has to be asked before the frame is shown below, so that new text in an open panel does not
	// play the effect again.
	if (!frame->IsVisible())
		PlayFx(TutoShowFx, true);
	frame->_SetVisible(true, false);
}

void oCK7BasicHud::_PlaceTutoPanel(oCTStr<char> const& primary, oCTStr<char> const& secondary)
{
	oCUIWindow* frame = m_pTutoFrame;
	if (frame == nullptr)
		return;
	oCUILabel* desc = oK7HudUnder<oCUILabel>(frame, "DESC");
	oCUIGameInputDisplay* input = oK7HudUnder<oCUIGameInputDisplay>(frame, "INPUT_DISPLAY");
	oCUIWindow* inputs = oK7HudUnder(frame, "TUTO_INPUTS");
	oCUIWindow* inputsMove = oK7HudUnder(frame, "TUTO_INPUTS_MOVE");
	oCUIWindow* bg = oK7HudUnder(frame, "BG");
	if (desc)
	{
		// Sizes run from the top down: the description takes its wrapped height, the inputs move
		// below it, the background closes around them, the frame takes the background's height and
		// is then placed from the bottom. Each step reads the result of the one before.
		oK7HudLabelMinSize(*desc);
		desc->SetSize(desc->GetWidth(), desc->ComputeHeightFromWrappedText(), true);
		if (inputs)
			inputs->SetPosition(inputs->GetPosition().m_iX, desc->GetPosition().m_iY + desc->GetHeight() + m_iTutoInputsGap);
	}
	if (bg && desc && inputs)
	{
		// Without a primary input the row of inputs is left out of the height. With a description
		// ending at 110, a depth of 80 and inputs 40 high, the background is 150 high instead of
		// 200.
		int32_t const h = primary.IsNotEmpty() ? inputs->GetPosition().m_iY + m_iTutoInputsDepth
											   : desc->GetPosition().m_iY + desc->GetHeight() + m_iTutoInputsDepth - inputs->GetHeight();
		bg->SetSize(bg->GetWidth(), h, true);
	}
	if (bg)
		frame->SetSize(frame->GetWidth(), bg->GetHeight(), true);
	// The bottom edge stays where it was designed and the panel grows upwards: in a parent of 1080
	// with a margin of 80, a height of 260 puts the top at 740.
	if (frame->GetParent())
		frame->SetPosition(frame->GetPosition().m_iX, frame->GetParent()->GetHeight() - frame->GetHeight() - m_iTutoBottomMargin);
	if (inputsMove && inputs)
	{
		inputsMove->SetPosition(inputsMove->GetPosition().m_iX, inputs->GetPosition().m_iY);
		// The ordinary inputs are restored first, since an earlier walking tutorial may have left
		// the movement picture in their place.
		inputs->_SetVisible(true, true);
		inputsMove->_SetVisible(false, true);
		// The movement keys' picture stands for the keyboard's keys: shown
		// for the walking tutorial while the keyboard is the current controller.
		oCGameInputDefList const* defs = oCGameInputDefList::GetSingle();
		if (primary == oSK7GameInputDef::GetLabel(c_iHeroMoveUpInput) && defs && defs->IsKeyboardAllowed())
		{
			inputs->_SetVisible(false, true);
			inputsMove->_SetVisible(true, true);
		}
	}
	if (input && input->GetParent())
	{
		// Two inputs use the designed position, a lone one is centred in its parent.
		if (secondary.IsNotEmpty())
			input->SetPosition(m_i2TutoInputPos.m_iX, m_i2TutoInputPos.m_iY);
		else
			input->SetPosition(input->GetParent()->GetWidth() / 2 - input->GetWidth() / 2, input->GetPosition().m_iY);
	}
}

void oCK7BasicHud::HideTutoPanel()
{
	m_oCalls.Add("HideTutoPanel");
	// The end-of-game message holds for its time.
	if (m_fTutoTimer != 0.f)
		return;
	oK7HudFade(m_pTutoFade, false);
	oK7HudFade(m_pTutoFrame, false);
}

void oCK7BasicHud::ShowGameEndPopup()
{
	m_oCalls.Add("ShowGameEndPopup");
	if (!m_bCreated)
		return;
	oCTString<char> const title(m_pGame ? m_pGame->GetCommonLocalText(c_uGameEndTitleText) : oCTStr<char>());
	// Without a game both texts are empty and the panel still opens.
	oCTString<char> const desc(m_pGame ? m_pGame->GetCommonLocalText(c_uGameEndDescText) : oCTStr<char>());
	ShowTutoPanel(title, desc, oCTResourceRef<oCTexture>(), oCTString<char>(), oCTString<char>());
	// From here HideTutoPanel is ignored until _UpdateWorldPanels has counted the ten seconds
	// down.
	m_fTutoTimer = c_fGameEndTime;
}

// --- interaction popup -------------------------------------------------------------------------

void oCK7BasicHud::ShowInteractionPanel(oCTStr<char> const& text)
{
	m_oCalls.Add("ShowInteractionPanel");
	m_sInteractionText = text;
	if (m_pInteraction == nullptr || m_pInteractionText == nullptr)
		return;
	m_pInteractionText->SetTitle(text);
	// Placed before it is shown, so the popup does not appear with the width of the previous text.
	_PlaceInteractionPanel();
	m_pInteraction->_SetVisible(true, false);
}

void oCK7BasicHud::_PlaceInteractionPanel()
{
	if (m_pInteraction == nullptr || m_pInteractionText == nullptr)
		return;
	// The popup fits its text about the centre it has.
	int32_t const centre = m_pInteraction->GetPosition().m_iX + m_pInteraction->GetWidth() / 2;
	// A popup at 100 and 300 wide has its centre at 250. With a text 160 wide at 30 and a right
	// margin of 30 it becomes 220 wide and moves to 140, so the centre holds. The centre must be
	// read before the size changes.
	int32_t const w = oK7HudFitLabelWidth(*m_pInteractionText);
	m_pInteraction->SetSize(m_pInteractionText->GetPosition().m_iX + w + m_iInteractionRightMargin, m_pInteraction->GetHeight(), true);
	oK7HudSetSize(m_pInteractionBg, m_pInteraction->GetWidth(), m_pInteraction->GetHeight());
	m_pInteraction->SetPosition(centre - m_pInteraction->GetWidth() / 2, m_pInteraction->GetPosition().m_iY);
}

void oCK7BasicHud::HideInteractionPanel()
{
	m_oCalls.Add("HideInteractionPanel");
	oK7HudFade(m_pInteraction, false);
}

// --- boss bar ----------------------------------------------------------------------------------

void oCK7BasicHud::_UnsubscribeBossBar()
{
	// Both pointers may be null, so this can be called at any time and more than once.
	// Subscription and pointer go together: a set pointer means the HUD is subscribed.
	if (m_pBossHitPoints)
		m_pBossHitPoints->m_oChangedSignal.Remove(this, &oCK7BasicHud::_OnBossBarChange);
	if (m_pBossEntity)
		m_pBossEntity->m_oCpntsStoppedSignal.Remove(this, &oCK7BasicHud::_OnBossEntityStopped);
	m_pBossHitPoints = nullptr;
	m_pBossEntity = nullptr;
}

void oCK7BasicHud::_OnBossEntityStopped(oCEntity&)
{
	// The hit points go with their entity's components: the bar no longer
	// follows anything.
	_UnsubscribeBossBar();
	oK7HudFade(m_pBossFrame, false);
}

// Fills and shows the bar, then follows the given hit points through their signal. The component
// is not owned; its entity's stopped signal ends the subscription before the pointer can go stale.
void oCK7BasicHud::ShowBossBar(oCEntityCpntHitPoint& hitPoints)
{
	m_oCalls.Add("ShowBossBar");
	// Asked as "not at least 1", so a boss with 0.5 hit points is turned away and so is a value
	// that is not a number. A bar already following another boss stays as it is.
	if (!m_bCreated || !(hitPoints.GetHitPoint() >= 1.f))
		return;
	// One subscription at a time: a second boss (or the same again) takes
	// the place of the first.
	_UnsubscribeBossBar();
	m_pBossHitPoints = &hitPoints;
	hitPoints.m_oChangedSignal.Add(this, &oCK7BasicHud::_OnBossBarChange);
	if ((m_pBossEntity = hitPoints.GetEntity()) != nullptr)
		m_pBossEntity->m_oCpntsStoppedSignal.Add(this, &oCK7BasicHud::_OnBossEntityStopped);
	// Called by hand, since the signal reports later changes and the gauge needs its first value
	// now. The portrait also gets its red flash on this call.
	_OnBossBarChange(hitPoints);
	oK7HudFade(m_pBossFrame, true);
}

void oCK7BasicHud::HideBossBar()
{
	m_oCalls.Add("HideBossBar");
	_UnsubscribeBossBar();
	oK7HudFade(m_pBossFrame, false);
}

void oCK7BasicHud::_OnBossBarChange(oCEntityCpntHitPoint& hitPoints)
{
	float const max = hitPoints.GetMaxHitPoint();
	float ratio = max > 0.f ? hitPoints.GetHitPoint() / max : 0.f;
	// Keeps the ratio within 0 and 1; a value that is not a number fails the comparison and
	// becomes 0.
	ratio = ratio > 0.f ? (ratio < 1.f ? ratio : 1.f) : 0.f;
	if (m_pBossGauge)
	{
		m_pBossGauge->SetValue(ratio);
		// Centres the effect on the end of the filled part: a gauge 400 wide at a ratio of 0.25
		// ends at 100, so an effect 20 wide is placed at 90.
		if (m_pBossFx)
			m_pBossFx->SetPosition(int32_t(float(m_pBossGauge->GetWidth()) * ratio) - m_pBossFx->GetWidth() / 2, m_pBossFx->GetPosition().m_iY);
	}
	if (ratio > 0.f)
	{
		if (m_pBossPortrait)
		{
			m_pBossPortrait->SetColor(c_oHurtColour);
			if (m_pSettings && m_pSettings->m_sHurtAnimation.IsNotEmpty())
				m_pBossPortrait->PlayAnimation(m_pSettings->m_sHurtAnimation, false);
		}
		// Sets the speed at which _UpdateWorldPanels brings the portrait back to white.
		m_oBossRecoverySpeed = c_oHurtRecovery;
		return;
	}
	// An empty bar fades out, but the subscription stays until the entity stops, the bar is hidden
	// or another boss takes over.
	oK7HudFade(m_pBossFrame, false);
}

// --- life bars ---------------------------------------------------------------------------------

void oCK7BasicHud::AddDisplayedLifeBar(oCK7EntityCpntDisplayedLifeBar const& cpnt)
{
	if (!m_bCreated || m_pLifeBarTemplate == nullptr || m_pLifeBarsFrame == nullptr)
		return;
	oCUIWindow* window = m_pLifeBarTemplate->BuildInstance(*m_pLifeBarsFrame, m_oRootRect, false, &m_pHolder->GrabInstanceLayout());
	if (window == nullptr)
		return;
	oSK7HudLifeBarElement& element = m_aLifeBars.Add();
	// The component's address is the key by which the other life bar calls find this entry.
	element.m_pCpnt = &cpnt;
	element.m_pWindow = window;
	element.m_pGauge = oK7HudUnder<oCUIGauge>(window, "GAUGE");
	window->_SetVisible(true, false);
	// Works through the list, so the entry must already be in it.
	UpdateDisplayedLifeBar(cpnt);
}

void oCK7BasicHud::UpdateDisplayedLifeBar(oCK7EntityCpntDisplayedLifeBar const& cpnt)
{
	for (oSK7HudLifeBarElement& element : m_aLifeBars)
		if (element.m_pCpnt == &cpnt)
		{
			if (element.m_pGauge)
				element.m_pGauge->SetValue(cpnt.ComputeRatio());
			return;
		}
}

void oCK7BasicHud::RemoveDisplayedLifeBar(oCK7EntityCpntDisplayedLifeBar const& cpnt)
{
	for (unsigned i = 0; i < m_aLifeBars.GetLength(); ++i)
		if (m_aLifeBars[i].m_pCpnt == &cpnt)
		{
			// Here the tree lives on, so the window has to be destroyed by hand, and before the
			// entry with its pointer is removed.
			if (m_aLifeBars[i].m_pWindow)
				m_aLifeBars[i].m_pWindow->DestroyAndDelete();
			m_aLifeBars.Remove(i);
			// Leaves the loop at once, as the removal has changed the array the index runs over.
			return;
		}
}

void oCK7BasicHud::UpdateDisplayedLifeBarPosition(oCK7EntityCpntDisplayedLifeBar const& cpnt)
{
	oCGameUiDesktop* desktop = m_pGame ? m_pGame->GetGameUiDesktop() : nullptr;
	oCEntity const* entity = cpnt.GetEntity();
	if (desktop == nullptr || entity == nullptr)
		return;
	oCVec3 at = entity->GetPosition();
	at.m_fY += cpnt.Settings().m_fLifeBarHeight;
	// With a position that is not finite the bar stays where it last was, while its gauge is still
	// updated.
	bool const placeable = std::isfinite(at.m_fX) && std::isfinite(at.m_fY) && std::isfinite(at.m_fZ);
	// The bar must be projected through the camera in use, or it would drift off its entity in
	// free camera mode.
	oCCamera const& camera = m_pGame->IsFreeCamEnabled() ? m_pGame->GrabFreeCamera() : m_pGame->GrabGameCamera();
	for (oSK7HudLifeBarElement& element : m_aLifeBars)
		if (element.m_pCpnt == &cpnt && element.m_pWindow)
		{
			if (placeable)
				desktop->SetWindowPosFrom3dPos(*element.m_pWindow, at, camera, oCVec2(0.f, 0.f), nullptr);
			if (element.m_pGauge)
				element.m_pGauge->SetValue(cpnt.ComputeRatio());
		}
}

// --- counters and the 100 % banner -------------------------------------------------------------

void oCK7BasicHud::UpdateCollectible(unsigned kind)
{
	m_oCalls.Add("UpdateCollectible", float(kind));
	if (!m_bCreated || m_pScene == nullptr)
		return;
	unsigned collected = 0, total = 0;
	m_pScene->GetLevelCollectibleProgression(kind, m_pScene->m_uChapter, collected, total);
	if (m_pCollectiblesLabel)
		m_pCollectiblesLabel->SetTitle(oCTFormat<char>(oCTStrLiteral<char>("{}/{}"), collected, total));
	// Kind 1 shows the dice, 2 the bone, and any other kind the coin.
	if (m_pCollectiblesIcon && m_pSettings)
		m_pCollectiblesIcon->SetTexture((kind == 1 ? m_pSettings->m_rDiceIcon : kind == 2 ? m_pSettings->m_rBoneIcon
																						  : m_pSettings->m_rCoinIcon)
											.m_pResource);
	// Starts the three seconds afresh, so several pickups in a row keep the counter up until three
	// seconds after the last.
	m_fCollectiblesTimer = c_fCollectiblesTime;
	oK7HudFade(m_pCollectiblesFrame, true);
}

oCTString<char> oCK7BasicHud::GetCollectiblesText() const { return m_pCollectiblesLabel ? m_pCollectiblesLabel->GetTitle() : oCTString<char>(); }

// Sets the amount to show. An immediate call writes it at once; otherwise _BadgeStep counts
// towards it, starting when the frame is opaque enough or when the entrance time has run out,
// whichever comes first.
void oCK7BasicHud::SetBadgeAmount(int amount, bool immediate)
{
	m_oCalls.Add("SetBadgeAmount", float(amount));
	m_iBadgeTarget = amount;
	if (immediate)
	{
		m_iBadgeDisplayed = amount;
		if (m_pBadgeLabel)
			m_pBadgeLabel->SetTitle(oCTFormat<char>(oCTStrLiteral<char>("{}"), amount));
	}
	else if (m_pBadgeFrame)
	{
		// The frame's entrance sets the pace of the first step; without one
		// the step timer keeps its value.
		if (oC2dElementAnim const* anim = m_pBadgeFrame->GetShowHideAnimation())
			m_fBadgeStepTimer = anim->m_fDuration;
	}
	if (m_pBadgeFrame)
	{
		m_pBadgeFrame->SetFadeTime(c_fBadgeShowFade);
		m_pBadgeFrame->_SetVisible(true, false);
	}
	m_bBadgeCounting = true;
}

void oCK7BasicHud::SetVisibleBadgeAmountFrame(bool visible)
{
	if (m_pBadgeFrame == nullptr)
		return;
	m_pBadgeFrame->SetFadeTime(visible ? c_fBadgeShowFade : c_fBadgeHideFade);
	m_pBadgeFrame->_SetVisible(visible, false);
}

void oCK7BasicHud::_BadgeStep(float dt)
{
	// Reached with nothing left to count, once the linger time is over: the frame fades out, and
	// the elapsed time returns to 0 so the next count starts slowly.
	if (m_iBadgeDisplayed == m_iBadgeTarget)
	{
		if (m_pBadgeFrame)
		{
			m_pBadgeFrame->SetFadeTime(c_fBadgeHideFade);
			m_pBadgeFrame->_SetVisible(false, false);
		}
		m_fBadgeElapsed = 0.f;
		return;
	}
	// The step grows with the time spent counting: 1 at the start, int(e^2) = 7 after two seconds
	// and 148 after five, so large amounts do not take forever.
	int const step = std::max(1, int(std::exp(m_fBadgeElapsed)));
	// Counting up stops exactly at the target: from 95 towards 100 a step of 20 gives 100.
	// Counting down does not step but takes the lower target at once.
	int next = m_iBadgeDisplayed < m_iBadgeTarget ? std::min(m_iBadgeTarget, m_iBadgeDisplayed + step) : m_iBadgeTarget;
	if (next <= 0)
		next = 0;
	m_iBadgeDisplayed = next;
	if (m_pBadgeLabel)
	{
		m_pBadgeLabel->SetTitle(oCTFormat<char>(oCTStrLiteral<char>("{}"), next));
		m_pBadgeLabel->PlayAnimation(oCTStrLiteral<char>("BouncyBadgeAmount"), false);
	}
	m_fBadgeStepTimer = m_iBadgeDisplayed == m_iBadgeTarget ? c_fBadgeLingerTime : c_fBadgeStepTime;
	m_fBadgeElapsed += dt;
}

void oCK7BasicHud::SetVisible100PerMode(bool show)
{
	m_oCalls.Add("SetVisible100PerMode", show ? 1.f : 0.f);
	if (m_p100PerFrame == nullptr || m_p100PerLabel == nullptr || m_p100PerBg == nullptr)
		return;
	if (show)
	{
		// Done means exactly 100; 99.9 still shows the other text.
		bool const done = m_pScene && m_pScene->ComputeGlobalProgressionPercentage() == 100.f;
		oCTStr<char> const format = m_pGame ? m_pGame->GetCommonLocalText(c_u100PerTitleText) : oCTStr<char>();
		oCTString<char> const part(m_pGame ? m_pGame->GetCommonLocalText(done ? c_u100PerDoneText : c_u100PerNotDoneText) : oCTStr<char>());
		// The title text is a format that takes the done or not done part as its argument. When it
		// is empty the part stands alone.
		m_p100PerLabel->SetTitle(format.IsEmpty() ? part : oCTString<char>(oCTFormat<char>(format, part)));
		oCUIMargin const& margin = m_p100PerLabel->GetClientMargin();
		int32_t const parent = m_p100PerFrame->GetParent() ? m_p100PerFrame->GetParent()->GetWidth() : m_oRootRect.m_i2Size.m_iX;
		// The banner is as wide as its text needs plus 5 % of the parent, and it ends at the
		// parent's right edge. With a parent of 1920, a label at 20, margins of 10 and a text of
		// 300 it is 96 + 20 + 10 + 300 + 10 = 436 wide and sits at 1484.
		int32_t const w = int32_t(float(parent) * 0.05f) + m_p100PerLabel->GetPosition().m_iX + margin.m_iLeft +
						  oK7HudLabelMinSize(*m_p100PerLabel).m_iX + margin.m_iRight;
		m_p100PerFrame->SetSize(w, m_p100PerFrame->GetHeight(), true);
		m_p100PerFrame->SetPosition(parent - w, m_p100PerFrame->GetPosition().m_iY);
		m_p100PerBg->SetSize(w, m_p100PerBg->GetHeight(), true);
		m_f100PerTimer = m_f100PerDisplayTime;
	}
	m_p100PerFrame->_SetVisible(show, false);
}

void oCK7BasicHud::ShowFightingUpgradeDiscoveryMessage(unsigned upgrade)
{
	// The discovery popup is filled by nothing: the call is only followed.
	m_oCalls.Add("ShowFightingUpgradeDiscoveryMessage", float(upgrade));
}

void oCK7BasicHud::_UpdateWorldPanels(float dt)
{
	// Badges: the count starts once the frame is mostly shown.
	if (m_fBadgeStepTimer > 0.f)
	{
		bool step = false;
		// The flag lets the opacity cut the wait short once per SetBadgeAmount. Later steps wait
		// for the timer alone.
		if (m_bBadgeCounting && m_pBadgeFrame && m_pBadgeFrame->GetAlpha() >= c_fBadgeCountingOpacity)
		{
			m_fBadgeStepTimer = 0.f;
			m_bBadgeCounting = false;
			step = true;
		}
		else
		{
			m_fBadgeStepTimer = std::max(0.f, m_fBadgeStepTimer - dt);
			step = m_fBadgeStepTimer == 0.f;
		}
		if (step)
			_BadgeStep(dt);
	}
	// The boss portrait back to white.
	if (m_pBossPortrait)
	{
		m_pBossPortrait->SetColor(oK7HudTowardsWhite(m_pBossPortrait->GetColor(), m_oBossRecoverySpeed, dt));
	}
	if (m_fCollectiblesTimer != 0.f)
	{
		m_fCollectiblesTimer = std::max(0.f, m_fCollectiblesTimer - dt);
		if (m_fCollectiblesTimer == 0.f)
			oK7HudFade(m_pCollectiblesFrame, false);
	}
	if (m_fTutoTimer > 0.f)
	{
		// The timer must reach 0 before HideTutoPanel is called, because that method returns early
		// while it is not.
		m_fTutoTimer = std::max(0.f, m_fTutoTimer - dt);
		if (m_fTutoTimer == 0.f)
			HideTutoPanel();
	}
	if (m_f100PerTimer > 0.f)
	{
		m_f100PerTimer = std::max(0.f, m_f100PerTimer - dt);
		if (m_f100PerTimer == 0.f)
			SetVisible100PerMode(false);
	}
}
