#include "Tarn/FrontEnd/oK7BasicHud.h"

#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7SettingsProfile.h"
#include "Tarn/Cinematics/oK7DialogLineCineBloc.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Kernel/Containers/oAlloc.h"
#include "Ui/oUILabel.h"
#include "Ui/oUILayouter.h"
#include "Ui/oUIWindow.h"

#include <string>

namespace
{
	oCTStrLiteral<char> const c_sSubtitleFrame("SUBTITLE_FRAME");
	oCTStrLiteral<char> const c_sSubtitleText("SUBTITLE_TEXT");
	oCTStrLiteral<char> const c_sPortraitPrefix("SUBTITLE_PERSO_");
	oCTStrLiteral<char> const c_sUnknownPortrait("SUBTITLE_PERSO_UNK");

	// A hide is taken only from the owner of the line shown.
	bool Take(oISerializable const*& shown, oISerializable const* owner, bool showing)
	{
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
} // namespace

void oCK7BasicHud::ShowDialogSubtitle(oISerializable const* owner, oCTStr<char> const& text, oCTStr<char> const& speaker, bool alternatePortrait)
{
	bool const showing = text.IsNotEmpty();
	// The same speaker going on from another line keeps the portrait as it is.
	oCK7DialogLineCineBloc const* line = oCK7DialogLineCineBloc::TryCast(owner);
	oCTString<char> const key = line ? line->GetSpeaker() : oCTString<char>();
	oISerializable const* const previous = m_oDialog.m_apOwners[oSK7HudDialogCall::Subtitle];
	bool const samePortrait = previous && previous != owner && m_oDialog.m_sSubtitleSpeaker == key;
	bool const taken = Take(m_oDialog.m_apOwners[oSK7HudDialogCall::Subtitle], owner, showing);
	m_oDialog.m_aCalls.AddCopy(oSK7HudDialogCall{oSK7HudDialogCall::Subtitle, owner, text, speaker, alternatePortrait, taken && showing});
	if (showing)
		m_oDialog.m_sSubtitleSpeaker = key;

	// The frame and its label, built the first time a subtitle shows.
	oCUIWindow* frame = m_pRoot ? _FindAnywhere(c_sSubtitleFrame) : nullptr;
	if (!frame && m_pRoot && showing)
	{
		frame = m_pRoot->AddLayoutWindow(*oIUILayouter::VertMini);
		frame->SetIdentifier(c_sSubtitleFrame);
		frame->_SetVisible(false, true);
		oCUIWindow* portrait = frame->AddLayoutWindow(*oIUILayouter::Null);
		portrait->SetIdentifier(c_sUnknownPortrait);
		portrait->_SetVisible(false, true);
		frame->AddLabel(oCTStr<char>(), false)->SetIdentifier(c_sSubtitleText);
	}
	oCUIWindow* label = frame ? frame->FindChildByIdentifierRec(c_sSubtitleText) : nullptr;

	// The portrait: the speaker's tag, with the hero's costume and "1" for
	// the alternate one; the unknown portrait when the HUD has no such window.
	oCTString<char> portraitId;
	if (speaker.IsNotEmpty())
	{
		oCTString<char> tag(speaker);
		oCK7GameScene* const scene = m_pScene;
		bool const brannic = speaker == oCTStrLiteral<char>("BRA"), gorvald = speaker == oCTStrLiteral<char>("GOR");
		if (scene && (brannic || gorvald))
			if (unsigned const costume = unsigned(scene->GetProgression().GetCostume(gorvald)))
				tag += oCTStr<char>(std::to_string(costume).c_str());
		portraitId = c_sPortraitPrefix;
		portraitId += tag;
		if (alternatePortrait)
			portraitId += oCTStrLiteral<char>("1");
	}
	oCUIWindow* portrait = nullptr;
	if (m_pRoot && portraitId.IsNotEmpty())
	{
		portrait = _FindAnywhere(portraitId);
		if (!portrait)
		{
			portrait = _FindAnywhere(c_sUnknownPortrait);
			portraitId = c_sUnknownPortrait;
		}
	}
	if (!taken)
		return;
	// With the subtitles option off the frame still shows, its portrait and
	// text hidden.
	oCK7GameScene* scene = m_pScene;
	bool const subtitles = !scene || !scene->GetSettingsProfile() || scene->GetSettingsProfile()->m_bCinematicSubtitles;
	if (portrait && !samePortrait)
	{
		if (showing && m_oDialog.m_sPortrait.IsNotEmpty() && m_oDialog.m_sPortrait != portraitId)
			if (oCUIWindow* old = _FindAnywhere(m_oDialog.m_sPortrait))
				old->_SetVisible(false, false);
		portrait->_SetVisible(subtitles && showing, false);
	}
	if (showing)
	{
		if (!samePortrait)
			m_oDialog.m_sPortrait = portrait ? portraitId : oCTString<char>();
		if (label)
		{
			label->SetTitle(text);
			label->_SetVisible(subtitles, false);
		}
		if (frame)
			frame->_SetVisible(true, false);
		return;
	}
	if (frame)
		frame->_SetVisible(false, false);
}

void oCK7BasicHud::ShowDialogBubble(oISerializable const* owner, oCTStr<char> const& text, oCTStr<char> const& speaker, bool skippable, oCVec3 const*)
{
	bool const showing = text.IsNotEmpty();
	bool const taken = Take(m_oDialog.m_apOwners[oSK7HudDialogCall::Bubble], owner, showing);
	m_oDialog.m_aCalls.AddCopy(oSK7HudDialogCall{oSK7HudDialogCall::Bubble, owner, text, speaker, skippable, taken && showing});
}

void oCK7BasicHud::ShowDialogAmbience(oISerializable const* owner, oCTStr<char> const& text, oCTStr<char> const& speaker)
{
	bool const showing = text.IsNotEmpty();
	bool const taken = Take(m_oDialog.m_apOwners[oSK7HudDialogCall::Ambience], owner, showing);
	m_oDialog.m_aCalls.AddCopy(oSK7HudDialogCall{oSK7HudDialogCall::Ambience, owner, text, speaker, false, taken && showing});
}
