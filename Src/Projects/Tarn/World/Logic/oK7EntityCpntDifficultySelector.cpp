/*
 * Resolves three sibling components at link and switches on the one matching the scene's
 * difficulty at activation. m_eSelectedDifficulty records the choice, so that _Deselect can later
 * find the component that was switched on. A difficulty change runs _Deselect and then _Select.
 * Auto-deactivate decides whether deactivation undoes the choice or merely forgets it.
 */
#include "Tarn/World/Logic/oK7EntityCpntDifficultySelector.h"

#include "GameEntity/oEntity.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Scene/oK7GameScene.h"

void oCK7EntityCpntDifficultySelectorSettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Difficulty Selector")); }
oREGISTER_CLASS(oCK7EntityCpntDifficultySelectorSettings)

oCK7EntityCpntDifficultySelectorSettings::oCK7EntityCpntDifficultySelectorSettings()
{
	for (oCEntityCpntPicker* picker : {&m_oEasyCpnt, &m_oMediumCpnt, &m_oHardCpnt})
		picker->SetOwner(*this);
	// GetDefaultActivateOnStart and GetDefaultAutoDeactivate in the header answer the same two
	// values; change them together.
	SetActivateOnStart(true);
	SetAutoDeactivate(true);
}

oIMetaClass const* oCK7EntityCpntDifficultySelectorSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntDifficultySelector>::MetaClass();
}

bool oCK7EntityCpntDifficultySelectorSettings::Serialize(oISerializer& s)
{
	// The order Easy, Medium, Hard is the stored layout, and the chain stops at the first read or
	// write that fails.
	return oIEntityCpntSettings::Serialize(s) && s.Serialize(m_oEasyCpnt, nullptr) && s.Serialize(m_oMediumCpnt, nullptr) &&
		   s.Serialize(m_oHardCpnt, nullptr);
}

void oCK7EntityCpntDifficultySelectorSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	for (oCEntityCpntPicker* picker : {&m_oEasyCpnt, &m_oMediumCpnt, &m_oHardCpnt})
		picker->OnGameRegister();
}

void oCK7EntityCpntDifficultySelectorSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// Pickers are unregistered before the base, the reverse of OnGameRegister.
	for (oCEntityCpntPicker* picker : {&m_oEasyCpnt, &m_oMediumCpnt, &m_oHardCpnt})
		picker->OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCK7EntityCpntDifficultySelector::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntDifficultySelector)

void oCK7EntityCpntDifficultySelector::Link()
{
	oIEntityCpnt::Link();
	oCK7EntityCpntDifficultySelectorSettings const& s = Settings();
	m_pEasyCpnt = s.m_oEasyCpnt.GetCpnt(GrabEntity());
	m_pMediumCpnt = s.m_oMediumCpnt.GetCpnt(GrabEntity());
	m_pHardCpnt = s.m_oHardCpnt.GetCpnt(GrabEntity());
}

void oCK7EntityCpntDifficultySelector::Unlink()
{
	m_pEasyCpnt = m_pMediumCpnt = m_pHardCpnt = nullptr;
	oIEntityCpnt::Unlink();
}

oIEntityCpnt* oCK7EntityCpntDifficultySelector::_CpntOf(uint32_t difficulty) const
{
	switch (difficulty)
	{
	case oSK7GameDifficulty::Medium: return m_pMediumCpnt;
	case oSK7GameDifficulty::Hard: return m_pHardCpnt;
	default: return m_pEasyCpnt;
	}
}

void oCK7EntityCpntDifficultySelector::_Select()
{
	oCK7GameScene const* scene = oK7GetScene(*this);
	// The raw number is kept, even one out of range: a difficulty of 7 maps to the Easy component
	// here and again in _Deselect, so both act on the same one. Without a scene, Easy is chosen.
	m_eSelectedDifficulty = scene ? uint32_t(scene->GetGameDifficulty()) : uint32_t(oSK7GameDifficulty::Easy);
	SafeActivateCpnt(_CpntOf(m_eSelectedDifficulty));
}

void oCK7EntityCpntDifficultySelector::_Deselect()
{
	// Goes by the remembered difficulty, not the scene's. On a change from Easy to Hard the scene
	// may already answer Hard, while the Easy component is the one to switch off.
	SafeDeactivateCpnt(_CpntOf(m_eSelectedDifficulty));
	m_eSelectedDifficulty = c_uNone;
}

void oCK7EntityCpntDifficultySelector::InternActivate()
{
	_Select();
	// Subscribes once at most, and keeps the scene so that deactivation removes the handler from
	// the same signal.
	if (oCK7GameScene* scene = oK7GetScene(*this); scene && !m_pSubscribed)
	{
		scene->m_oDifficultySignal.Add(this, &oCK7EntityCpntDifficultySelector::OnDifficultyChange);
		m_pSubscribed = scene;
	}
}

void oCK7EntityCpntDifficultySelector::InternDeactivate()
{
	if (m_pSubscribed)
		m_pSubscribed->m_oDifficultySignal.Remove(this, &oCK7EntityCpntDifficultySelector::OnDifficultyChange);
	m_pSubscribed = nullptr;
	// With auto-deactivate, this deactivation is part of the one-shot, so the chosen component
	// must stay on and only the record is cleared. Otherwise, or without settings, the component
	// goes off with the selector.
	if (GetSettings() && GetSettings()->IsAutoDeactivate())
		m_eSelectedDifficulty = c_uNone;
	else
		_Deselect();
}

void oCK7EntityCpntDifficultySelector::OnDifficultyChange(oSK7GameDifficulty::EType)
{
	// The old component goes off before the new one comes on. If two pickers name the same
	// component, it is therefore switched off and on again.
	_Deselect();
	_Select();
}
