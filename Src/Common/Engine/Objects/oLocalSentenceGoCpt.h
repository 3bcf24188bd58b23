#pragma once
// The localized-sentence component: attaches one sentence to a game object.
// The sentence loads its text and resolves its row when the object registers
// and releases the text when it unregisters; the pre-start check files a
// wrong sentence under the localization category.

#include "Engine/Objects/oGoComponent.h"
#include "Localization/oLocalSentence.h"

class oCLocalSentenceGoCpt : public oCGoComponent
{
	oREFLECTED_VIRTUAL_CLASS(oCLocalSentenceGoCpt, oCGoComponent, 196622893)
public:
	static constexpr unsigned c_uSentenceAttributeId = 196622894;

	oCLocalSentenceGoCpt() = default;
	~oCLocalSentenceGoCpt() override = default;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	// Pre-start only: a "Warn" entry "m_oSentence : " + the sentence's reason.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;

	oCLocalSentence m_oSentence;
};
