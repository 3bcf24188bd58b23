#pragma once
// Game objects: everything a level places in the world derives from
// oCGameObject (or oIImmaterialGo for objects without a body).
//
//     oIGameAtom      registered and started flags, sync base
//       oIGameComposite    forwards the life-cycle hooks to sub-atoms
//         oIGameObject     links to the game, scene and level; pointer owner
//           oCGameObject   name, components, visibility, game flags, sync
//                          parent, transform hooks and signals
//
// The level owns its objects and sets their game and level links; the scene
// sets the scene link and drives the life cycle:
//
//     level.AddGameObject(object)   game and level links
//     _GameRegister()               components get their links, the sync
//                                   parent pointer resolves in the level
//     _PostGameRegister()           pointers of other contexts look again
//     _GameStart()                  visible as "visible on start" says
//     GameUpdate(time)              updatable components, newest first
//     _GameStop()                   back to the edition visibility
//     _GameUnregister()             components lose their links
//
// The base stores no transform: classes with a body override the initial
// (saved in the level) and current (moving in game) position and rotation.
// Objects are never copied.

#include "Basis/oGameAtom.h"
#include "Engine/Objects/oGoCategory.h"
#include "Engine/Objects/oGoComponent.h"
#include "Engine/Pointers/oGoPtr.h"
#include "Kernel/Containers/oRefCount.h"

#include <cstddef>
#include <cstdint>

class oIGame;
class oCGameScene;
class oCGameLevel;
class oCGameNamedEvent;
class oCOBox3;
class oCMonoStateStoreGo;
class oCGameFlagsMgr;
class oIGoState;
class oCRecSubject;
class oCUIMenu;
class oCTypedPtr;
class oCTexture;
// An icon reference (the resource pointer of the libraries).
typedef oCTRefCountPointer<oCTexture, oCRefCounted> oCGoIconPtr;
class oCColor;

// Game atom that forwards its life-cycle hooks to a list of sub-atoms (not
// owned). New sub-atoms go to the front; the hooks visit front first.
class oIGameComposite : public oIGameAtom
{
	oREFLECTED_VIRTUAL_CLASS(oIGameComposite, oIGameAtom, 45427)
	oREFLECTED_ABSTRACT
public:
	oIGameComposite() = default;
	~oIGameComposite() override;

	void AddSubAtom(oIGameAtom& atom);
	void RemoveSubAtom(oIGameAtom& atom);
	void RemoveAllSubAtoms();
	oIGameAtom* GetFirstSubAtom() const { return m_pFirstSubAtom == oListEnd<oIGameAtom>() ? nullptr : m_pFirstSubAtom; }

	// Own part first, then the sub-atoms.
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void GameStart() override;
	// Sub-atoms first, then the own part.
	void OnGameUnregister() override;
	void GameStop() override;
	void GameReinit() override;

private:
	oIGameAtom* m_pFirstSubAtom = oListEnd<oIGameAtom>();
};

class oIGameNamedEventReceiver
{
public:
	virtual ~oIGameNamedEventReceiver() = default;
	virtual void OnGameNamedEvent(oCGameNamedEvent const& event) {}
};

class oIGameObject : public oIGameComposite, public oIGoPtrOwner, public oIGameNamedEventReceiver
{
	oREFLECTED_VIRTUAL_CLASS(oIGameObject, oIGameComposite, 6033)
	oREFLECTED_ABSTRACT
public:
	oIGameObject();
	oIGameObject(oIGameObject const&) = delete;
	oIGameObject& operator=(oIGameObject const&) = delete;
	~oIGameObject() override = default;

	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;

	virtual void SetVisible(bool visible) = 0;
	virtual bool IsVisible() const = 0;
	virtual void SetPickAllowed(bool allowed) = 0;
	virtual bool IsPickAllowed() const = 0;
	virtual void SetImRVisible(bool visible) = 0;
	virtual bool IsImRVisible() const = 0;
	virtual bool IsImRVisibleWhenHidden() const { return false; }
	virtual void SetExcludedFromPrefab(bool excluded) = 0;
	virtual void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const = 0;
	virtual void Draw3dAdapter(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const = 0;
	virtual void GetWorldOBox(oCOBox3& box) const = 0;

	// The class operations of game objects (categories, editions, what a
	// designer may create), reached from the object type itself; each
	// takes the metaclass of a game-object class.
	static oCMetaClassCategory const& GetMetaClassCategory(oIMetaClass const& meta) { return oSGameObjectClass::GetMetaClassCategory(meta); }
	static void SetMetaClassCategory(oIMetaClass& meta, oCMetaClassCategory const& category) { oSGameObjectClass::SetMetaClassCategory(meta, category); }
	static oCGameObjectEdition const& GetMetaClassEdition(oIMetaClass const& meta) { return oSGameObjectClass::GetMetaClassEdition(meta); }
	static void SetMetaClassEdition(oIMetaClass const& meta, oCGameObjectEdition const& edition) { oSGameObjectClass::SetMetaClassEdition(meta, edition); }
	static bool CanMetaClassBeCreated(oIMetaClass const& meta, oCTString<char>* reason) { return oSGameObjectClass::CanMetaClassBeCreated(meta, reason); }
	static void IterateCreatableClasses(oCTCall1<oIMetaClass const&, oIteration::EType> const& call) { oSGameObjectClass::IterateCreatableClasses(call); }

	// Life-cycle entry points of the scene.
	void _GameRegister() { OnGameRegister(); }
	void _PostGameRegister() { OnPostGameRegister(); }
	void _GameUnregister() { OnGameUnregister(); }
	void _GameStart() { GameStart(); }
	void _GameStop() { GameStop(); }

	oIGame* GetGame() const { return m_pGame; }
	oCGameScene* GetScene() const { return m_pScene; }
	oCGameLevel* GetLevel() const { return m_pLevel; }
	// Set by the level (game, level) and by the scene (scene).
	void _SetGame(oIGame* game) { m_pGame = game; }
	// Joins the scene's name index (and leaves the former scene's).
	void _SetScene(oCGameScene* scene);
	// _SetScene(nullptr) for an object in a scene: one already out of every
	// name index (as a whole level leaving takes them out first) just
	// drops the link.
	void _LeaveScene()
	{
		if (m_oSceneMarks.m_pNameIndex)
			_SetScene(nullptr);
		else
			m_pScene = nullptr;
	}
	// Also keeps the class id and what the class's hooks do beside the
	// scene links, so that a level joining a scene sorts its objects and
	// learns which hooks it may leave out without visiting their classes.
	void _SetLevel(oCGameLevel* level);
	// The class id kept by _SetLevel; asks the class when none is kept.
	unsigned _GetClassIdForScene() const { return m_uSceneClassId != 0 ? m_uSceneClassId : GetClassId(); }
	// How many of the object's occurrences the scene is taking out of its
	// update list and of its object list; zero between its calls.
	unsigned& _GrabLeavingUpdate() { return m_oSceneMarks.m_uLeavingUpdate; }
	unsigned& _GrabLeavingScene() { return m_uLeavingScene; }
	// The scene's hooks whose work on this object is known to touch the
	// object alone and to be the same whenever they run (c_uPlain...
	// bits): the class keeps the game object's own hook, and the object has
	// no sub-atom, no component and an empty, never handed out sync-parent
	// pointer. A pass of the scene may then leave the hook out (post-
	// registration: it does nothing) or run it beside another hook of the
	// object, when no other code can look in between. Kept exact by every
	// operation that changes what it says; 0 (nothing known) is always
	// safe. Beside the scene links, which the passes read anyway.
	enum : uint8_t
	{
		c_uPlainRegister = 1,
		c_uPlainPostRegister = 2,
		c_uPlainStart = 4,
		c_uPlainStop = 8,
		c_uPlainUnregister = 16,
		c_uPlainAll = 31,
	};
	uint8_t _GetScenePlain() const { return m_oSceneMarks.m_uPlain & c_uPlainAll; }
	// Works it out again (and tells the level and the scene, which keep
	// what they learnt of it) after a change of the sub-atoms, the
	// components or the sync-parent pointer.
	void _RefreshScenePlain();
	// Memory hints of the scene's passes and the span a plain object's
	// hooks read (defined in oGameObjectInternals.h with the layout they
	// rely on).
	inline void _PrefetchSceneLinks() const;
	inline void _PrefetchSceneHooks() const;
	inline void _PrefetchScenePlain() const;
	char const* _GetScenePlainFirst() const { return static_cast<char const*>(_GetLifeCycleFlags()) - 16; }
	char const* _GetScenePlainLast() const { return static_cast<char const*>(m_pSyncParent._GetResolutionWantedFlag()); }
	// Where that span starts in every game object: objects are placed so
	// that it starts a cache line (see oNew and oGameObjectInternals.h).
	static constexpr size_t c_uAllocLineAt = 80;

private:
	void _KeepPlainClass();
	// Beside the c_uPlain... bits, while the object is plain: its sync-parent
	// pointer names nothing, holds nothing and has its type narrowed, so
	// that registration and unregistration only set and clear its wanted
	// flag (they read no other line of it). The pointer changes only by
	// GrabSyncParentPtr (never plain again), by reading (worked out again)
	// and by the narrowing of a first registration (set then).
	static constexpr uint8_t c_uPlainBareSyncPtr = 0x20;
	bool _IsSyncPtrBare() const;

	friend class oCGoNameIndex;
	// Holds the concrete object's state that the scene's passes read (below).
	friend class oCGameObject;
	// Bookkeeping of the scene, kept in the object so that taking a level of
	// any size out builds no table; a copy is in no index and leaves nothing.
	struct oSSceneMarks
	{
		oSSceneMarks() = default;
		// The name of the object copied into is not known to match.
		oSSceneMarks(oSSceneMarks const&) : m_bNameHashKnown(false) {}
		oSSceneMarks& operator=(oSSceneMarks const&)
		{
			m_bNameHashKnown = false;
			return *this;
		}
		void const* m_pNameIndex = nullptr; // the name index holding the object
		uint64_t m_uNameOrder = 0;          // its place in that index's order
		// The 32-bit hash of the name it is filed under while in an index,
		// with its bucket's place plus one in the high half (so leaving
		// needs no probe); out of one, of its current name when
		// m_bNameHashKnown (set with the name, so that joining an index
		// reads neither the name nor its characters).
		size_t m_uNameHash = 0;
		unsigned m_uLeavingUpdate = 0;
		bool m_bNamed = false;        // filed under a name (not empty)
		bool m_bNameHashKnown = true; // the hash and emptiness follow the name
		bool m_bNameEmpty = true;     // the current name is empty (when known)
		uint8_t m_uPlain = 0;         // see _GetScenePlain
	};

	// The fields the scene's passes read come first, in the order
	// oGameObjectInternals.h explains; the concrete object's part of them is
	// kept here rather than after the transform mix-in.
	oCGameLevel* m_pLevel = nullptr;
	oCGameScene* m_pScene = nullptr;
	oSSceneMarks m_oSceneMarks;
	bool m_bGameUpdatable = false;
	bool m_bVisible = true;
	bool m_bVisibleOnStart = true;
	bool m_bVisibleInEdition = true;
	bool m_bEditionVisibilityBackup = true;
	// The sync-parent pointer was handed out for change (GrabSyncParentPtr):
	// its name may change at any time without the object knowing.
	bool m_bSyncPtrShared = false;
	// The c_uPlain... bits the class's hooks allow, and c_uClassIsBaseMeta.
	uint8_t m_uPlainClass = 0;
	// The class answers the game object's metaclass (registration leaves
	// the sync-parent pointer's type as it is).
	static constexpr uint8_t c_uClassIsBaseMeta = 0x80;
	bool m_bSyncEnabled = false;
	// The next line: the pointer, the class id kept by _SetLevel (0: not
	// kept; joining reads it beside the links).
	oCTGoPtr<oCGameObject> m_pSyncParent;
	unsigned m_uSceneClassId = 0;
	unsigned m_uLeavingScene = 0;
	// Nothing of the scene's passes reads the rest.
	oCGoComponent* m_pFirstUpdatable = oListEnd<oCGoComponent>();
	oCTVector<oCGoComponent*> m_apComponents;
	bool m_bExcludedFromPrefab = false;
	bool m_bUnused = true;
	bool m_bPickAllowed = true;
	bool m_bImRVisible = true;
	unsigned m_uGameFlags = 0;
	oIGame* m_pGame = nullptr;
};

class oCGameObject : public oIGameObject, public oIGameTransformable
{
	oREFLECTED_VIRTUAL_CLASS(oCGameObject, oIGameObject, 6034)
	oREFLECTED_ABSTRACT
public:
	static constexpr unsigned c_uTransformPos = oIGameTransformable::c_uPos; // 7
	static constexpr unsigned c_uTransformRot = oIGameTransformable::c_uRot; // 56
	static constexpr unsigned c_uTransformAll = oIGameTransformable::c_uAll; // 63

	static char const* const mc_sMoveFieldCategory;   // "Transform"
	static char const* const mc_sSoundFieldCategory;  // "Sound"
	static char const* const mc_sAnimFieldCategory;   // "Animation"
	static char const* const mc_sScriptFieldCategory; // "Scripting"
	static char const* const mc_sDebugFieldCategory;  // "Debug"
	// Label of every script "Target" argument.
	static char const* const c_sVec3TargetScriptArg;

	oCGameObject();
	// Destroys the owned components; the sync-parent pointer tells this
	// object it unresolves.
	~oCGameObject() override;

	// --- atom and serialization -------------------------------------------------
	// Fields by the minor version stored for this class (1.12 written).
	bool Serialize(oISerializer& s) override;
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	void BuildShortName(oCTString<char>& out) const override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	void GameStart() override;
	void GameStop() override;
	void GameReinit() override;
	void GameUpdate(oSTime const& time) override;
	bool IsGameUpdatable() const override { return m_bGameUpdatable; }

	// --- visibility and editor flags --------------------------------------------
	void SetVisible(bool visible) override { m_bVisible = visible; }
	bool IsVisible() const override { return m_bVisible; }
	void SetPickAllowed(bool allowed) override { m_bPickAllowed = allowed; }
	bool IsPickAllowed() const override { return m_bPickAllowed; }
	void SetImRVisible(bool visible) override { m_bImRVisible = visible; }
	bool IsImRVisible() const override { return m_bImRVisible; }
	void SetExcludedFromPrefab(bool excluded) override { m_bExcludedFromPrefab = excluded; }
	bool IsExcludedFromPrefab() const { return m_bExcludedFromPrefab; }
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	void Draw3dAdapter(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	// Whether the game view should give this object a debug-draw pass while
	// playing (test objects that show what they compute); false by default.
	virtual bool IsDebugDrawRequested() const { return false; }
	// A 1 m cube around the initial position (extents only).
	void GetWorldOBox(oCOBox3& box) const override;
	virtual void CopyParameters(oCGameObject const& source);
	virtual void SetVisibleOnStart(bool visible) { m_bVisibleOnStart = visible; }
	bool IsVisibleOnStart() const { return m_bVisibleOnStart; }
	virtual void SetVisibleInEdition(bool visible) { m_bVisibleInEdition = visible; }
	bool IsVisibleInEdition() const { return m_bVisibleInEdition; }
	virtual oCTString<char> const& GetTvFolderName(oCGoIconPtr& icon) const { return m_sTvFolder; }
	virtual void GetTvName(oCTString<char>& out) const;
	virtual void UiResetObjectToInitState();
	virtual void UiDefaultObjectSetup() {}
	virtual void UiFillMenu(oCRecSubject const& subject, oCUIMenu& menu) const {}

	// --- transform (slots of the mix-in) ----------------------------------------
	// The change hooks (OnInitialTransformChanged and
	// OnCurrentTransformChanged, below) are the ones to override; an override
	// calls this class's hook, which also tells the following components.
	void InitTransformChanged(unsigned mask) const { OnInitialTransformChanged(mask); }
	void CurTransformChanged(unsigned mask) const { OnCurrentTransformChanged(mask); }
	virtual void OffsetEnginePos(oCVec3 const& offset, bool unused);

	// --- owner face -------------------------------------------------------------
	oCGameObjectBuffer const& GetSelectableGoList(oCTStr<char> const& context) const override;
	oCGameObject* ResolveGo(oCTStr<char> const& name, oCTStr<char> const& context) const override;
	void GetAvaliableContexts(oIGoPtrOwnerContextLister& lister) const override;

	// --- saved state --------------------------------------------------------------
	// The void metaclass: no saved state.
	virtual oIMetaType const* GetGoStateType() const;
	virtual void SaveGoState(oIGoState& state) const {}
	virtual void LoadGoState(oIGoState const& state) {}
	virtual bool UiIsRegisteredForSave() const { return TryGetStateStore() != nullptr; }
	virtual void GetAutoIcon(oCGoIconPtr& icon, oCColor& color) const;
	virtual void GetSubOjectsIds(oCTVector<int>& out) const {}
	virtual oISerializable* GetSubOjectFromId(int id) { return nullptr; }
	virtual void GetSubObjectName(int id, oCTStr<char>& out) {}

	// --- names --------------------------------------------------------------------
	oCTString<char> const& GetGoName() const { return m_sName; }
	// Stores (the scene's name index follows); the level's renaming keeps
	// names unique.
	void SetGoName(oCTStr<char> const& name);
	void ClearGoName() { SetGoName(oCTStr<char>()); }
	oCTString<char> const& GetTvFolderName() const { return m_sTvFolder; }
	void SetTvFolderName(oCTStr<char> const& folder) { m_sTvFolder = folder; }
	// The level's name as the streamer knows it and ":"; nothing outside a scene.
	void BuildLevelName(oCTString<char>& out) const;
	void GetIcon(oCGoIconPtr& icon, oCColor& color) const { GetAutoIcon(icon, color); }
	// False for immaterial objects.
	bool GetVisibleInEditionVisible() const;

	// --- components ---------------------------------------------------------------
	// Names and attaches; registers it at once in a registered object.
	void AddExistingComponent(oCGoComponent& component, oCTStr<char> const& name);
	// Unregisters a registered one; destroys an owned one.
	void RemoveComponent(oCGoComponent& component);
	// Exact class id; any name when name is empty.
	oCGoComponent* TryFindFirstComponentOfClass(unsigned classId, oCTStr<char> const& name) const;
	oCTVector<oCGoComponent*> const& GetComponents() const { return m_apComponents; }
	// A component the object allocated: destroyed with it.
	void _AddOwnedComponent(oCGoComponent& component, oCTStr<char> const& name);
	oCGoComponent* GetFirstUpdatableComponent() const;

	// --- synchronisation parent -----------------------------------------------------
	void SetSyncEnabled(bool enabled);
	bool IsSyncEnabled() const { return m_bSyncEnabled; }
	// Handing the pointer out for change makes the object one whose hooks
	// the scene always runs (its name may change without notice).
	oCTGoPtr<oCGameObject>& GrabSyncParentPtr()
	{
		if (!m_bSyncPtrShared)
		{
			m_bSyncPtrShared = true;
			_RefreshScenePlain();
		}
		return m_pSyncParent;
	}
	oCTGoPtr<oCGameObject> const& GetSyncParentPtr() const { return m_pSyncParent; }
	void SyncParentGoResolved();
	void SyncParentGoUnresolved();
	// A member component: stored inside the object.
	bool GetSyncComponentPossible(oCGoComponent const& component) const;

	// --- transform helpers ------------------------------------------------------------
	void SetInitPos(oCVec3 const& pos) { SetInitialPosition(pos); }
	void SetInitRot(oCQuaternion const& rot) { SetInitialRotation(rot); }
	void SetCurPos(oCVec3 const& pos);
	void SetCurRot(oCQuaternion const& rot);
	oCVec3 ComputeInitLocalPosition(oCVec3 const& world) const;
	oCVec3 ComputeInitWorldPosition(oCVec3 const& local) const;
	oCVec3 ComputeCurLocalPosition(oCVec3 const& world) const;
	oCVec3 ComputeCurWorldPosition(oCVec3 const& local) const;
	void RegisterTransformChangedCallbacks(oCTCall1<unsigned int> const& onInit, oCTCall1<unsigned int> const& onCur, bool add);
	// The signals, then the following transformed components in the order
	// they subscribed, each told directly (moves are per frame: no callback
	// list is allocated or walked for them).
	void OnInitialTransformChanged(unsigned mask) const override;
	void OnCurrentTransformChanged(unsigned mask) const override;
	// The follower list, changed by transformed components only: adding a
	// follower already on an object does nothing (false also when memory
	// runs out), removing one that is not on this object does nothing. As
	// with a plain signal, followers added while the list is being told wait
	// for the next change; a follower leaving during the walk makes no other
	// follower missed.
	bool _AddTransformFollower(oITransformedGoCpt& follower);
	void _RemoveTransformFollower(oITransformedGoCpt& follower);
	unsigned _GetTransformFollowerCount() const { return m_uFollowerCount; }

	// --- scene passes -------------------------------------------------------------------
	// What a pass of the scene over whole levels reads of each object.
	enum class EScenePass
	{
		Hooks, // the life-cycle hooks and the class id: everything up to the components
		Links, // the level and scene links and the scene's marks only
		All,   // a plain object's hooks (_PlainRegister...) with the links and marks
	};
	// Asks for the memory that pass reads of this object, a few objects
	// ahead; only a hint, nothing is read.
	inline void _PrefetchForScene(EScenePass pass) const;

	// The scene's hooks as _GameRegister, _GameStart, _GameStop and
	// _GameUnregister run them, and IsGameUpdatable. While the object's
	// c_uPlain... bit says the hook is the game object's own and touches the
	// object alone, the hook runs here without a virtual call, the loops
	// over sub-atoms and components (known empty) left out: a level's
	// passes then read no line of the object's interface table, of its
	// components or of its cold fields. Otherwise the virtual hook runs.
	void _PlainRegister();
	void _PlainStart();
	void _PlainStop();
	void _PlainUnregister();
	bool _IsPlainUpdatable() const
	{
		// The class keeps the game object's answer (either bit says so).
		return (m_uPlainClass & (c_uPlainStart | c_uPlainUnregister)) != 0 ? m_bGameUpdatable : IsGameUpdatable();
	}

	// --- other --------------------------------------------------------------------------
	void SetGameUpdatable(bool updatable) { m_bGameUpdatable = updatable; }
	unsigned GetGameFlags() const { return m_uGameFlags; }
	void SetGameFlags(unsigned flags) { m_uGameFlags = flags; }
	// The first of the scene's mono-state stores holding this object.
	oCMonoStateStoreGo* TryGetStateStore() const;
	oCGameFlagsMgr* GetFlagsMgr() const;
	// A vector or an object's position (and rotation); false otherwise.
	static bool FindScriptPosFromParameter(oCTypedPtr const& target, oCVec3& pos);
	static bool FindScriptPosRotFromParameter(oCTypedPtr const& target, oCVec3& pos, oCQuaternion& rot);

	// --- script methods ---------------------------------------------------------------------
	oCTString<char> Sc_GetGoName() const { return m_sName; }
	float Sc_GetDistanceTo(oCTypedPtr const& target) const;
	bool Sc_GetProximity(oCTypedPtr const& target, float distance) const;
	void Sc_LookTowards(oCTypedPtr const& target);
	void Sc_MoveTowards(oCTypedPtr const& target, float speed);
	void Sc_ForcePosition(oCTypedPtr const& target);
	void Sc_TranslatePosition(oCTypedPtr const& direction, float speed);
	void Sc_SetOrientation(oCVec3 const& direction);
	oCTypedPtr Sc_GetLevel() const;
	// Used by level-object classes that register them.
	bool Sc_IsVisible() const { return IsVisible(); }
	void Sc_SetVisible(bool visible) { SetVisible(visible); }
	void Sc_ToggleVisibility() { SetVisible(!IsVisible()); }
	void Sc_Hide() { SetVisible(false); }
	void Sc_Show() { SetVisible(true); }

	// The nearest object whose name contains part, no farther than maxRadius
	// from the position (an object's or a vector); the later of equal ones.
	static oCGameObject* FindNearestContaining(
		oCTBuffer<oCGameObject* const> const& objects, oCTStr<char> const& part, oCTypedPtr const& position, float maxRadius);
	// Every such object within maxRadius, in list order.
	static void FindAllContaining(oCTBuffer<oCGameObject* const> const& objects, oCTStr<char> const& part, oCTypedPtr const& position,
		float maxRadius, oCTVector<oCGameObject*>& out);

	// The moves of the script methods with an explicit frame delta.
	static oCVec3 MoveTowards(oCVec3 const& from, oCVec3 const& to, float maxStep);
	// False when the direction is too short to give a rotation.
	static bool TryLookRotation(oCVec3 const& direction, oCQuaternion& out);

private:
	bool _Serialize(oISerializer& s);
	void _UnlinkUpdatable(oCGoComponent& component);
	float _GetSceneDelta() const;
	void _TellTransformFollowers(unsigned mask, bool initial) const;

	// The flags, components and sync-parent pointer are kept by the
	// abstract part, ahead of the transform mix-in, beside the other state
	// the scene's passes read.
	oCTString<char> m_sName; // the scene's name index reads it as the object joins
	// Following transformed components in subscription order: the first
	// ones in place, so that a move reads every follower's address from the
	// object's own line; past that a block on the heap holds them all.
	static constexpr unsigned c_uInPlaceFollowers = 4;
	unsigned m_uFollowerCount = 0;
	unsigned m_uFollowerCapacity = c_uInPlaceFollowers;
	union
	{
		oITransformedGoCpt* m_apInPlaceFollowers[c_uInPlaceFollowers] = {};
		oITransformedGoCpt** m_ppHeapFollowers;
	};
	oITransformedGoCpt** _GrabFollowers() { return m_uFollowerCapacity > c_uInPlaceFollowers ? m_ppHeapFollowers : m_apInPlaceFollowers; }
	oITransformedGoCpt* const* _GetFollowers() const
	{
		return m_uFollowerCapacity > c_uInPlaceFollowers ? m_ppHeapFollowers : m_apInPlaceFollowers;
	}
	void _FreeFollowers();
	oCTVector<oCGoComponent*> m_apOwnedComponents;
	oCTString<char> m_sTvFolder;
};

// The layout internals: memory hints and virtual-table checks.
#include "Engine/Objects/oGameObjectInternals.h"
