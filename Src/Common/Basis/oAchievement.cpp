/*
 * Links achievements to the manager that answers for them and caches the answer in the
 * achievement's state. A query or completion goes from the achievement through the manager's
 * public method to the back end's virtual one, and the public method writes the state only when
 * the back end answers or accepts. Once known, the state answers queries without another call, so
 * it has to return to Unknown to be asked afresh. Without a manager pointer an unknown state stays
 * unknown, and completion succeeds only if the state is already Completed.
 */
#include "Basis/oAchievement.h"

#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Math/Geometry/oInterval.h"
#include "Serialization/oSerializer.h"

// --- achievement -------------------------------------------------------------------

oCAchievement::oCAchievement(oCAchievement const& other)
	: oCTNodeListNode<oCAchievement>(), m_pManager(other.m_pManager), m_eState(other.m_eState), m_bCompletedLocally(other.m_bCompletedLocally), m_sName(other.m_sName)
{
}

oCAchievement::~oCAchievement()
{
	// The list must not keep a node that is being destroyed. A copy that was never registered is
	// in no list, so nothing happens for it.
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

oCAchievement::EState oCAchievement::IsCompletedInMgr() const
{
	bool completed = false;
	IsCompletedInMgr(completed);
	return m_eState;
}

bool oCAchievement::IsCompletedInMgr(bool& completed) const
{
	if (m_eState == Unknown && m_pManager)
		// The manager caches its answer in the state.
		m_pManager->IsAchievementCompleted(const_cast<oCAchievement&>(*this), completed);
	// Still unknown means no manager or no answer, so callers may use completed only when this
	// returns true.
	if (m_eState == Unknown)
		return false;
	completed = m_eState == Completed;
	return true;
}

bool oCAchievement::Complete()
{
	// Marked before the manager is asked, so the mark stays when the completion is refused.
	m_bCompletedLocally = true;
	if (m_eState == Completed)
		return true;
	return m_pManager && m_pManager->CompleteAchievement(*this);
}

bool oCAchievement::TryComplete()
{
	// Resolves an unknown state first, so an achievement the back end already holds as completed
	// needs no completion request.
	EState const state = IsCompletedInMgr();
	m_bCompletedLocally = true;
	if (state == Completed)
		return true;
	return m_pManager && m_pManager->CompleteAchievement(*this);
}

bool oCAchievement::Serialize(oISerializer& s, char const*)
{
	// Saving writes this number; loading replaces it with the stored one, which decides below
	// whether the mark is read.
	unsigned version = c_uVersion;
	if (!s.Serialize(version, "Version"))
		return false;
	if (!s.IsSaving() && version > c_uVersion)
	{
		oReportError("Achievements", "the achievement '%s' is stored under version %u, above %u: it is not read", m_sName.GetPtr(), version,
			c_uVersion);
		return false;
	}
	unsigned state = unsigned(m_eState);
	if (!s.Serialize(state, "CompletedInMgr"))
		return false;
	if (!s.IsSaving())
	{
		oCTriBool stored;
		if (!stored.SetFromStored(state))
		{
			oReportError("Achievements", "the achievement '%s' holds the state %u, none of false, true or unknown", m_sName.GetPtr(), state);
			return false;
		}
		m_eState = EState(state);
	}
	// The state is already replaced here, so a failed read of the mark returns false with the new
	// state kept.
	return version < 2 || s.Serialize(m_bCompletedLocally, "CompletedLocally");
}

void oCAchievement::Clear()
{
	// The name, the manager and the registration stay; the next query asks the manager again.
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
		// Removing the node is what moves the loop on, since GetFirst then gives the next one.
		m_oAchievements.Remove(first);
		first->m_pManager = nullptr;
	}
	// Another manager may have become global in the meantime; that one stays.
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
	// Leaving the old list comes first, because UnregisterAchievement nulls the manager pointer
	// that is set next.
	if (a.IsInList() && a.m_pManager)
		a.m_pManager->UnregisterAchievement(a);
	a.m_pManager = this;
	m_oAchievements.InsertFirst(&a);
}

void oIAchievementsManager::UnregisterAchievement(oCAchievement& a)
{
	// Tests the list and not m_pManager, since a copied achievement carries the pointer without
	// being linked.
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
	// Only registered achievements are searched, so an unregistered name gives false without
	// reaching the back end.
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

// --- local manager -----------------------------------------------------------------------

bool oCLocalAchievementsManager::_IsAchievementCompleted(oCAchievement const& achievement, bool& completed)
{
	completed = false;
	for (oCTString<char> const& name : m_asCompleted)
		if (name == achievement.GetName())
			completed = true;
	// A missing name is still an answer: the state becomes NotCompleted, not Unknown.
	return true;
}

bool oCLocalAchievementsManager::_CompleteAchievement(oCAchievement const& achievement)
{
	// A name already held counts as accepted, so completing it twice leaves one entry.
	for (oCTString<char> const& name : m_asCompleted)
		if (name == achievement.GetName())
			return true;
	m_asCompleted.AddCopy(achievement.GetName());
	return true;
}

bool oCLocalAchievementsManager::Serialize(oISerializer& s, char const*)
{
	unsigned version = 0;
	if (!s.Serialize(version, "Version"))
		return false;
	if (!s.IsSaving() && version > 0)
	{
		oReportError("Achievements", "the completed achievements are stored under version %u, above 0: they are not read", version);
		return false;
	}
	if (oSTSerialize<oCTVector<oCTString<char>>>::Serialize(s, m_asCompleted, "Completed"))
		return true;
	m_asCompleted.Clear();
	return false;
}

void _oInitTermNullAchievementsManager(bool start)
{
	// A manager made global before this hook runs is kept.
	if (start && !oIAchievementsManager::GetGlobal())
		oCNullAchievementsManager::GetInstance().SetAsSingleAchievementManager();
}

namespace
{
	oCGlobalFunction g_oInitTermNullAchievementsManager(&_oInitTermNullAchievementsManager, oStartup::c_uLanguages, "");
} // namespace
