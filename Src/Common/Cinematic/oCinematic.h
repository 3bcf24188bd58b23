#pragma once
// A cinematic as its blocks see it: the scene it plays in, the context of
// users its blocks act on, and the timeline that enters and exits them.
//
//     oCCinematic cine;
//     cine.SetScene(&scene);
//     cine.GrabContext().AddUser(playingComponent);   // what blocks act on
//     cine.AddBloc(bloc);                             // not owned
//     cine.LoadData();                                // every block's data
//     cine.Play(oSTime(...));                         // enters and exits by time
//     cine.UnloadData();
//
// Blocks find the first user of a class with FindFirstUserT<T>(). Users are
// reflected objects; T is a class of their own chain (the one reflection
// follows), and a user must outlive its place in the context. Only what the
// blocks need is here: no tracks, no loops, no saving. Main thread only.

#include "Kernel/Containers/oVector.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Threading/oScheduler.h"

class oICineBloc;
class oIGameScene;

class oCCinematicContext
{
public:
	oCCinematicContext() = default;
	oCCinematicContext(oCCinematicContext const&) = delete;
	oCCinematicContext& operator=(oCCinematicContext const&) = delete;

	// Appended, after the users already there; a user given twice is kept once.
	template <class T>
	void AddUser(T& user)
	{
		_Add(static_cast<void*>(&user), *user.GetMetaClass());
	}
	template <class T>
	void RemoveUser(T& user)
	{
		_Remove(static_cast<void*>(&user));
	}
	void ClearUsers() { m_aUsers.Clear(); }
	unsigned GetUserCount() const { return m_aUsers.GetLength(); }

	// The first user whose class is T or derives from it, or null.
	template <class T>
	T* FindFirstUserT() const
	{
		return static_cast<T*>(_FindFirst(*oCTRegisterClass<T>::MetaClass()));
	}

private:
	struct oSUser
	{
		void* m_pUser;
		oIMetaClass const* m_pClass;
	};
	void _Add(void* user, oIMetaClass const& cls);
	void _Remove(void* user);
	void* _FindFirst(oIMetaClass const& cls) const;

	oCTVector<oSUser> m_aUsers;
};

class oCCinematic
{
public:
	oCCinematic() = default;
	oCCinematic(oCCinematic const&) = delete;
	oCCinematic& operator=(oCCinematic const&) = delete;
	// Unloads what is still loaded and lets its blocks go.
	~oCCinematic();

	// The block learns its cinematic; it is not owned.
	void AddBloc(oICineBloc& bloc);
	void RemoveBloc(oICineBloc& bloc);
	// Every enabled block's data, in order.
	void LoadData();
	// Exits what is entered, then unloads every loaded block.
	void UnloadData();
	// The timeline at time.m_fCurrent (seconds): a loaded block is entered
	// once the time reaches its start and exited once it reaches its end
	// (start plus duration), in block order; a block of no duration is
	// entered and exited in the same call.
	void Play(oSTime const& time);

	void SetScene(oIGameScene* scene) { m_pScene = scene; }
	oIGameScene* GetScene() const { return m_pScene; }
	oCCinematicContext& GrabContext() { return m_oContext; }
	oCCinematicContext const& GetContext() const { return m_oContext; }
	oCTVector<oICineBloc*> const& GetBlocs() const { return m_apBlocs; }

private:
	oIGameScene* m_pScene = nullptr;  // not owned
	oCTVector<oICineBloc*> m_apBlocs; // not owned
	oCTVector<bool> m_abDone;         // exited since the last load
	oCCinematicContext m_oContext;
};
