/*
 * Puts the HUD's dialogue lines on screen in three independent kinds: the subtitle with its
 * speaker portrait, the bubble and the ambience line. _LookUpDialog finds the windows and has
 * _MeasureDialog take their margins before any text resizes them. The three show methods then
 * follow one path: Take settles who owns the line, the call is recorded, missing widgets end the
 * work, and the text is set before the windows are fitted around it. Owners, margins and the
 * remembered portrait live in m_oDialog between calls.
 */
#include "Tarn/FrontEnd/oK7BasicHud.h"

#include "Engine/App/oWindowDescHolder.h"
#include "Kernel/Strings/oFormat.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7SettingsProfile.h"
#include "Tarn/Cinematics/oK7DialogLineCineBloc.h"
#include "Tarn/FrontEnd/oK7HudLookup.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Ui/oUIGauge.h"
#include "Ui/oUIPicture.h"

namespace
{
	// Fallback identifier for a speaker whose own portrait window is not in the tree.
	oCTStrLiteral<char> const c_sUnknownPortrait("SUBTITLE_PERSO_UNK");

	// A hide is taken only from the owner of the line shown.
	bool Take(oISerializable const*& shown, oISerializable const* owner, bool showing)
	{
		// A show succeeds even over another owner's line. If A shows, then B shows, A's later hide
		// returns false and B's line stays; B's own hide returns true and leaves no owner.
		if (showing)
		{
			shown = owner;
			return true;
		}
		if (shown != owner)
			return false;
		shown = nullptr;
		return true;
	}

	// "<name> : ", or nothing for a speaker without a name.
	oCTString<char> oSpeakerPrefix(oCK7Game const* game, oCTStr<char> const& speaker)
	{
		// Without a game there is no name to look up, so the line goes without a prefix.
		oCTStr<char> const name = game && speaker.IsNotEmpty() ? game->GetNameText(speaker) : oCTStr<char>();
		return name.IsEmpty() ? oCTString<char>() : oCTString<char>(oCTFormat<char>(oCTStrLiteral<char>("{} : "), name));
	}

} // namespace

// The subtitle and the bubble use the same identifiers for their inner windows, such as
// SUBTITLE_TEXT and SUBTITLE_BG, so each is searched for under its own frame and not in the whole
// tree.
void oCK7BasicHud::_LookUpDialog()
{
	oSK7HudDialogLines& d = m_oDialog;
	d.ForgetWidgets();
	d.m_pSubtitleFrame = _Find("SUBTITLE_FRAME");
	d.m_pSubtitleTextFrame = oK7HudUnder(d.m_pSubtitleFrame, "SUBTITLE_TEXT_FRAME");
	d.m_pSubtitleText = oK7HudUnder<oCUILabel>(d.m_pSubtitleFrame, "SUBTITLE_TEXT");
	d.m_pSubtitleBg = oK7HudUnder<oCUISplitPicture>(d.m_pSubtitleFrame, "SUBTITLE_BG");
	d.m_pBubbleFrame = _Find("SUBTITLE_FRAME_SEC");
	d.m_pBubbleTextFrame = oK7HudUnder(d.m_pBubbleFrame, "SUBTITLE_TEXT_FRAME");
	d.m_pBubbleText = oK7HudUnder<oCUILabel>(d.m_pBubbleFrame, "SUBTITLE_TEXT");
	d.m_pBubbleName = oK7HudUnder<oCUILabel>(d.m_pBubbleFrame, "BUBBLE_PERSO");
	d.m_pBubbleTail = oK7HudUnder(d.m_pBubbleFrame, "SUBTITLE_BUBBLE");
	d.m_pBubbleSkip = oK7HudUnder(d.m_pBubbleFrame, "SKIP_BUTTON");
	d.m_pBubbleBg = oK7HudUnder<oCUISplitPicture>(d.m_pBubbleFrame, "SUBTITLE_BG");
	d.m_pAmbienceFrame = _Find("SUBTITLE_FRAME_AMBIENCE");
	d.m_pAmbienceBg = oK7HudUnder<oCUISplitPicture>(d.m_pAmbienceFrame, "BG");
	d.m_pAmbienceName = oK7HudUnder<oCUILabel>(d.m_pAmbienceFrame, "CHARACTER_NAME");
	d.m_pAmbienceText = oK7HudUnder<oCUILabel>(d.m_pAmbienceFrame, "SUBTITLE_TEXT");
	_MeasureDialog();
	for (oCUIWindow* frame : {d.m_pSubtitleFrame, d.m_pBubbleFrame, d.m_pAmbienceFrame, d.m_pBubbleTail})
		oK7HudFade(frame, false, true);
}

// Must run while the bubble and ambience windows still have their described sizes: measured after
// a long line, the grown text frame would become the new minimum height.
void oCK7BasicHud::_MeasureDialog()
{
	oSK7HudDialogLines& d = m_oDialog;
	if (d.m_pBubbleFrame && d.m_pBubbleTextFrame)
	{
		// With a bubble 300 high and a text frame 120 high at y 150 holding a label 90 high, the
		// extra is 120 - 90 = 30 and the bottom margin 300 - 120 - 150 = 30. ShowDialogBubble
		// rebuilds its layout from these values.
		d.m_iBubbleTextFrameHeight = d.m_pBubbleTextFrame->GetHeight();
		d.m_iBubbleTextFrameExtra = d.m_iBubbleTextFrameHeight - (d.m_pBubbleText ? d.m_pBubbleText->GetHeight() : 0);
		d.m_iBubbleBottomMargin = d.m_pBubbleFrame->GetHeight() - d.m_iBubbleTextFrameHeight - d.m_pBubbleTextFrame->GetPosition().m_iY;
	}
	d.m_iAmbienceLeftMargin = d.m_pAmbienceName ? d.m_pAmbienceName->GetPosition().m_iX : 0;

	// The skip frame: its label fits its text, the space right of it and the
	// gauge's offset from it kept; its right edge at 95 % of its parent.
	oCUILabel* label = oK7HudUnder<oCUILabel>(m_pSkipFrame, "SKIP_LABEL");
	if (m_pSkipFrame && label)
	{
		// Both differences are read before the label is fitted. For a frame 300 wide, a label 200
		// wide and a gauge at x 220, space is 100 and offset 20; a text 140 wide then gives a
		// frame of 240 and a gauge at 160. In a parent 1920 wide the frame lands at 1824 - 240 =
		// 1584.
		int32_t const space = m_pSkipFrame->GetWidth() - label->GetWidth();
		int32_t const offset = (m_pSkipGauge ? m_pSkipGauge->GetPosition().m_iX : 0) - label->GetWidth();
		int32_t const w = oK7HudFitLabelWidth(*label);
		m_pSkipFrame->SetSize(space + w, m_pSkipFrame->GetHeight(), true);
		oK7HudSetSize(oK7HudUnder(m_pSkipFrame, "SKIP_BG"), space + w, m_pSkipFrame->GetHeight());
		if (m_pSkipGauge)
			m_pSkipGauge->SetPosition(offset + w, m_pSkipGauge->GetPosition().m_iY);
		if (oCUIWindow* parent = m_pSkipFrame->GetParent())
			m_pSkipFrame->SetPosition(int32_t(float(parent->GetWidth()) * 0.95f) - m_pSkipFrame->GetWidth(), m_pSkipFrame->GetPosition().m_iY);
	}
}

void oCK7BasicHud::ShowDialogSubtitle(oISerializable const* owner, oCTStr<char> const& text, oCTStr<char> const& speaker, bool alternatePortrait)
{
	oSK7HudDialogLines& d = m_oDialog;
	bool const showing = text.IsNotEmpty();
	oCK7DialogLineCineBloc const* line = oCK7DialogLineCineBloc::TryCast(owner);
	// Only a dialogue line block supplies a key; any other owner leaves it empty.
	oCTString<char> const key = line ? line->GetSpeaker() : oCTString<char>();
	// Copied before Take overwrites the owner. After a hide it is null, so the next line puts its
	// portrait up again even for the same speaker.
	oISerializable const* const previous = d.m_apOwners[oSK7HudDialogCall::Subtitle];
	// The same speaker going on from another line keeps the portrait as it is.
	bool const samePortrait = previous && previous != owner && d.m_sSubtitleSpeaker == key;
	bool const taken = Take(d.m_apOwners[oSK7HudDialogCall::Subtitle], owner, showing);
	// Recorded before the widget test, so the owner and the call are kept even when the HUD is not
	// created. The last value is true for a show and false for any hide.
	d.m_aCalls.AddCopy(oSK7HudDialogCall{oSK7HudDialogCall::Subtitle, owner, text, speaker, alternatePortrait, taken && showing});
	if (!m_bCreated || d.m_pSubtitleFrame == nullptr || d.m_pSubtitleText == nullptr)
		return;
	oCK7GameScene* const scene = m_pScene;
	// Subtitles count as on when there is no scene or profile. Turned off, they hide the portrait,
	// text and background, while the owner, portrait identifier and speaker are still tracked.
	bool const subtitles = !scene || !scene->GetSettingsProfile() || scene->GetSettingsProfile()->m_bCinematicSubtitles;

	// The portrait: the speaker's tag, with the hero's costume and "1" for
	// the alternate one; the unknown portrait when the HUD has no such window.
	oCUIWindow* portrait = nullptr;
	oCTString<char> portraitId;
	if (speaker.IsNotEmpty())
	{
		oCTString<char> tag(speaker);
		// The gorvald flag also selects the hero whose costume is read. Costume 0 adds no digit:
		// GOR in costume 2 with the alternate portrait gives SUBTITLE_PERSO_GOR21, and in costume
		// 0 without it SUBTITLE_PERSO_GOR.
		bool const brannic = speaker == oCTStrLiteral<char>("BRA"), gorvald = speaker == oCTStrLiteral<char>("GOR");
		if (scene && (brannic || gorvald))
			if (unsigned const costume = unsigned(scene->GetProgression().GetCostume(gorvald)))
				tag = oCTFormat<char>(oCTStrLiteral<char>("{}{}"), speaker, costume);
		portraitId = oCTFormat<char>(oCTStrLiteral<char>("SUBTITLE_PERSO_{}{}"), tag, alternatePortrait ? "1" : "");
		portrait = _FindAnywhere(portraitId);
		if (portrait == nullptr)
		{
			portraitId = c_sUnknownPortrait;
			portrait = _FindAnywhere(portraitId);
		}
	}
	// The portrait shown is the one remembered: a line's hide takes down
	// the portrait its show put up, even when a window of that speaker has
	// come since; another owner's late hide changes nothing.
	oCUIWindow* shown = d.m_sPortrait.IsNotEmpty() ? _FindAnywhere(d.m_sPortrait) : nullptr;
	if (showing && portrait && !samePortrait)
	{
		// A different speaker can resolve to the window already up, for instance the unknown
		// portrait, which must not be hidden just before it is shown.
		if (shown && shown != portrait)
			shown->_SetVisible(false, false);
		portrait->_SetVisible(subtitles, false);
		d.m_sPortrait = portraitId;
	}
	else if (!showing && taken && shown)
	{
		shown->_SetVisible(false, false);
		d.m_sPortrait.Clear();
	}
	if (showing)
	{
		d.m_pSubtitleFrame->_SetVisible(true, false);
		oCUILabel& label = *d.m_pSubtitleText;
		label._SetVisible(subtitles, false);
		label.SetTitle(text);
		if (d.m_pSubtitleBg)
			d.m_pSubtitleBg->_SetVisible(subtitles, true);
		// Needs the new title in place, since the label's height is computed from it.
		_PlaceSubtitle();
		d.m_sSubtitleSpeaker = key;
		return;
	}
	if (taken)
		d.m_pSubtitleFrame->_SetVisible(false, false);
}

// Width stays as laid out and only the height follows the text, so a longer line grows upward from
// a fixed bottom edge.
void oCK7BasicHud::_PlaceSubtitle()
{
	oSK7HudDialogLines& d = m_oDialog;
	if (d.m_pSubtitleText == nullptr)
		return;
	// The label as tall as its text, the frame and its background around
	// it, the frame's bottom at the middle of its parent.
	oCUILabel& label = *d.m_pSubtitleText;
	label.SetSize(label.GetWidth(), oK7HudLabelMinSize(label).m_iY, true);
	if (oCUIWindow* frame = d.m_pSubtitleTextFrame)
	{
		// The label's offset serves as the margin on both sides. A label of 600 by 40 at (20, 10)
		// gives a frame of 640 by 60; in a parent 400 high its y is 400 - 60 - 200 = 140, so its
		// bottom is at 200.
		frame->SetSize(2 * label.GetPosition().m_iX + label.GetWidth(), 2 * label.GetPosition().m_iY + label.GetHeight(), true);
		if (d.m_pSubtitleBg)
			d.m_pSubtitleBg->SetSize(frame->GetWidth(), frame->GetHeight(), true);
		if (oCUIWindow* parent = frame->GetParent())
			frame->SetPosition(frame->GetPosition().m_iX, parent->GetHeight() - frame->GetHeight() - parent->GetHeight() / 2);
	}
}

void oCK7BasicHud::ShowDialogBubble(oISerializable const* owner, oCTStr<char> const& text, oCTStr<char> const& speaker, bool skippable, oCVec3 const*)
{
	oSK7HudDialogLines& d = m_oDialog;
	bool const showing = text.IsNotEmpty();
	bool const taken = Take(d.m_apOwners[oSK7HudDialogCall::Bubble], owner, showing);
	d.m_aCalls.AddCopy(oSK7HudDialogCall{oSK7HudDialogCall::Bubble, owner, text, speaker, skippable, taken && showing});
	if (!m_bCreated || d.m_pBubbleFrame == nullptr || d.m_pBubbleText == nullptr)
		return;
	// The tail is put away on each call that gets this far, even a hide from an owner that no
	// longer holds the bubble.
	oK7HudFade(d.m_pBubbleTail, false, true);
	if (!showing)
	{
		if (taken)
		{
			d.m_pBubbleFrame->_SetVisible(false, false);
			oK7HudFade(d.m_pBubbleSkip, false);
		}
		return;
	}
	if (skippable && d.m_pBubbleTextFrame)
		d.m_pBubbleTextFrame->PlayAnimation(oCTStrLiteral<char>("Bouncy"), false);
	oK7HudFade(d.m_pBubbleSkip, skippable);
	d.m_pBubbleFrame->_SetVisible(true, false);
	if (d.m_pBubbleName)
		d.m_pBubbleName->SetTitle(oSpeakerPrefix(m_pGame, speaker));
	oCUILabel& label = *d.m_pBubbleText;
	label.SetTitle(text);
	oK7HudLabelMinSize(label);
	// The measured text frame height is the floor, so short lines share one size. With the
	// measures of 120 and 30, a text wrapping to 150 gives a label of 150 and a frame of 180.
	int32_t const height = std::max(int32_t(label.ComputeHeightFromWrappedText()), d.m_iBubbleTextFrameHeight);
	label.SetSize(label.GetWidth(), height, true);
	if (oCUIWindow* frame = d.m_pBubbleTextFrame)
	{
		frame->SetSize(frame->GetWidth(), height + d.m_iBubbleTextFrameExtra, true);
		if (d.m_pBubbleBg)
			d.m_pBubbleBg->SetSize(d.m_pBubbleBg->GetWidth(), frame->GetHeight(), true);
		// Keeps the bottom edge where the description put it. In the bubble 300 high, the frame of
		// 180 moves to y 300 - 180 - 30 = 90 and still ends at 270, as the original 150 + 120 did.
		frame->SetPosition(frame->GetPosition().m_iX, d.m_pBubbleFrame->GetHeight() - frame->GetHeight() - d.m_iBubbleBottomMargin);
		if (d.m_pBubbleSkip)
			d.m_pBubbleSkip->SetPosition(d.m_pBubbleSkip->GetPosition().m_iX, frame->GetHeight());
	}
}

// Unlike the other two kinds, this line stays on one row and fits its width: the name and words
// are measured after both titles are set, then the frame is centred in its parent.
void oCK7BasicHud::ShowDialogAmbience(oISerializable const* owner, oCTStr<char> const& text, oCTStr<char> const& speaker)
{
	oSK7HudDialogLines& d = m_oDialog;
	bool const showing = text.IsNotEmpty();
	bool const taken = Take(d.m_apOwners[oSK7HudDialogCall::Ambience], owner, showing);
	d.m_aCalls.AddCopy(oSK7HudDialogCall{oSK7HudDialogCall::Ambience, owner, text, speaker, false, taken && showing});
	if (!m_bCreated || d.m_pAmbienceFrame == nullptr || d.m_pAmbienceName == nullptr || d.m_pAmbienceText == nullptr)
		return;
	oCUIWindow& frame = *d.m_pAmbienceFrame;
	if (!showing)
	{
		if (taken)
			frame._SetVisible(false, false);
		return;
	}
	frame._SetVisible(true, false);
	d.m_pAmbienceName->SetTitle(oSpeakerPrefix(m_pGame, speaker));
	d.m_pAmbienceText->SetTitle(text);
	int32_t const name = oK7HudFitLabelWidth(*d.m_pAmbienceName);
	int32_t const words = oK7HudFitLabelWidth(*d.m_pAmbienceText);
	// The words start where the name ends. With a margin of 10, a name 80 wide and words 200 wide,
	// they start at 90 and the frame is 80 + 200 + 20 = 300 wide. A speaker without a name
	// contributes only the width its empty label is fitted to.
	d.m_pAmbienceText->SetPosition(name + d.m_iAmbienceLeftMargin, d.m_pAmbienceText->GetPosition().m_iY);
	frame.SetSize(name + words + 2 * d.m_iAmbienceLeftMargin, frame.GetHeight(), true);
	oK7HudSetSize(d.m_pAmbienceBg, frame.GetWidth(), frame.GetHeight());
	if (oCUIWindow* parent = frame.GetParent())
		frame.SetPosition(parent->GetWidth() / 2 - frame.GetWidth() / 2, frame.GetPosition().m_iY);
}
