#pragma once
// What the HUD keeps of the spoken lines it shows (oK7BasicHudDialog.cpp):
// subtitles, speech bubbles and ambience lines, each with the one owner that
// showed it last. Only that owner's empty-text call hides a line, so a late
// hide from an old line never takes down a newer one.
//
// The subtitle is "SUBTITLE_FRAME" with its text frame sized around
// "SUBTITLE_TEXT" and a portrait: a window "SUBTITLE_PERSO_<speaker>"
// anywhere in the HUD (the hero's costume number after BRA or GOR, "1"
// after that for the alternate portrait), else "SUBTITLE_PERSO_UNK". The
// settings profile's cinematic-subtitles option off hides the text, its
// background and the portrait, not the frame. The bubble "SUBTITLE_FRAME_SEC"
// reads "<name> : " before its text; the ambience line
// "SUBTITLE_FRAME_AMBIENCE" is centred on the screen. Every call is
// recorded, in order, in m_aCalls.
//
// Main thread only.

#include "Kernel/Containers/oVector.h"
#include "Kernel/Strings/oString.h"

class oISerializable;
class oCUILabel;
class oCUISplitPicture;
class oCUIWindow;

struct oSK7HudDialogCall
{
	enum EKind : unsigned
	{
		Subtitle = 0,
		Bubble = 1,
		Ambience = 2,
	};
	EKind m_eKind = Subtitle;
	oISerializable const* m_pOwner = nullptr; // not owned; compared only
	oCTString<char> m_sText;
	oCTString<char> m_sSpeaker;
	// The subtitle's alternate portrait, the bubble's skippable flag.
	bool m_bFlag = false;
	// The call shows (not hides) the line; a hide from another owner is false.
	bool m_bTaken = false;
};

struct oSK7HudDialogLines
{
	// The owners of the lines shown (null: none), by kind.
	oISerializable const* m_apOwners[3] = {};
	// The speaker key of the subtitle shown: the same speaker going on keeps
	// the portrait as it is.
	oCTString<char> m_sSubtitleSpeaker;
	// The portrait window's identifier the last subtitle showed (empty: none).
	oCTString<char> m_sPortrait;
	oCTVector<oSK7HudDialogCall> m_aCalls;

	// The widgets (not owned) and the layout recorded at creation.
	oCUIWindow* m_pSubtitleFrame = nullptr;
	oCUIWindow* m_pSubtitleTextFrame = nullptr;
	oCUILabel* m_pSubtitleText = nullptr;
	oCUISplitPicture* m_pSubtitleBg = nullptr;
	oCUIWindow* m_pBubbleFrame = nullptr;
	oCUIWindow* m_pBubbleTextFrame = nullptr;
	oCUILabel* m_pBubbleText = nullptr;
	oCUILabel* m_pBubbleName = nullptr;
	oCUIWindow* m_pBubbleTail = nullptr; // "SUBTITLE_BUBBLE"
	oCUIWindow* m_pBubbleSkip = nullptr;
	oCUISplitPicture* m_pBubbleBg = nullptr;
	int32_t m_iBubbleTextFrameHeight = 0;
	int32_t m_iBubbleTextFrameExtra = 0; // the text frame's height over its label's
	int32_t m_iBubbleBottomMargin = 0;
	oCUIWindow* m_pAmbienceFrame = nullptr;
	oCUISplitPicture* m_pAmbienceBg = nullptr;
	oCUILabel* m_pAmbienceName = nullptr;
	oCUILabel* m_pAmbienceText = nullptr;
	int32_t m_iAmbienceLeftMargin = 0;
	void ForgetWidgets()
	{
		m_pSubtitleFrame = m_pSubtitleTextFrame = m_pBubbleFrame = m_pBubbleTextFrame = m_pBubbleTail = m_pBubbleSkip = m_pAmbienceFrame = nullptr;
		m_pSubtitleText = m_pBubbleText = m_pBubbleName = m_pAmbienceName = m_pAmbienceText = nullptr;
		m_pSubtitleBg = m_pBubbleBg = m_pAmbienceBg = nullptr;
	}

	oISerializable const* GetOwner(oSK7HudDialogCall::EKind kind) const { return m_apOwners[kind]; }
	// A new HUD shows no line: the owners, speaker and portrait are
	// forgotten (the record of calls stays).
	void Forget()
	{
		for (oISerializable const*& owner : m_apOwners)
			owner = nullptr;
		m_sSubtitleSpeaker.Clear();
		m_sPortrait.Clear();
	}
};
