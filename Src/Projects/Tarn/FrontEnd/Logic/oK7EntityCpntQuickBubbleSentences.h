#pragma once
// oCK7EntityCpntQuickBubbleSentences: a short spoken line outside
// cinematics. Each activation shows the next sentence of its settings in the
// HUD's dialogue bubble and holds both heroes (inputs, hits, aggro, slip)
// until the validate action closes it; activations cycle the sentences.
//
//     activate    -> bubble(settings, sentence[i]); heroes held; pre-update joined
//     pre-update  -> armed after the first; then a validate stroke, eaten,
//                    deactivates
//     deactivate  -> i = (i + 1) mod n; heroes freed; bubble hidden (when the
//                    settings showed it last); pre-update left
//
// The bubble's owner is the settings object: entities of one settings share
// it, so closing one hides the other's. Without sentences an activation ends
// at once and touches nothing; without a created HUD the heroes are still
// held and freed. Only the heroes registered at activation are held, and
// only those still registered are freed, so a missing hero is skipped.
//
// Stored settings (1.0) after the base: the sentences. Main thread only.

#include "GameEntity/oEntityCpnt.h"
#include "Kernel/Containers/oVector.h"
#include "Localization/oLocalSentence.h"

class oCK7BasicHud;
class oCK7EntityCpntHeroController;

class oCK7EntityCpntQuickBubbleSentencesSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntQuickBubbleSentencesSettings, oIEntityCpntSettings, 298889926)
public:
	oCK7EntityCpntQuickBubbleSentencesSettings() = default;
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	oCTVector<oCLocalSentence> m_aSentences;
	float m_fBubbleHeight = 3.f; // [Units: m] over the entity; not stored
};

class oCK7EntityCpntQuickBubbleSentences : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntQuickBubbleSentences, oIEntityCpnt, 298889925)
public:
	static constexpr int c_iPreUpdatePriority = 1000;

	oCK7EntityCpntQuickBubbleSentences() = default;
	oCK7EntityCpntQuickBubbleSentencesSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntQuickBubbleSentencesSettings>(); }
	void PreUpdate(oSTime const& time) override;
	// Closes the bubble as the validate action would.
	void _EndStroke() { SafeDeactivate(this); }

	uint32_t GetSentenceIndex() const { return m_uSentence; }
	bool IsArmed() const { return m_bArmed; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	// The scene's HUD when it is created, else null.
	oCK7BasicHud* _Hud() const;

	uint32_t m_uSentence = 0;                                       // the next one shown; moves on at each deactivation
	bool m_bArmed = false;                                          // the validate action counts once a pre-update passed
	bool m_bHolding = false;                                        // this activation holds the heroes
	oCK7EntityCpntHeroController* m_apHeld[2] = {nullptr, nullptr}; // not owned
};
