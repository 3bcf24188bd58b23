/*
 * Turns the entering and leaving of a timeline block into messages that activate or deactivate one
 * component. LoadData resolves the component and binds the two relays, Entering and Exiting only
 * post to them, and the relay callbacks do the switching when the messenger delivers. UnloadData
 * undoes this before the base class unloads.
 */
#include "GameEntity/Spawning/oActivateEntityCpntCineBloc.h"

#include "Basis/oGameScene.h"
#include "Cinematic/oCinematic.h"
#include "GameEntity/oEntity.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"

void oCActivateEntityCpntCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Activate entity cpnt");
	meta.SetIcon(oIcons::Cinematic);
}
oREGISTER_CLASS(oCActivateEntityCpntCineBloc)

bool oCActivateEntityCpntCineBloc::Serialize(oISerializer& s)
{
	return oICineBloc::Serialize(s) && s.Serialize(m_bActivateOnly, "m_bActivateOnly") && s.Serialize(m_fDuration, "m_fDuration") &&
		   s.Serialize(m_oCpnt, "m_oCpnt");
}

void oCActivateEntityCpntCineBloc::BuildShortName(oCTString<char>& out) const
{
	oCHashId const& name = m_oCpnt.GetHashId();
	if (name.IsEmpty())
		oICineBloc::BuildShortName(out);
	else
		out += name.GetName();
}

void oCActivateEntityCpntCineBloc::LoadData()
{
	oICineBloc::LoadData();
	if (oCCinematicContext* users = GetCinematicContext())
	{
		if (oIEntityCpntSettings* settings = users->FindFirstUserT<oIEntityCpntSettings>())
		{
			m_pSettingsUser = settings;
			// The owner is set before the registration, and both come before the lookup on the
			// entity below, which uses the same picker.
			m_oCpnt.SetOwner(*settings);
			m_oCpnt.OnGameRegister();
		}
		if (oIEntityCpnt* user = users->FindFirstUserT<oIEntityCpnt>())
			if (user->GetEntity())
				m_pCpnt = m_oCpnt.GetCpnt(*user->GetEntity());
	}
	m_oActivation.m_oCall = oCMessageRelay::oTCall(this, &oCActivateEntityCpntCineBloc::_OnCpntActivate);
	m_oDeactivation.m_oCall = oCMessageRelay::oTCall(this, &oCActivateEntityCpntCineBloc::_OnCpntDeactivate);
}

void oCActivateEntityCpntCineBloc::UnloadData()
{
	m_pCpnt = nullptr;
	// m_pSettingsUser is set only where LoadData registered the picker, so unregistering happens
	// once and only after a registration.
	if (m_pSettingsUser)
	{
		m_oCpnt.OnGameUnregister();
		m_pSettingsUser = nullptr;
	}
	m_oActivation.m_oCall.Clear();
	m_oDeactivation.m_oCall.Clear();
	if (oIGameScene* scene = GetCinematicScene())
	{
		// A message still queued would refer to a relay whose call is cleared and which may go
		// away with this block.
		scene->GrabMessenger().RemoveAllMessagesTo(m_oActivation);
		scene->GrabMessenger().RemoveAllMessagesTo(m_oDeactivation);
	}
	oICineBloc::UnloadData();
}

void oCActivateEntityCpntCineBloc::Entering(oSTime const& time)
{
	oICineBloc::Entering(time);
	_Post(m_oActivation);
}

void oCActivateEntityCpntCineBloc::Exiting(oSTime const& time)
{
	oICineBloc::Exiting(time);
	if (!m_bActivateOnly)
		_Post(m_oDeactivation);
}

void oCActivateEntityCpntCineBloc::_Post(oCMessageRelay& relay) const
{
	if (oIGameScene* scene = GetCinematicScene())
		scene->GrabMessenger().AddMessage().Set(relay, oCNativeUnion::Void);
}

// m_pCpnt is read at delivery, not when the message was posted.
void oCActivateEntityCpntCineBloc::_OnCpntActivate(oCNativeUnion const&) { oIEntityCpnt::SafeActivateCpnt(m_pCpnt); }

void oCActivateEntityCpntCineBloc::_OnCpntDeactivate(oCNativeUnion const&) { oIEntityCpnt::SafeDeactivateCpnt(m_pCpnt); }
