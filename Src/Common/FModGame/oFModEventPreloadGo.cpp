/*
 * Loads and unloads a list of event groups by counting requests. The data is touched when the
 * count leaves or returns to 0; requests in between only move the number. Game start, scripts and
 * restored saves all work on this one count, and game stop clears it. The group list is
 * initialized at registration and terminated at unregistration, so loading belongs between the
 * two.
 */
#include "FModGame/oFModEventPreloadGo.h"

#include "Engine/Objects/oGoCategory.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaCollection.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"

// --- oCFModEventPreloadGoState ----------------------------------------------------------------

void oCFModEventPreloadGoState::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("FMod event preload state"));
	meta.SetVersion(oCVersion(1, 0));
	oREGISTER_ATTRIBUTE(meta, oCFModEventPreloadGoState, m_uLoadRequestsCount, 0x08E328A8);
}
oREGISTER_CLASS(oCFModEventPreloadGoState)

bool oCFModEventPreloadGoState::Serialize(oISerializer& s)
{
	return oIGoState::Serialize(s) && s.Serialize(m_uLoadRequestsCount, "m_uLoadRequestsCount");
}

// --- oCFModEventGroupsPreloadGo ----------------------------------------------------------------

void oCFModEventGroupsPreloadGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("FMod event preload"));
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::FMod);
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Audio());
	oREGISTER_ATTRIBUTE(meta, oCFModEventGroupsPreloadGo, m_oGroups, 0x228C);
	oREGISTER_ATTRIBUTE(meta, oCFModEventGroupsPreloadGo, m_bLoadOnStart, 0x2289)
	->SetLabel(oCTStrLiteral<char>("Load data on start"));
	oREGISTER_METHOD(meta, oCFModEventGroupsPreloadGo, Sc_RequestSyncLoadData, 0x228A)
	->SetLabel(oCTStrLiteral<char>("Load"));
	oREGISTER_METHOD(meta, oCFModEventGroupsPreloadGo, Sc_RequestSyncUnloadData, 0x228B)
	->SetLabel(oCTStrLiteral<char>("Release"));
}
oREGISTER_CLASS(oCFModEventGroupsPreloadGo)

bool oCFModEventGroupsPreloadGo::Serialize(oISerializer& s)
{
	// The request count is left out on purpose of this form: it is run-time state and travels in
	// the saved game state instead.
	return oIImmaterialGo::Serialize(s) && s.Serialize(static_cast<oISerializable&>(m_oGroups), "m_oGroups") &&
		   s.Serialize(m_bLoadOnStart, "m_bLoadOnStart");
}

void oCFModEventGroupsPreloadGo::OnGameRegister()
{
	oIImmaterialGo::OnGameRegister();
	m_oGroups.Initialize();
}

void oCFModEventGroupsPreloadGo::OnGameUnregister()
{
	m_oGroups.Terminate();
	oIImmaterialGo::OnGameUnregister();
}

void oCFModEventGroupsPreloadGo::GameStart()
{
	oIImmaterialGo::GameStart();
	// Counts as an ordinary request, so one scripted release is enough to undo it.
	if (m_bLoadOnStart)
		RequestSyncLoadData();
}

void oCFModEventGroupsPreloadGo::GameStop()
{
	oIImmaterialGo::GameStop();
	if (m_uLoadRequestsCount > 0)
	{
		// One unload is enough for any count, because further requests did not load again.
		m_oGroups.UnloadData();
		m_uLoadRequestsCount = 0;
	}
}

oIMetaType const* oCFModEventGroupsPreloadGo::GetGoStateType() const { return oCTRegisterClass<oCFModEventPreloadGoState>::MetaClass(); }

void oCFModEventGroupsPreloadGo::SaveGoState(oIGoState& state) const
{
	if (oCFModEventPreloadGoState* saved = dynamic_cast<oCFModEventPreloadGoState*>(&state))
		saved->m_uLoadRequestsCount = m_uLoadRequestsCount;
}

void oCFModEventGroupsPreloadGo::LoadGoState(oIGoState const& state)
{
	// A state of another type gives null and leaves the count and the data as they are.
	oCFModEventPreloadGoState const* saved = dynamic_cast<oCFModEventPreloadGoState const*>(&state);
	if (!saved)
		return;
	// Only a crossing of 0 touches the data. Saved 3 over a current 1 just changes the count;
	// saved 0 over a current 2 unloads once.
	if (saved->m_uLoadRequestsCount != 0 && m_uLoadRequestsCount == 0)
		m_oGroups.LoadData();
	else if (saved->m_uLoadRequestsCount == 0 && m_uLoadRequestsCount != 0)
		m_oGroups.UnloadData();
	m_uLoadRequestsCount = saved->m_uLoadRequestsCount;
}

void oCFModEventGroupsPreloadGo::RequestSyncLoadData()
{
	// Tests the old count and then raises it, so only the first request loads.
	if (m_uLoadRequestsCount++ == 0)
		m_oGroups.LoadData();
}

void oCFModEventGroupsPreloadGo::RequestSyncUnloadData()
{
	// A surplus release is ignored; otherwise the unsigned count would wrap and later requests
	// would no longer load.
	if (m_uLoadRequestsCount == 0)
		return;
	if (m_uLoadRequestsCount == 1)
		m_oGroups.UnloadData();
	--m_uLoadRequestsCount;
}
