#pragma once
// Achievements and the manager that completes them.
//
// An oCAchievement names one achievement of the store. It registers with the
// global manager, which asks its back end whether the achievement is done and
// asks it to complete one; the answers become the achievement's completion
// state, which stays until the achievement is cleared:
//
//     oCAchievement first(oCTStrLiteral<char>("FIRST_BLOOD"));
//     first.Register();                  // with the global manager
//     if (first.TryComplete()) ...       // the back end accepted it
//     first.Unregister();                // before the manager goes away
//
// The state (the manager's cached answer) and the completed-here mark are
// stored with the player's progression: version 2, the state, the mark
// (version 1 holds no mark: loading it leaves the mark as it was).
// oCLocalAchievementsManager keeps the completed names itself.
//
// The store's back end is a manager built as the global one. Without it the
// start-up hook at 2999 installs the null manager, which accepts every
// completion and reports every achievement as not completed. Main thread only.

#include "Kernel/Containers/oList.h"
#include "Kernel/Containers/oVector.h"
#include "Kernel/Runtime/oSingleton.h"
#include "Kernel/Strings/oString.h"

class oIAchievementsManager;
class oISerializer;

class oCAchievement : public oCTNodeListNode<oCAchievement>
{
public:
	enum EState : unsigned char
	{
		NotCompleted = 0,
		Completed = 1,
		Unknown = 2,
	};

	oCAchievement() = default;
	explicit oCAchievement(oCTStr<char> const& name) : m_sName(name) {}
	// The manager, the state, the flag and the name; never the list links.
	oCAchievement(oCAchievement const& other);
	oCAchievement& operator=(oCAchievement const&) = delete;
	// Leaves its manager's list.
	~oCAchievement();

	// With the global manager; nothing without one or when registered already.
	void Register();
	void Unregister();

	// The state, asking the manager first while it is unknown.
	EState IsCompletedInMgr() const;
	// Whether the state is known (asking the manager while it is not), and
	// then whether it is completed.
	bool IsCompletedInMgr(bool& completed) const;
	// The completed-here mark, or else the manager's answer.
	bool IsCompletedLocally() const { return m_bCompletedLocally || IsCompletedInMgr() == Completed; }
	// Marks it completed here; true at once when the state is completed,
	// else whether the manager accepts the completion.
	bool Complete();
	// The same after asking the manager's state first: a completion the
	// manager refused is asked for again at the next call.
	bool TryComplete();
	// State unknown, completed-here flag false.
	void Clear();

	oCTString<char> const& GetName() const { return m_sName; }
	void SetName(oCTStr<char> const& name) { m_sName = name; }
	EState GetState() const { return m_eState; }
	void SetState(EState state) { m_eState = state; }
	bool HasLocalMark() const { return m_bCompletedLocally; }

	static constexpr unsigned c_uVersion = 2;
	// False for a version above 2 or a state that is none of the three.
	bool Serialize(oISerializer& s, char const* name);
	oIAchievementsManager* GetManager() const { return m_pManager; }

private:
	friend class oIAchievementsManager;
	oIAchievementsManager* m_pManager = nullptr;
	// The manager's answer, cached by const queries.
	mutable EState m_eState = Unknown;
	bool m_bCompletedLocally = false;
	oCTString<char> m_sName;
};

class oIAchievementsManager
{
public:
	typedef oCTSingleton<oIAchievementsManager, 0u> oTGlobal;

	// makeGlobal: the global instance becomes this manager.
	explicit oIAchievementsManager(bool makeGlobal);
	oIAchievementsManager(oIAchievementsManager const&) = delete;
	oIAchievementsManager& operator=(oIAchievementsManager const&) = delete;
	// Unlinks the achievements still registered (they keep no pointer to
	// it), and stops being the global instance.
	virtual ~oIAchievementsManager();

	static oIAchievementsManager* GetGlobal();
	static void SetGlobal(oIAchievementsManager* manager);

	virtual bool CanResetProfile() const { return false; }
	virtual void ResetProfile() {}
	// In front of the list; a registered achievement leaves its list first.
	virtual void RegisterAchievement(oCAchievement& achievement);
	// Nothing for an achievement of another list.
	virtual void UnregisterAchievement(oCAchievement& achievement);

	// The back end's answer (false: none, the state stays unknown); an answer
	// sets the state.
	bool IsAchievementCompleted(oCAchievement& achievement, bool& completed);
	// True when the back end accepts; the state becomes completed.
	bool CompleteAchievement(oCAchievement& achievement);
	// The first of that name, front to back; false when none or refused.
	bool CompleteAchievementByName(oCTStr<char> const& name);
	oCAchievement* FindAchievementByName(oCTStr<char> const& name) const;
	virtual void UserContextChanged() {}

	unsigned GetCount() const { return m_oAchievements.GetLength(); }
	oCAchievement* GetFirst() const { return m_oAchievements.GetFirst(); }
	oCAchievement* GetLast() const { return m_oAchievements.GetLast(); }
	// The one after a in the list, or null.
	static oCAchievement* GetNext(oCAchievement const& a) { return a.GetNext(); }

protected:
	virtual bool _IsAchievementCompleted(oCAchievement const& achievement, bool& completed) = 0;
	virtual bool _CompleteAchievement(oCAchievement const& achievement) = 0;

private:
	oCTNodeList<oCAchievement> m_oAchievements; // newest first
};

class oCNullAchievementsManager : public oIAchievementsManager
{
public:
	oCNullAchievementsManager() : oIAchievementsManager(false) {}
	void SetAsSingleAchievementManager() { SetGlobal(this); }
	// The one of the whole run.
	static oCNullAchievementsManager& GetInstance();

protected:
	bool _IsAchievementCompleted(oCAchievement const&, bool& completed) override
	{
		completed = false;
		return true;
	}
	bool _CompleteAchievement(oCAchievement const&) override { return true; }
};

// Completions kept as a list of names, each once (exact comparison); it is
// not made the global manager by itself. Stored as version 0 and the names.
class oCLocalAchievementsManager : public oIAchievementsManager
{
public:
	oCLocalAchievementsManager() : oIAchievementsManager(false) {}

	bool CanResetProfile() const override { return true; }
	void ResetProfile() override { Clear(); }
	void Clear() { m_asCompleted.Clear(); }
	oCTVector<oCTString<char>> const& GetCompletedNames() const { return m_asCompleted; }
	// False for a version above 0 or a damaged list (the list is then empty).
	bool Serialize(oISerializer& s, char const* name);

protected:
	bool _IsAchievementCompleted(oCAchievement const& achievement, bool& completed) override;
	bool _CompleteAchievement(oCAchievement const& achievement) override;

private:
	oCTVector<oCTString<char>> m_asCompleted;
};

// The start-up hook at 2999: with true, installs the null manager when no
// manager is global; with false, nothing.
void _oInitTermNullAchievementsManager(bool start);
