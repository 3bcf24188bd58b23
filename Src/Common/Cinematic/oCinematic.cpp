#include "Cinematic/oCinematic.h"

#include "Cinematic/oCineBloc.h"

// --- context ------------------------------------------------------------------------------------

void oCCinematicContext::_Add(void* user, oIMetaClass const& cls)
{
	for (oSUser const& u : m_aUsers)
		if (u.m_pUser == user)
			return;
	m_aUsers.AddCopy(oSUser{user, &cls});
}

void oCCinematicContext::_Remove(void* user)
{
	for (unsigned i = 0; i < m_aUsers.GetLength(); ++i)
		if (m_aUsers[i].m_pUser == user)
		{
			m_aUsers.Remove(i);
			return;
		}
}

void* oCCinematicContext::_FindFirst(oIMetaClass const& cls) const
{
	for (oSUser const& u : m_aUsers)
		if (u.m_pClass == &cls || u.m_pClass->IsKindOf(cls))
			return u.m_pUser;
	return nullptr;
}

// --- cinematic ----------------------------------------------------------------------------------

oCCinematic::~oCCinematic()
{
	UnloadData();
	for (oICineBloc* bloc : m_apBlocs)
		bloc->_SetCinematic(nullptr);
}

void oCCinematic::AddBloc(oICineBloc& bloc)
{
	bloc._SetCinematic(this);
	m_apBlocs.AddCopy(&bloc);
	m_abDone.AddCopy(false);
}

void oCCinematic::RemoveBloc(oICineBloc& bloc)
{
	for (unsigned i = 0; i < m_apBlocs.GetLength(); ++i)
		if (m_apBlocs[i] == &bloc)
		{
			m_apBlocs.Remove(i);
			m_abDone.Remove(i);
			bloc._SetCinematic(nullptr);
			return;
		}
}

void oCCinematic::LoadData()
{
	for (unsigned i = 0; i < m_apBlocs.GetLength(); ++i)
	{
		m_abDone[i] = false;
		if (m_apBlocs[i]->IsEnabled() && !m_apBlocs[i]->IsDataLoaded())
			m_apBlocs[i]->_LoadData();
	}
}

void oCCinematic::UnloadData()
{
	oSTime const now;
	for (oICineBloc* bloc : m_apBlocs)
	{
		if (bloc->IsEntered())
			bloc->_Exiting(now);
		if (bloc->IsDataLoaded())
			bloc->_UnloadData();
	}
}

void oCCinematic::Play(oSTime const& time)
{
	for (unsigned i = 0; i < m_apBlocs.GetLength(); ++i)
	{
		oICineBloc& bloc = *m_apBlocs[i];
		if (!bloc.IsDataLoaded() || m_abDone[i])
			continue;
		float const start = bloc.GetStartTime();
		if (!bloc.IsEntered() && time.m_fCurrent >= start)
			bloc._Entering(time);
		if (bloc.IsEntered())
		{
			if (time.m_fCurrent >= start + bloc.GetDuration())
			{
				bloc._Exiting(time);
				m_abDone[i] = true;
			}
			else
				bloc._Update(time);
		}
	}
}
