/*
 * Shows one sentence in the HUD's bubble per activation and keeps both heroes still until it
 * closes. InternActivate takes the hold, PreUpdate waits for the validate stroke, and
 * InternDeactivate moves the sentence index on and gives the hold back. The two ends must mirror
 * each other, since permissions are counted down in one and up in the other; m_apHeld carries the
 * held controllers between them.
 */
#include "Tarn/FrontEnd/Logic/oK7EntityCpntQuickBubbleSentences.h"

#include "GameEntity/oEntity.h"
#include "Input/oInputKeyAction.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/Cinematics/oK7CinematicCharacter.h"
#include "Tarn/FrontEnd/oK7BasicHud.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"

void oCK7EntityCpntQuickBubbleSentencesSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("K7 Quick Bubble Sentences"));
	meta.SetIcon(oIcons::Text);
}
oREGISTER_CLASS(oCK7EntityCpntQuickBubbleSentencesSettings)

oIMetaClass const* oCK7EntityCpntQuickBubbleSentencesSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntQuickBubbleSentences>::MetaClass();
}

bool oCK7EntityCpntQuickBubbleSentencesSettings::Serialize(oISerializer& s)
{
	return oIEntityCpntSettings::Serialize(s) && oSTSerialize<oCTVector<oCLocalSentence>>::Serialize(s, m_aSentences, nullptr);
}

void oCK7EntityCpntQuickBubbleSentencesSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	for (oCLocalSentence& sentence : m_aSentences)
		sentence.OnGameRegister(oCRscRequest::Default);
}

void oCK7EntityCpntQuickBubbleSentencesSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// Sentences are released before the base unregisters, the reverse of OnGameRegister.
	for (oCLocalSentence& sentence : m_aSentences)
		sentence.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCK7EntityCpntQuickBubbleSentences::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntQuickBubbleSentences)

oCK7BasicHud* oCK7EntityCpntQuickBubbleSentences::_Hud() const
{
	oCK7GameScene* scene = oK7GetScene(*this);
	return scene && scene->GrabHud().IsCreated() ? &scene->GrabHud() : nullptr;
}

void oCK7EntityCpntQuickBubbleSentences::InternActivate()
{
	oCK7EntityCpntQuickBubbleSentencesSettings const& settings = Settings();
	uint32_t const count = settings.m_aSentences.GetLength();
	// Leaves before m_bHolding is set, so a deactivation from here neither moves the index nor
	// touches the heroes or the bubble.
	if (count == 0)
	{
		AutoDeactivate();
		return;
	}
	// A sentence list shortened since the last close starts over.
	if (m_uSentence >= count)
		m_uSentence = 0;
	if (oCK7BasicHud* hud = _Hud())
	{
		oCVec3 const position = GrabEntity().GetPosition() + oCVec3(0.f, settings.m_fBubbleHeight, 0.f);
		hud->ShowDialogBubble(&settings, settings.m_aSentences[m_uSentence].GetSentence(), oCTStr<char>(), true, &position);
	}
	m_bHolding = true;
	if (oCK7GameScene* scene = oK7GetScene(*this))
	{
		oSK7HeroSlot* const slots[2] = {&scene->GrabBrannic(), &scene->GrabGorvald()};
		for (unsigned i = 0; i < 2; ++i)
		{
			oCK7EntityCpntHeroController* hero = slots[i]->m_pController;
			// Stored even when null, so a controller from an earlier activation cannot linger in
			// this entry.
			m_apHeld[i] = hero;
			if (hero == nullptr)
				continue;
			hero->DeactivateInputs();
			// Permissions are counters: each decrement here needs its increment in
			// InternDeactivate, or the hero would stay blocked after the bubble closes.
			--hero->m_iHitPermission;
			hero->DeactivateAggroTarget();
			--hero->m_iSlipPermission;
			static_cast<oIK7CinematicCharacter&>(*hero).m_bCinematicState = true;
		}
	}
	// Cleared at each activation: the first pre-update only arms and the second is the earliest
	// that can close, so a stroke already under way at activation does not dismiss the bubble.
	m_bArmed = false;
	ConnectToPreUpdate(c_iPreUpdatePriority);
}

void oCK7EntityCpntQuickBubbleSentences::PreUpdate(oSTime const&)
{
	if (m_bArmed)
	{
		oCK7GameScene* scene = oK7GetScene(*this);
		oCK7Game* game = scene ? scene->GetK7Game() : nullptr;
		if (game)
		{
			oCInputKeyAction& validate = game->GrabMenuKey(oCK7Game::ValidateKey);
			if (validate._GetAndEat(validate.GetJustStroke()))
			{
				SafeDeactivate(this);
				return;
			}
		}
	}
	m_bArmed = true;
}

void oCK7EntityCpntQuickBubbleSentences::InternDeactivate()
{
	oCK7EntityCpntQuickBubbleSentencesSettings const& settings = Settings();
	uint32_t const count = settings.m_aSentences.GetLength();
	if (m_bHolding && count > 0)
	{
		// With three sentences the index runs 0, 1, 2, then 0 again; a single sentence stays at 0.
		m_uSentence = m_uSentence + 1 < count ? m_uSentence + 1 : 0;
		oCK7GameScene* scene = oK7GetScene(*this);
		// Without a scene both slots are null: the loop still empties m_apHeld but frees nobody.
		oSK7HeroSlot* const slots[2] = {scene ? &scene->GrabBrannic() : nullptr, scene ? &scene->GrabGorvald() : nullptr};
		for (unsigned i = 0; i < 2; ++i)
		{
			// Freed only while still the hero that was held: a hero gone
			// since (its controller destroyed) or come since is left alone.
			oCK7EntityCpntHeroController* hero = m_apHeld[i];
			m_apHeld[i] = nullptr;
			// The held pointer is only compared until it matches the slot's current controller,
			// because the object behind it may be gone.
			if (hero == nullptr || slots[i] == nullptr || slots[i]->m_pController != hero)
				continue;
			hero->ActivateInputs();
			++hero->m_iHitPermission;
			hero->ActivateAggroTarget();
			++hero->m_iSlipPermission;
			static_cast<oIK7CinematicCharacter&>(*hero).ForceStopCurrentCinematicStateAndQuitToStandardState();
		}
		if (oCK7BasicHud* hud = _Hud())
			hud->ShowDialogBubble(&settings, oCTStr<char>(), oCTStr<char>(), false, nullptr);
	}
	m_bHolding = false;
	// An activation that ended early for lack of sentences never joined the pre-update, hence the
	// test.
	if (IsConnectedToPreUpdate())
		DisconnectToPreUpdate(c_iPreUpdatePriority);
}
