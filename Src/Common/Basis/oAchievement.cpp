#include "Basis/oAchievement.h"

#include "Kernel/Runtime/oGlobalFunction.h"

// --- achievement -------------------------------------------------------------------

oCAchievement::oCAchievement(oCAchievement const& other)
	: oCTNodeListNode<oCAchievement>(), m_pManager(other.m_pManager), m_eState(other.m_eState), m_bCompletedLocally(other.m_bCompletedLocally), m_sName(other.m_sName)
{
}

oCAchievement::~oCAchievement()
{
	Unregister();
}

void oCAchievement::Register()
{
	if (IsInList())
		return;
	if (oIAchievementsManager* manager = oIAchievementsManager::GetGlobal())
		manager->RegisterAchievement(*this);
}

void oCAchievement::Unregister()
{
	if (IsInList() && m_pManager)
		m_pManager->UnregisterAchievement(*this);
}

oCAchievement::EState oCAchievement::IsCompletedInMgr()
{
	if (m_eState == Unknown && m_pManager)
	{
		bool completed = false;
		m_pManager->IsAchievementCompleted(*this, completed);
	}
	return m_eState;
}

bool oCAchievement::TryComplete()
{
	m_bCompletedLocally = true;
	if (m_eState == Completed)
		return true;
	return m_pManager && m_pManager->CompleteAchievement(*this);
}

void oCAchievement::Clear()
{
	m_eState = Unknown;
	m_bCompletedLocally = false;
}

// --- managers --------------------------------------------------------------------------

oIAchievementsManager::oIAchievementsManager(bool makeGlobal)
{
	if (makeGlobal)
		SetGlobal(this);
}

oIAchievementsManager::~oIAchievementsManager()
{
	// Achievements outliving their manager would keep calling it.
	while (oCAchievement* first = m_oAchievements.GetFirst())
	{
		m_oAchievements.Remove(first);
		first->m_pManager = nullptr;
	}
	if (GetGlobal() == this)
		SetGlobal(nullptr);
}

oIAchievementsManager* oIAchievementsManager::GetGlobal()
{
	return *oTGlobal::_GrabPointer();
}

void oIAchievementsManager::SetGlobal(oIAchievementsManager* manager)
{
	*oTGlobal::_GrabPointer() = manager;
}

void oIAchievementsManager::RegisterAchievement(oCAchievement& a)
{
	if (a.IsInList() && a.m_pManager)
		a.m_pManager->UnregisterAchievement(a);
	a.m_pManager = this;
	m_oAchievements.InsertFirst(&a);
}

void oIAchievementsManager::UnregisterAchievement(oCAchievement& a)
{
	if (a.GetList() != &m_oAchievements)
		return;
	m_oAchievements.Remove(&a);
	a.m_pManager = nullptr;
}

bool oIAchievementsManager::IsAchievementCompleted(oCAchievement& a, bool& completed)
{
	if (!_IsAchievementCompleted(a, completed))
		return false;
	a.m_eState = completed ? oCAchievement::Completed : oCAchievement::NotCompleted;
	return true;
}

bool oIAchievementsManager::CompleteAchievement(oCAchievement& a)
{
	if (!_CompleteAchievement(a))
		return false;
	a.m_eState = oCAchievement::Completed;
	return true;
}

bool oIAchievementsManager::CompleteAchievementByName(oCTStr<char> const& name)
{
	oCAchievement* a = FindAchievementByName(name);
	return a && CompleteAchievement(*a);
}

oCAchievement* oIAchievementsManager::FindAchievementByName(oCTStr<char> const& name) const
{
	for (oCAchievement* a = GetFirst(); a; a = a->GetNext())
		if (a->m_sName == name)
			return a;
	return nullptr;
}

oCNullAchievementsManager& oCNullAchievementsManager::GetInstance()
{
	static oCNullAchievementsManager s_oInstance;
	return s_oInstance;
}

void _oInitTermNullAchievementsManager(bool start)
{
	if (start && !oIAchievementsManager::GetGlobal())
		oCNullAchievementsManager::GetInstance().SetAsSingleAchievementManager();
}

namespace
{
	oCGlobalFunction g_oInitTermNullAchievementsManager(&_oInitTermNullAchievementsManager, 2999, "");
} // namespace
