/*
 * Ties one sentence to a game object by passing the object's serialization, registration phases
 * and pre-start check on to it, so the sentence follows the object's life.
 */
#include "Engine/Objects/oLocalSentenceGoCpt.h"

#include "Basis/oGameReport.h"
#include "Basis/oGameReportVocabulary.h"
#include "Reflection/oIcons.h"
#include "Reflection/oRegisterMember.h"

void oCLocalSentenceGoCpt::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Local sentence");
	meta.SetIcon(oIcons::Text);
	oREGISTER_ATTRIBUTE(meta, oCLocalSentenceGoCpt, m_oSentence, c_uSentenceAttributeId);
}
oREGISTER_CLASS(oCLocalSentenceGoCpt)

bool oCLocalSentenceGoCpt::Serialize(oISerializer& s)
{
	return oCGoComponent::Serialize(s) && m_oSentence.Serialize(s);
}

void oCLocalSentenceGoCpt::OnGameRegister()
{
	oIGameAtom::OnGameRegister();
	m_oSentence.OnGameRegister(oCRscRequest::Default);
}

void oCLocalSentenceGoCpt::OnPostGameRegister()
{
	oIGameAtom::OnPostGameRegister();
	m_oSentence.OnPostGameRegister();
}

void oCLocalSentenceGoCpt::OnGameUnregister()
{
	// The reverse of OnGameRegister: the sentence goes first, while the base registration it was
	// set up under still stands.
	m_oSentence.OnGameUnregister();
	oIGameAtom::OnGameUnregister();
}

void oCLocalSentenceGoCpt::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	if (type != oSGameCheck::PreStart)
		return;
	oCTString<char> message;
	// True means the sentence has nothing to report; message is used only after a false.
	if (m_oSentence.GameCheck(message))
		return;
	oCTString<char> text(oCTStrLiteral<char>("m_oSentence : "));
	text += message;
	if (oCGameReportEntry* entry = report.AddEntry(oSGameReportLevel::Warn, text, 0, this))
		entry->SetCategory(oGameReportCategories::Localization);
}
