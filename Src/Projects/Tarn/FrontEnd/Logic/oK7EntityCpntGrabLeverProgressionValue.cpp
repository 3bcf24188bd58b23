/*
 * Republishes the progression of a lever that another spawner creates, so listeners can connect
 * here whether or not the lever exists yet. Activation attaches to the lever's controller if it is
 * there and otherwise looks for it in each PreUpdate until it appears. When the lever is
 * destroyed, the search starts again, so a later lever is picked up the same way. Deactivation
 * undoes whichever of the two states is current.
 */
#include "Tarn/FrontEnd/Logic/oK7EntityCpntGrabLeverProgressionValue.h"

#include "GameEntity/oEntity.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/World/Logic/oK7EntityCpntNotchedLeverController.h"

void oCK7EntityCpntGrabLeverProgressionValueSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Tarn Grab Lever Progression Value"));
	meta.SetIcon(oIcons::K7Game);
}
oREGISTER_CLASS(oCK7EntityCpntGrabLeverProgressionValueSettings)

oCK7EntityCpntGrabLeverProgressionValueSettings::oCK7EntityCpntGrabLeverProgressionValueSettings()
	: m_oLeverSpawner(*this, static_cast<oCEntitySpawnerGo*>(nullptr), oSGoPtrContext::Default)
{
}

oIMetaClass const* oCK7EntityCpntGrabLeverProgressionValueSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntGrabLeverProgressionValue>::MetaClass();
}

bool oCK7EntityCpntGrabLeverProgressionValueSettings::Serialize(oISerializer& s)
{
	return oIEntityCpntSettings::Serialize(s) && m_oLeverSpawner.Serialize(s, nullptr);
}

void oCK7EntityCpntGrabLeverProgressionValueSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oLeverSpawner._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCK7EntityCpntGrabLeverProgressionValueSettings::OnPostGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnPostGameRegister(owner);
	m_oLeverSpawner.SceneChanged();
}

void oCK7EntityCpntGrabLeverProgressionValueSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// Released before the base class unregisters, the reverse of the order in OnGameRegister.
	m_oLeverSpawner.Unresolve();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

// Looked up afresh on each call, from the spawner to its entity to the controller. Null means that
// one of these steps found nothing, which callers take as "not yet".
oIEntityCpnt* oCK7EntityCpntGrabLeverProgressionValueSettings::GetLeverController() const
{
	oCEntitySpawnerGo const* spawner = m_oLeverSpawner.Get();
	oCEntity* entity = spawner ? spawner->GetEntity() : nullptr;
	return entity ? entity->FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntNotchedLeverController>::MetaClass(), oCHashId(), false)
				  : nullptr;
}

void oCK7EntityCpntGrabLeverProgressionValue::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntGrabLeverProgressionValue)

oTEntityValueSignal* oCK7EntityCpntGrabLeverProgressionValue::GrabValueSignal(int id)
{
	// The same id is used to ask the lever for its signal, so this component can stand in for the
	// lever; other ids go to the base class.
	return id == c_iProgressionSignalId ? &m_oProgressionSignal : oIEntityCpnt::GrabValueSignal(id);
}

void oCK7EntityCpntGrabLeverProgressionValue::_Attach(oIEntityCpnt& lever)
{
	// Remembered even if the controller offers no progression signal; the destruction callback is
	// still needed then to restart the search.
	m_pLeverController = &lever;
	lever.GrabEntity().m_oDestroyedSignal.Add(this, &oCK7EntityCpntGrabLeverProgressionValue::_OnLeverDestroy);
	if (oTEntityValueSignal* signal = lever.GrabValueSignal(c_iProgressionSignalId))
		signal->Add(this, &oCK7EntityCpntGrabLeverProgressionValue::_OnLeverProgressionChange);
}

void oCK7EntityCpntGrabLeverProgressionValue::InternActivate()
{
	// Without a resolved spawner there is nothing to wait for, so the component switches itself
	// off instead of polling.
	if (!Settings().m_oLeverSpawner.IsResolved())
	{
		AutoDeactivate();
		return;
	}
	if (oIEntityCpnt* lever = Settings().GetLeverController())
		_Attach(*lever);
	else
		ConnectToPreUpdate(c_iPreUpdatePriority);
}

void oCK7EntityCpntGrabLeverProgressionValue::PreUpdate(oSTime const&)
{
	oIEntityCpnt* lever = Settings().GetLeverController();
	if (lever == nullptr)
		return;
	_Attach(*lever);
	// Polling ends once attached; going on would add the callbacks again every frame.
	DisconnectToPreUpdate(c_iPreUpdatePriority);
}

void oCK7EntityCpntGrabLeverProgressionValue::_OnLeverProgressionChange(oCEntityValueUnion const& value) { m_oProgressionSignal.Call(value); }

void oCK7EntityCpntGrabLeverProgressionValue::_OnLeverDestroy(oCEntity& entity)
{
	// The controller's value signal goes with it: only this call is removed.
	entity.m_oDestroyedSignal.Remove(this, &oCK7EntityCpntGrabLeverProgressionValue::_OnLeverDestroy);
	// Cleared so that a later deactivation does not reach into the destroyed lever.
	m_pLeverController = nullptr;
	if (!IsConnectedToPreUpdate())
		ConnectToPreUpdate(c_iPreUpdatePriority);
}

void oCK7EntityCpntGrabLeverProgressionValue::InternDeactivate()
{
	// Set only while attached, so both callbacks added by _Attach are removed here, and nothing is
	// removed if no lever was found.
	if (oIEntityCpnt* lever = m_pLeverController)
	{
		lever->GrabEntity().m_oDestroyedSignal.Remove(this, &oCK7EntityCpntGrabLeverProgressionValue::_OnLeverDestroy);
		if (oTEntityValueSignal* signal = lever->GrabValueSignal(c_iProgressionSignalId))
			signal->Remove(this, &oCK7EntityCpntGrabLeverProgressionValue::_OnLeverProgressionChange);
	}
	// Still connected when deactivation comes during the search for a lever.
	if (IsConnectedToPreUpdate())
		DisconnectToPreUpdate(c_iPreUpdatePriority);
	m_pLeverController = nullptr;
}
