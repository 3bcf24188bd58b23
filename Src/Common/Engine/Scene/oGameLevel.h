#pragma once
// oCGameLevel: one loaded level, the game objects read from one level file,
// the level's extra serialized objects and its object graph. The level owns
// all three; a streamed level of the streamer or a prefab object owns the
// level.
//
//     oCGameLevel level;
//     if (!level.LoadFromTextFile("Levels/Crypt.level.ot"))
//         return false;                 // the level is as it was
//     scene.AddLevel(level, true);      // registered, started with the scene
//     ...
//     scene.UnloadLevel(game, level);   // removed from the scene, then cleared
//
// A level file is a container: a version word, three presence bools
// (identifier, links, level) and the present object graphs, so a reader can
// take the identifier or the links without building the level. Files of
// format minor 3 and older hold the level alone.
//
// Main thread only.

#include "Basis/oGameAtom.h"
#include "Kernel/Containers/oList.h"
#include "Kernel/Runtime/oSignal.h"
#include "Kernel/Strings/oString.h"
#include "Serialization/oSerializer.h"

class oIGame;
class oCGameScene;
class oCGameObject;
class oCGameLevel;
class oCGoGraph;
class oIReadBinaryStream;
class oIWriteBinaryStream;
class oCGameStream;
class oCRefCounted;
template <class T, class Owner>
class oCTRefCountPointer;

struct oSGameLevelChange
{
	enum EType : uint32_t
	{
		PostLoad = 0,
		Cleared = 1,
		ObjectAdded = 4,
		ObjectsRemoved = 5,
		ObjectRenamed = 6,
	};
};

struct oCLevelModifEvent
{
	oCGameLevel* m_pLevel = nullptr;
	oSGameLevelChange::EType m_eType = oSGameLevelChange::PostLoad;
};

class oCGameLevel : public oISerializable, public oCTNodeListNode<oCGameLevel>
{
	oREFLECTED_VIRTUAL_CLASS(oCGameLevel, oISerializable, 0x00001690)
public:
	// The extension a level's text file carries (cut off in level names).
	static constexpr char const* c_sTextFileExtension = ".level.ot";
	static constexpr unsigned c_uContainerVersion = 1;
	static constexpr unsigned c_uScFindGoMethodId = 0x00171124;

	oCGameLevel();
	oCGameLevel(oCGameLevel const&) = delete;
	oCGameLevel& operator=(oCGameLevel const&) = delete;
	// Drops the modification listeners (no "cleared" is heard), clears the
	// level, destroys the graph.
	~oCGameLevel() override;

	// --- loading and saving: true on success; a failed load leaves the level
	// as it was and destroys whatever the reader had created. The identifier
	// and links are asked for by passing an object to fill.
	bool LoadFromTextFile(oCTStr<char> const& path, oISerializable* identifier = nullptr, oISerializable* links = nullptr);
	bool LoadFromBinaryStream(oIReadBinaryStream& stream, oISerializable* identifier = nullptr, oISerializable* links = nullptr);
	bool LoadFromBinaryFile(oCTStr<char> const& path, oISerializable* identifier = nullptr, oISerializable* links = nullptr);
	// The stream's converted bytes, else the text file at its path. A stream
	// without either (default-loaded: its file is missing or did not cook)
	// fails with an error naming the level, not as an empty level.
	bool LoadFromGameStream(oCGameStream& stream, oISerializable* identifier = nullptr, oISerializable* links = nullptr);
	// False unless the resource is there and loaded.
	bool LoadFromGameStream(
		oCTRefCountPointer<oCGameStream, oCRefCounted> const& stream, oISerializable* identifier = nullptr, oISerializable* links = nullptr);
	// Reads the container from an open reader into a fresh level and, on
	// success only, makes its content this level's.
	bool _ReadFrom(oISerializer& s, oISerializable* identifier, oISerializable* links);
	bool SaveToBinaryStream(oIWriteBinaryStream& stream, bool option, oISerializable* identifier = nullptr, oISerializable* links = nullptr);
	bool SaveToBinaryFile(oCTStr<char> const& path, bool option, oISerializable* identifier = nullptr, oISerializable* links = nullptr);
	bool SaveToTextFile(oCTStr<char> const& path, bool option, oISerializable* identifier = nullptr, oISerializable* links = nullptr);
	// Reads or writes the container; any of the three may be absent.
	static bool _ProcessSerializer(oISerializer& s, oCGameLevel* level, oISerializable* identifier, oISerializable* links);

	bool Serialize(oISerializer& s) override;
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override { return false; }
	// Every object gets this level; then "post-load" is sent.
	void OnPostLoad(oISerializerPostLoad& postLoad) override;
	bool GetHasPostLoad() const override { return true; }
	virtual void GameCheck(oSGameCheck::EType type, oCGameReport& report) const;

	// --- objects ------------------------------------------------------------------
	// Links the object to the level (and its game and scene), appends it.
	void AddGameObject(oCGameObject& object);
	// The caller owns the object afterwards.
	void RemoveGameObject(oCGameObject& object);
	// In buffer order, one "removed" after the whole batch; one pass over the
	// level, order of the others kept.
	void RemoveGameObjects(oCTBuffer<oCGameObject* const> const& objects);
	// Removes and destroys every object excluded from prefabs.
	void RemoveGameObjectsExcludedFromPrefab();
	// Null for an empty name; else the first object of that exact name.
	oCGameObject* FindGameObjectByName(oCTStr<char> const& name) const;
	oCGameObject* _ResolveLevelGo(oCTStr<char> const& name) const { return FindGameObjectByName(name); }
	oCGameObject* FindGameObjectByType(unsigned classId) const;
	oCGameObject* Sc_FindGo(oCTStr<char> const& name) const { return FindGameObjectByName(name); }
	// Gives the object newName, or (makeUnique) the first free "base_n".
	// False only when the name is taken and makeUnique is false.
	bool DoGameObjectNameChange(oCGameObject& object, oCTStr<char> const& newName, bool makeUnique);
	// Told by every object of the level whose name changed (however it
	// changed), so that renamings see the names as they are.
	void _OnGoRenamed(oCGameObject& object, oCTStr<char> const& oldName);

	oCTVector<oCGameObject*> const& GetGameObjects() const { return m_vpGameObjects; }

	// The hooks the scene may leave out or merge for every object of the
	// level (oIGameObject::_GetScenePlain), as the scene learnt them on its
	// last visit of them all, or 0 once an object or the list has changed
	// since (each object tells its level). Kept while the level is out of
	// any scene, so that joining one needs no visit to learn them.
	uint8_t _GetScenePlainAll() const
	{
		return m_pScenePlainObjects == m_vpGameObjects.GetData() && m_uScenePlainCount == m_vpGameObjects.GetLength() ? m_uScenePlainAll : 0;
	}
	void _KeepScenePlainAll(uint8_t all)
	{
		m_uScenePlainAll = all;
		m_pScenePlainObjects = m_vpGameObjects.GetData();
		m_uScenePlainCount = m_vpGameObjects.GetLength();
	}
	void _ForgetScenePlainAll() { m_uScenePlainAll = 0; }

	// --- extra objects (owned) ------------------------------------------------------
	void AddExtraObject(oISerializable& object);
	// The caller owns it afterwards.
	void RemoveExtraObject(oISerializable& object);
	oISerializable* FindExtraObjectByMetaClass(oIMetaClass const& meta) const;
	oCTVector<oISerializable*> const& GetExtraObjects() const { return m_vpExtraObjects; }

	// --- links ---------------------------------------------------------------------
	void _SetGame(oIGame& game);
	oIGame* GetGame() const { return m_pGame; }
	oCGameScene* GetScene() const { return m_pScene; }
	void _SetScene(oCGameScene* scene) { m_pScene = scene; }
	oCGameObject* GetParentGo() const { return m_pParentGo; }
	void SetParentGo(oCGameObject* parent) { m_pParentGo = parent; }
	bool IsVisibleFromParentGo() const;
	void SetMaster(bool master);
	bool IsMaster() const { return m_bMaster; }
	oCGoGraph* GetGraph() const { return m_pGraph; }

	// The file name the scene's streamer knows the level by, or empty.
	oCTString<char> FindNameFromSceneStreamer() const;
	// That name without ".level.ot"; nothing outside a scene.
	void AppendNameFromSceneStreamer(oCTString<char>& out) const;

	// Removes every graph node, destroys every object and extra object;
	// sends "cleared".
	void Clear();

	oCTCallSignal1<oCLevelModifEvent const&> m_oModifSignal;
	oCTCallSignal1<bool> m_oMasterSignal;

private:
	// A pasted component tells the level that it changed.
	friend class oCGoComponent;
	struct _oSNameIndex;

	void _NotifyChange(oSGameLevelChange::EType type);
	// Out of the scene, links cleared; still in the list.
	void _DetachGameObject(oCGameObject& object);
	bool _IsNameTaken(oCTStr<char> const& name) const;
	_oSNameIndex& _GrabNames() const;
	void _ForgetNames();
	void _DestroyGraph();
	void _TakeContentOf(oCGameLevel& from);
	// A container part that may not be asked for: read into target, or into
	// a stand-in of the class that is then dropped.
	static bool _ReadDiscardable(oISerializer& s, oISerializable* target, char const* className);

	oCGoGraph* m_pGraph = nullptr;
	mutable _oSNameIndex* m_pNameIndex = nullptr; // built on the first renaming
	oCTVector<oISerializable*> m_vpExtraObjects;
	oIGame* m_pGame = nullptr;
	oCGameObject* m_pParentGo = nullptr;
	oCGameScene* m_pScene = nullptr;
	bool m_bMaster = false;
	uint8_t m_uScenePlainAll = 0;
	oCTVector<oCGameObject*> m_vpGameObjects;
	oCGameObject* const* m_pScenePlainObjects = nullptr;
	unsigned m_uScenePlainCount = 0;
};
