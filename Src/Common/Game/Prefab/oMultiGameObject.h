#pragma once
// oCMultiGameObject, the prefab: the objects of another level file placed
// inside the running scene as a group. It requests the level's stream
// itself (not through the streamer), fills a level of its own with the
// file's objects (its children), places them relative to its own transform
// and adds its level to the scene or takes it out:
//
//     prefab.m_rLevel = oCTResourceRef<oCGameStream>("dungeon_prefab", "Gate.level.ot");
//     level.AddGameObject(prefab);       // registration loads and adds (by default)
//     prefab.SetInitialPos(oCVec3(1, 0, 0));      // every child moves along
//     prefab.Sc_RemoveFromScene();       // children stopped and unregistered
//
// A child keeps, as its placement, the initial transform the file gives it;
// its initial transform in the scene is the prefab's transform applied to
// that placement (children excluded from prefabs are neither moved nor
// counted in the prefab's box). While subscribed to its stream the prefab
// follows reloads of the file, except while started; a stream that finishes
// loading after the prefab asked for it fills the level then.
//
// A prefab that names itself, directly or through the prefabs around it, is
// refused with an error and stays empty, rather than nesting without end.
//
// Stored form (1.7; minors by the stored minor of the class): the game-object
// part (4+), the old level name (0 to 2: archive "dungeon_prefab", path the
// name + ".level.ot", refused when the name would leave the archive), the
// position and rotation (refused when not finite), a dropped vector (1), the
// level reference (3+), load-on-register (5+), add-to-level-on-start (6+),
// ignore-merge (7+).
//
// The saved state keeps whether the level was in the scene and, when it was,
// each named child's state under its name. Main thread only.

#include "Engine/Objects/oGameObject.h"
#include "Engine/Saves/oStateSave.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameStream.h"

struct oCRscEvent;

class oCMultiGameObjectState : public oIGoState
{
	oREFLECTED_VIRTUAL_CLASS(oCMultiGameObjectState, oIGoState, 137627945)
public:
	oCMultiGameObjectState() = default;
	// Owns its child states: a copy would delete them twice.
	oCMultiGameObjectState(oCMultiGameObjectState const&) = delete;
	oCMultiGameObjectState& operator=(oCMultiGameObjectState const&) = delete;
	~oCMultiGameObjectState() override { ClearStates(); }

	// The atom part, in-scene (from minor 1), the states, the names.
	bool Serialize(oISerializer& s) override;
	// Deletes every state; empties both lists.
	void ClearStates();

	bool m_bAddedToScene = false;
	oCTVector<oCTString<char>> m_vNames;
	oCTVector<oIGoState*> m_vpStates;
};

class oCMultiGameObject : public oCGameObject
{
	oREFLECTED_VIRTUAL_CLASS(oCMultiGameObject, oCGameObject, 5720)
public:
	static constexpr char const* c_sOldArchive = "dungeon_prefab";
	static constexpr unsigned c_uScFindGoId = 5721;
	static constexpr unsigned c_uScAddToSceneId = 5722;
	static constexpr unsigned c_uScRemoveFromSceneId = 5723;

	// A child's placement as the file gives it.
	struct SGoParams
	{
		oCQuaternion m_qRot = oCQuaternion::Identity;
		oCVec3 m_v3Pos = oCVec3::Null;
	};

	oCMultiGameObject();
	~oCMultiGameObject() override;

	bool Serialize(oISerializer& s) override;
	void BuildShortName(oCTString<char>& out) const override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	void SetVisible(bool visible) override;
	void GetWorldOBox(oCOBox3& box) const override;
	// With the bool, every child is offset (the prefab itself is not).
	void OffsetEnginePos(oCVec3 const& offset, bool children) override;
	oIMetaType const* GetGoStateType() const override;
	void SaveGoState(oIGoState& state) const override;
	void LoadGoState(oIGoState const& state) override;
	oCVec3 GetInitialPos() const override { return m_v3Pos; }
	// Stores, then places the children when the transform changed.
	void SetInitialPos(oCVec3 const& pos) override;
	oCQuaternion GetInitialRot() const override { return m_qRot; }
	void SetInitialRot(oCQuaternion const& rot) override;

	// --- script methods ---------------------------------------------------------
	oCGameObject* Sc_FindGo(oCTString<char> const& name) const;
	void Sc_AddToScene();
	void Sc_RemoveFromScene();

	// --- level --------------------------------------------------------------------
	// True when a request was made (the reference is not empty).
	bool LoadGameStream();
	void LoadLevel();
	void UnloadLevel(bool unsubscribe);
	void ReloadLevel();
	void AddLevelToScene();
	void RemoveLevelFromScene();
	void SetInScene(bool in);
	void SetAddToLevelOnStart(bool add);
	bool GetAddToLevelOnStart() const { return m_bAddToLevelOnStart; }

	// --- placement ----------------------------------------------------------------
	void MoveGO(oCVec3 const& pos, oCQuaternion const& rot, bool force);
	void MoveGOToCurrentPos(bool force) { MoveGO(m_v3Pos, m_qRot, force); }
	void ForceInitialPos(oCVec3 const& pos);
	void CallPostGameRegisterOnAllChildren();

	oCGameLevel& GrabLevel() { return m_oLevel; }
	oCGameLevel const& GetLevel() const { return m_oLevel; }
	oCTVector<SGoParams> const& GetGoParams() const { return m_vGoParams; }
	oCTResourcePtr<oCGameStream> const& GetStream() const { return m_pStream; }
	bool IsLevelLoaded() const { return m_bLevelLoaded; }
	bool IsInScene() const { return m_bInScene; }
	bool IsSubscribed() const { return m_bSubscribed; }

	bool m_bLoadOnRegister = true;
	bool m_bIgnoreMerge = false;
	oCTResourceRef<oCGameStream> m_rLevel;

	// The stream's event signal lands here.
	void _OnStreamEvent(oCRscEvent& event);

private:
	void _BuildGoParams();
	// An enclosing prefab (or this one) already shows this level.
	bool _IsInCycle() const;
	void _Subscribe(bool on);

	bool m_bAddToLevelOnStart = true;
	oCVec3 m_v3Pos = oCVec3::Null;
	oCQuaternion m_qRot = oCQuaternion::Identity;
	oCVec3 m_v3LastPos = oCVec3::Null;
	oCQuaternion m_qLastRot = oCQuaternion::Identity;
	oCTVector<SGoParams> m_vGoParams;
	oCTResourcePtr<oCGameStream> m_pStream;
	oCGameLevel m_oLevel;
	bool m_bLevelLoaded = false;
	bool m_bInScene = false;
	bool m_bSubscribed = false;
	// The stream the handler is on (the held one may have changed since).
	oIResource* m_pSubscribedTo = nullptr;
};
