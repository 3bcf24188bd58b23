#pragma once
// What the HUD keeps of the spoken lines it shows (oK7BasicHudDialog.cpp):
// subtitles, speech bubbles and ambience lines, each with the one owner that
// showed it last. Only that owner's empty-text call hides a line, so a late
// hide from an old line never takes down a newer one.
//
// For now the subtitle is a frame "SUBTITLE_FRAME" under the HUD's root with
// its label "SUBTITLE_TEXT" and the portrait window "SUBTITLE_PERSO_UNK"; a
// window "SUBTITLE_PERSO_<speaker>" anywhere in the HUD is the speaker's
// portrait. The settings profile's cinematic-subtitles option off hides the
// text and the portrait, not the frame. Bubbles and ambience lines are only
// recorded. Every call is recorded, in order, in m_aCalls.
//
// Main thread only.

#include "Kernel/Containers/oVector.h"
#include "Kernel/Strings/oString.h"

class oISerializable;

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
