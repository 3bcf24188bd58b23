#pragma once
// oCGameScene: the running world. It links the levels that are loaded (each
// owned by a streamed level or a prefab object), keeps the list of every game
// object of those levels, owns the streamer, the scene graph and the
// delayed-call step, and once per frame turns the raw frame time into its own
// scaled, pausable time and runs its schedulers with it.
//
//     oCGameScene scene;
//     scene._SetGame(game);
//     scene.LoadLevel(game, level, "Levels/Crypt.level.ot", true); // read, added
//     scene.GameStart();          // contexts newest first, levels newest first
//     for (;;)
//         scene._GameUpdate(frameTime, oSUpdateOptions());
//     scene.GameStop();
//     scene.RemoveLevel(level);   // before the scene goes away
//
// The scene itself adds four steps to its scheduler: game-object updates
// (5000), message dispatch (4000), delayed game calls (-2000) and the scene
// graph (-20000). Every other step is added by a scene context or a class of
// level objects.
//
// Orders the scene guarantees, whatever the link order:
// - a batch of objects is registered prefab objects (class id 5720) first,
//   then the others, each in level order; post-registration follows the
//   whole batch;
// - levels and contexts are visited newest first; all levels are reinitialised
//   before any starts;
// - look-ups are in order of addition and the first match wins.
//
// Main thread only.

#include "Basis/oGameScene.h"
#include "Engine/Calls/oDelayedGameCall.h"
#include "Engine/Objects/oGameObjectNameIndex.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Input/oInputKeyAction.h"
#include "Render/Scene/oSceneGraph.h"

#include <vector>

class oIGame;
class oCGameObject;
class oCGameLevel;
class oCMultiStateStoreGo;
class oCMonoStateStoreGo;
class oIGoPtrOwnerContextLister;
class oCCinematic;
class oCTypedPtr;
class oCGameStream;
class oCRefCounted;
template <class T, class Owner>
class oCTRefCountPointer;

struct oCGameSceneOptions
{
	unsigned m_uMode = 0; // 2 and more: level objects draw more debug
};

// What the root state asks of one scene frame.
struct oSUpdateOptions
{
	bool m_bStepMode = false;   // run as if debug-paused
	bool m_bSingleStep = false; // step 1/60 s this frame when paused
};

class oCGameScene : public oIGameScene
{
	oREFLECTED_VIRTUAL_CLASS(oCGameScene, oIGameScene, 0x01563F91)
public:
	// The class id of prefab objects, registered before the others.
	static constexpr unsigned c_uPrefabClassId = 0x00001658;
	static constexpr int c_iGoUpdatePriority = 5000;
	static constexpr int c_iDispatchPriority = 4000;
	static constexpr int c_iGameCallPriority = -2000;
	static constexpr float c_fSingleStep = 1.0f / 60.0f;

	explicit oCGameScene(oCGameSceneOptions const& options = oCGameSceneOptions());
	oCGameScene(oCGameScene const&) = delete;
	oCGameScene& operator=(oCGameScene const&) = delete;
	// Levels and stores must be removed by their owners first.
	~oCGameScene() override;

	// --- game ----------------------------------------------------------------------
	void _SetGame(oIGame& game);
	void _ClearGame();
	oIGame* GetGame() const { return m_pGame; }
	// The game's first camera, null without a game.
	oCCamera const* GetGameCamera() const override;
	virtual void GameAssigned() {}
	virtual void GameClearing() {}

	// --- frame -----------------------------------------------------------------------
	// The root state's entry, every frame, with the raw frame time.
	void _GameUpdate(oSTime const& raw, oSUpdateOptions const& options);
	// Applies a pending master-level change; unless paused advances the own
	// time and runs the scheduler.
	virtual void GameUpdate(oSTime const& scaled);
	virtual void GamePause(bool paused);
	void LostFocusPause(bool paused) { m_bLostFocusPaused = paused; }
	bool IsPaused() const { return m_bPaused; }
	bool IsLostFocusPaused() const { return m_bLostFocusPaused; }
	bool IsDebugPaused() const { return m_bDebugPaused; }
	void SetDebugPaused(bool paused) { m_bDebugPaused = paused; }
	float GetTimeScale() const { return m_fTimeScale; }
	void SetTimeScale(float scale) { m_fTimeScale = scale; }
	oSTime const& GetTime() const { return m_oTime; }
	oCInputKeyAction& GrabDebugPauseKey() { return m_oDebugPauseKey; }
	oCInputKeyAction& GrabDebugStepKey() { return m_oDebugStepKey; }

	// --- life cycle -------------------------------------------------------------------
	virtual void GameStart();
	virtual void GameStop();
	bool IsStarted() const { return m_bStarted; }
	virtual void GameCheck(oSGameCheck::EType type, oCGameReport& report);
	void SetIsInCinematic(bool in) { m_iCinematicCount += in ? 1 : -1; }
	int GetCinematicCount() const { return m_iCinematicCount; }
	virtual bool CanPlayCinematic(oCCinematic const&) const { return true; }
	virtual void SaveLoaded() {}
	// A game save of the scene as it stands, written to path (oCGameSave).
	bool SaveCurrentState(oCTStr<char> const& path);
	bool IsEditMode() const { return m_bEditMode; }

	// --- levels --------------------------------------------------------------------------
	void AddLevel(oCGameLevel& level, bool postRegisterAll);
	void RemoveLevel(oCGameLevel& level);
	void UnloadLevel(oIGame& game, oCGameLevel& level);
	// Binary unless the path ends with ".ot". False (scene unchanged) when the
	// file does not open or does not read.
	bool LoadLevel(oIGame& game, oCGameLevel& level, oCTStr<char> const& path, bool postRegisterAll,
		oISerializable* identifier = nullptr, oISerializable* links = nullptr);
	bool LoadLevel(oIGame& game, oCGameLevel& level, oIReadBinaryStream& stream, bool postRegisterAll,
		oISerializable* identifier = nullptr, oISerializable* links = nullptr);
	// The converted bytes of a loaded game stream; false (no text fall-back)
	// for a null or unloaded stream or one without converted bytes.
	bool LoadLevel(oIGame& game, oCGameLevel& level, oCTRefCountPointer<oCGameStream, oCRefCounted> const& stream, bool postRegisterAll,
		oISerializable* identifier = nullptr, oISerializable* links = nullptr);
	// Newest first.
	oCTNodeList<oCGameLevel> const& GetLevels() const { return m_oLevels; }

	// --- game objects -------------------------------------------------------------------
	// One object joining or leaving a level already in the scene.
	void AddGameObject(oCGameObject& object);
	void RemoveGameObject(oCGameObject& object);
	void _PostRegisterAllGo();
	// Prefab objects first; anyPrefab false (none among them) saves the
	// second pass.
	void _GameRegisterGoBuffer(oCTBuffer<oCGameObject* const> const& objects, bool anyPrefab = true);
	void _GameUnregisterGoBuffer(oCTBuffer<oCGameObject* const> const& objects);
	virtual void _GameStartGoBuffer(oCTBuffer<oCGameObject* const> const& objects);
	virtual void _GameStopGoBuffer(oCTBuffer<oCGameObject* const> const& objects);
	virtual void _GameReinitGoBuffer(oCTBuffer<oCGameObject* const> const& objects);
	oCTVector<oCGameObject*> const& GetGameObjects() const { return m_vpGameObjects; }
	oCTVector<oCGameObject*> const& GetUpdatableGameObjects() const { return m_vpUpdatable; }
	virtual oCTVector<oCGameObject*> const& GetGameObjectsForGoPtr() const { return m_vpGameObjects; }
	// The objects by name in order of addition, kept by the objects as they
	// join, leave and are renamed.
	oCGoNameIndex const& GetNameIndex() const { return m_oNameIndex; }
	oCGoNameIndex& _GrabNameIndex() { return m_oNameIndex; }

	// An object of the scene tells it that what its hooks do may have
	// changed (oIGameObject::_RefreshScenePlain): what the scene knows of
	// every level's objects is dropped, to be learnt again by the next pass.
	void _ScenePlainChanged(oCGameObject const& object) { _ForgetPlain(); }

	oCGameObject* FindGameObject(oITTester<oCGameObject> const& tester) const;
	oCGameObject* FindGameObjectByName(oCTStr<char> const& name) const;
	oCGameObject* FindGameObjectByType(unsigned classId) const;
	oCGameObject* FindGameObjectByNameAndType(oCTStr<char> const& name, unsigned classId) const;
	// Objects whose name contains part around a position (an object or a
	// vector): the nearest (the later of equal distances, the radius
	// included), or all within the radius in scene order.
	oCGameObject* Sc_FindNearestGoContaining(oCTString<char> const& part, oCTypedPtr const& position, float maxRadius) const;
	oCTVector<oCGameObject*> Sc_FindAllGoContaining(oCTString<char> const& part, oCTypedPtr const& position, float maxRadius) const;

	// --- game-object pointer contexts ---------------------------------------------------
	// "scene": the first object of the whole scene with that name.
	virtual oCGameObject* _ResolveSceneGo(oCTStr<char> const& name) const { return FindGameObjectByName(name); }
	// Another context: the streamed level of that short name.
	oCGameObject* _ResolveOtherCtxGo(oCTStr<char> const& context, oCTStr<char> const& name) const;
	oCTBuffer<oCGameObject* const> GetOtherCtxGameObjects(oCTStr<char> const& context) const;
	void _GetAvaliableContexts(oIGoPtrOwnerContextLister& lister) const;
	// "sib": the first object of that name among the levels the streamed
	// level of `level` lists as its siblings, in list order.
	oCGameObject* _ResolveSiblingGo(oCGameLevel const& level, oCTStr<char> const& name) const;
	oCTBuffer<oCGameObject* const> GetSiblingGameObjects(oCGameLevel const& level) const { return {}; }

	// --- master level ----------------------------------------------------------------------
	// Applied at the start of the next scene step with positive time.
	void AsyncChangeMasterLevel(oCResourceRef const& ref);
	void AsyncChangeMasterLevel(oCGameLevel const& level);
	void _CallAsyncMasterLevelChangingSignal(oCResourceRef const& ref) { m_oMasterLevelChanging.Call(ref); }
	oCResourceRef const& GetPendingMasterLevel() const { return m_oPendingMasterLevel; }
	oCTCallSafeSignal1<oCResourceRef const&> m_oMasterLevelChanging;
	oCTCallSafeSignal1<oCResourceRef const&> m_oMasterLevelChanged;
	oCTCallSafeSignal1<bool> m_oPauseSignal;

	// --- state stores (front of the list first) -----------------------------------------
	void RegisterStore(oCMultiStateStoreGo& store);
	void UnregisterStore(oCMultiStateStoreGo& store);
	void RegisterStore(oCMonoStateStoreGo& store);
	void UnregisterStore(oCMonoStateStoreGo& store);
	oCTVector<oCMultiStateStoreGo*> const& GetMultiStateStores() const { return m_vpMultiStores; }
	oCTVector<oCMonoStateStoreGo*> const& GetMonoStateStores() const { return m_vpMonoStores; }

	// --- script objects ---------------------------------------------------------------------
	void AddExtScriptObject(oCTStr<char> const& name, oCTypedPtr const& object);
	void RemoveExtScriptObject(oCTypedPtr const& object);
	oCTypedPtr FindExtScriptObjectByName(oCTStr<char> const& name) const;

	// --- parts --------------------------------------------------------------------------------
	oCGameStreamer& GrabStreamer() { return m_oStreamer; }
	oCGameStreamer const& GetStreamer() const { return m_oStreamer; }
	oCSceneGraph& GrabSceneGraph() { return m_oSceneGraph; }
	oCGameCallScheduleStep& GrabGameCallStep() { return m_oGameCallStep; }
	oCGameSceneOptions const& GetOptions() const { return m_oOptions; }


private:
	// What the scene knows of the c_uPlain... bits (oIGameObject) of one
	// level's objects, learnt while the level joined (or by a pass over all
	// its objects) and kept while no object of the scene changes them and
	// the level's object list stays the same.
	struct oSLevelPlain
	{
		oCGameLevel const* m_pLevel = nullptr; // null: a free entry
		oCGameObject* const* m_pObjects = nullptr;
		unsigned m_uCount = 0;
		bool m_bKnown = false;
		uint8_t m_uAll = 0; // the bits every object of the level has
		// The objects whose post-registration does something, in level
		// order (places in the level's list).
		oCTVector<unsigned> m_auPostRegister;
		// The run of the update list that the level's merged visit made as
		// it started the objects: its first entry (null: none made) and its
		// length. Only a hint of where to look: _FindUpdatableRun checks it.
		oCGameObject const* m_pFirstUpdatable = nullptr;
		unsigned m_uUpdatableCount = 0;
	};
	// The entry of a level (made free when it leaves), or a new one.
	unsigned _GrabPlain(oCGameLevel const& level);
	// The entry of a level when what it says still holds; else null.
	oSLevelPlain const* _KnownPlain(oCGameLevel const& level) const;
	void _ForgetPlain();
	void _FreePlain(oCGameLevel const& level);
	// Every level's post-registration leaves every object out.
	bool _PostRegisterDoesNothing() const;
	// The scene's own level passes are the ones that run, and no code
	// outside the objects' hooks looks at them while they run.
	bool _CanMergePasses(oCGameLevel const& level) const;

	void _UpdateGameObjects(oSTime const& time);
	void _ForgetMessagesTo(oCGameObject& object);
	void _ForgetMessagesTo(oCTBuffer<oCGameObject* const> const& objects);
	// Takes the occurrences marked on the objects (their leaving counts) out
	// of the update list (last ones when fromBack); during the update pass
	// they leave holes instead.
	void _RemoveMarkedUpdatable(bool fromBack);
	// The last occurrence of each of the level's objects leaves the update
	// list (marked to be cleared by its stop).
	void _TakeLevelUpdatable(oCGameLevel const& level);
	// Where the update list holds the level's objects as the run its merged
	// visit made, found without reading those objects: every entry of it
	// one of the level's, each once, in level order, and no entry outside
	// it of the level (so the run is what _TakeLevelUpdatable takes); else
	// c_uNoUpdatableRun.
	static constexpr unsigned c_uNoUpdatableRun = ~0u;
	unsigned _FindUpdatableRun(oCGameLevel const& level, oSLevelPlain const& plain) const;
	void _DispatchMessages(oSTime const& time);
	void _ApplyPendingMasterLevel();
	// Out of the messenger, the update list, the object list; scene cleared.
	void _DetachGameObject(oCGameObject& object);

	oCSceneGraph m_oSceneGraph;
	oIGame* m_pGame = nullptr;
	oCTVector<oCMultiStateStoreGo*> m_vpMultiStores; // newest first
	oCTVector<oCMonoStateStoreGo*> m_vpMonoStores;   // newest first
	oCGameStreamer m_oStreamer;
	oCResourceRef m_oPendingMasterLevel;
	oCGameCallScheduleStep m_oGameCallStep;
	oCCallScheduleStep m_oGoUpdateStep;
	oCCallScheduleStep m_oDispatchStep;
	oCTVector<oCGameObject*> m_vpGameObjects; // order of addition
	oCGoNameIndex m_oNameIndex;
	oCTVector<oCGameObject*> m_vpUpdatable; // order of start
	oCTNodeList<oCGameLevel> m_oLevels;     // newest first
	oCGameSceneOptions m_oOptions;
	bool m_bEditMode = false;
	bool m_bStarted = false;
	bool m_bPaused = false;
	bool m_bLostFocusPaused = false;
	oSTime m_oTime;
	float m_fTimeScale = 1.0f;
	oCTVector<oCTString<char>> m_asScriptNames;
	oCTVector<oCTypedPtr> m_aScriptObjects;
	oCInputKeyAction m_oDebugPauseKey;
	oCInputKeyAction m_oDebugStepKey;
	bool m_bDebugPaused = false;
	int m_iCinematicCount = 0;
	std::vector<oSLevelPlain> m_aLevelPlain; // entries are never moved to others' places
	bool m_bUpdatingObjects = false;         // inside the game-object update pass
	bool m_bUpdatableHasHoles = false;       // stopped during that pass
};
