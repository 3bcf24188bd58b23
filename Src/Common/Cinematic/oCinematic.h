#pragma once
// A cinematic: a timeline of owned blocks, kept in order of line and then of
// start time, with a duration (5 s by default), the player that runs them and
// the context that tells them where they act.
//
//     oCCinematic cine;
//     cine.GrabContext().SetScene(&scene);             // where blocks act
//     cine.GrabContext().AddUser(playingComponent);    // what blocks act on
//     cine.AddBloc(*oNew<oCFadeBloc>());              // owned from now on
//     cine.LoadBlocsData();                            // once, when the host registers
//     cine.GrabPlayer().Restart(false, 0.f, false);
//     cine.GrabPlayer().Update(time);                  // each frame: enters, updates, exits
//     cine.UnloadBlocsData();                          // when the host unregisters
//
// A cinematic is copied only by CopyFrom (blocks cloned through their saved
// form); it is saved inside its host, never as a file of its own. Blocks find
// the first user of a class with FindFirstUserT<T>(). Users are reflected
// objects; T is a class of their own chain (the one reflection follows), and
// a user must outlive its place in the context. Main thread only.

#include "Basis/oGameAtom.h"
#include "Cinematic/oCinematicPlayer.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oMatrix.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"

class oCCinematic;
class oCGameLevel;
class oCGameReport;
class oICineBloc;
class oIGameAtom;
class oIGameNamedEventReceiver;
class oIGameScene;
class oIGoPtrOwner;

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

	// Not owned: the scene game objects resolve in, the host's level, the
	// host's world transform, and the host as receiver of named events
	// (set by hosts that relay them; none by default).
	oIGameScene* m_pScene = nullptr;
	oCGameLevel* m_pLevel = nullptr;
	oCMatrix4 m_m4Transform = oCMatrix4::Identity;
	oIGameNamedEventReceiver* m_pHost = nullptr;
	// A view (not owned) of the cinematics that play beside this one: an
	// animatics set shows each of its animatics the cinematics of all of them.
	oCCinematic* const* m_ppCinematics = nullptr;
	unsigned m_uCinematicCount = 0;
	// The host object whose level and scene contexts the blocks' game-object
	// pointers resolve in (a block's own host, when set, comes first).
	oIGoPtrOwner* m_pGoPtrOwner = nullptr;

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

class oCCinematic : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCCinematic, oISerializable, 20520020)
public:
	oCCinematic();
	oCCinematic(oCCinematic const&) = delete;
	oCCinematic& operator=(oCCinematic const&) = delete;
	// The player stops, the data is unloaded and the blocks destroyed.
	~oCCinematic() override;

	// The serializable part, the blocks (sorted when written; each read one
	// owned by this cinematic), the duration (from minor 1), the loop flag
	// (from 2). A block that cannot be read, or that is not a block, fails
	// the whole read; what was read is dropped.
	bool Serialize(oISerializer& s) override;

	// Ownership passes to the cinematic; a cinematic whose data is loaded
	// loads the block's data and sorts again.
	void AddBloc(oICineBloc& bloc);
	// An entered block is exited (zero time) and its data unloaded; ownership
	// passes back to the caller (false when the block is not here).
	bool RemoveBloc(oICineBloc& bloc);
	// Destroys the blocks, then clones the other's blocks in order and copies
	// its duration and loop flag; context, player and loaded data stay.
	// False (this cinematic left without blocks) when a block cannot be
	// cloned.
	bool CopyFrom(oCCinematic const& other);
	// Once each, tracked by the loaded flag; enabled or not, every block.
	void LoadBlocsData();
	void UnloadBlocsData();
	bool IsDataLoaded() const { return m_bDataLoaded; }
	void OnPostGameRegister();
	// Line then start time; blocks of equal keys keep their order, so the
	// same cinematic plays the same way everywhere.
	void SortBlocsByLine();
	// One line up (not below 0) or down, then sorted again.
	void MoveBlocUp(oICineBloc& bloc);
	void MoveBlocDown(oICineBloc& bloc);
	// 0 without blocks.
	unsigned GetMaxBlocLine() const;
	// Every registered class derived from the block base: what a cinematic
	// can hold.
	static void GetAllBlocClasses(oCTVector<oIMetaClass const*>& out);
	// Each block's OffsetBloc3dPosition, in order.
	void OffsetBlocs3dPositions(oCVec3 const& offset);
	// The first block, in order, of that name.
	oICineBloc* FindBlocByName(oCTStr<char> const& name) const;
	// Blocks of exactly that class (derived classes are not counted).
	unsigned CountBlocsOfType(unsigned classId) const;
	// Each block's own check, with the atom that holds the cinematic.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const;

	void SetDuration(float seconds) { m_fDuration = seconds; }
	float GetDuration() const { return m_fDuration; }
	// Stored and copied; hosts choose looping when they start the player.
	bool m_bLoop = false;

	void SetScene(oIGameScene* scene) { m_oContext.m_pScene = scene; }
	oIGameScene* GetScene() const { return m_oContext.m_pScene; }
	oCCinematicContext& GrabContext() { return m_oContext; }
	oCCinematicContext const& GetContext() const { return m_oContext; }
	oCCinematicPlayer& GrabPlayer() { return m_oPlayer; }
	oCCinematicPlayer const& GetPlayer() const { return m_oPlayer; }
	oCTVector<oICineBloc*> const& GetBlocs() const { return m_apBlocs; }

private:
	void _DestroyBlocs();

	oCTVector<oICineBloc*> m_apBlocs; // owned
	float m_fDuration = 5.f;          // seconds
	bool m_bDataLoaded = false;
	oCCinematicContext m_oContext;
	oCCinematicPlayer m_oPlayer;
};
