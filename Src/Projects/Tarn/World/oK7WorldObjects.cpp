#include "Tarn/World/oK7WorldObjects.h"

#include "GameEntity/oEntity.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "Tarn/FrontEnd/oK7GameCalls.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"

// --- activable ----------------------------------------------------------------------------

void oCK7EntityCpntActivableSettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Tarn Activable")); }
oREGISTER_CLASS(oCK7EntityCpntActivableSettings)

oCK7EntityCpntActivableSettings::oCK7EntityCpntActivableSettings()
{
	m_oOnCpnt.SetOwner(*this);
	m_oOnCpnt.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntStateSettings>::MetaClass(), true);
	m_oOffCpnt.SetOwner(*this);
	m_oOffCpnt.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntStateSettings>::MetaClass(), false);
}

oIMetaClass const* oCK7EntityCpntActivableSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7EntityCpntActivable>::MetaClass(); }

void oCK7EntityCpntActivableSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oOnCpnt.OnGameRegister();
	m_oOffCpnt.OnGameRegister();
}

void oCK7EntityCpntActivableSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oOffCpnt.OnGameUnregister();
	m_oOnCpnt.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCK7EntityCpntActivable::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntActivable)

void oCK7EntityCpntActivable::Link()
{
	oIEntityCpnt::Link();
	m_pOnCpnt = Settings().m_oOnCpnt.GetCpnt(GrabEntity());
	m_pOffCpnt = Settings().m_oOffCpnt.GetCpnt(GrabEntity());
}

void oCK7EntityCpntActivable::Unlink()
{
	m_pOnCpnt = m_pOffCpnt = nullptr;
	oIEntityCpnt::Unlink();
}

void oCK7EntityCpntActivable::InternActivate()
{
	m_bOnWasActive = false;
	ConnectToPreUpdate(1000);
}

void oCK7EntityCpntActivable::InternDeactivate()
{
	DisconnectToPreUpdate(1000);
	m_bOnWasActive = false;
}

void oCK7EntityCpntActivable::PreUpdate(oSTime const&) { m_bOnWasActive = IsSwitchedOn(); }

bool oCK7EntityCpntActivable::_IsUsedUp() const
{
	oCK7EntityCpntActivableSettings const& s = Settings();
	return !s.m_bToggle && !s.m_bRetrigger && IsSwitchedOn();
}

bool oCK7EntityCpntActivable::CanInteract(oCK7EntityCpntHeroController const* hero) const
{
	if (_IsUsedUp())
		return false;
	oCK7EntityCpntActivableSettings const& s = Settings();
	if (hero && (hero->IsGorvald() ? s.m_bForbidGorvald : s.m_bForbidBrannic))
		return false;
	return !_IsBusy();
}

void oCK7EntityCpntActivable::Interact(oCEntity*)
{
	m_oCalls.Add("Interact");
	if (_IsUsedUp() || _IsBusy())
		return;
	oCK7EntityCpntActivableSettings const& s = Settings();
	if (s.m_bHoldToUse || !IsSwitchedOn())
	{
		SafeDeactivateCpnt(m_pOffCpnt);
		SafeActivateCpnt(m_pOnCpnt);
	}
	else if (s.m_bToggle)
	{
		SafeDeactivateCpnt(m_pOnCpnt);
		SafeActivateCpnt(m_pOffCpnt);
	}
	else if (s.m_bRetrigger)
	{
		SafeDeactivateCpnt(m_pOnCpnt);
		SafeActivateCpnt(m_pOnCpnt);
	}
}

void oCK7EntityCpntActivable::EndInteract()
{
	m_oCalls.Add("EndInteract");
	if (!Settings().m_bHoldToUse)
		return;
	SafeDeactivateCpnt(m_pOnCpnt);
	SafeActivateCpnt(m_pOffCpnt);
}
