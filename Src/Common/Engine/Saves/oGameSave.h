#pragma once
// oCGameSave: the snapshot of a running scene that a save file holds: the
// level being played (the scene's last master level) and the state save of
// the scene's state stores.
//
//     oCGameSave save;                        // one per slot, long-lived
//     save.SetScene(scene);
//     save.WriteSaveGameToFile(oCGameSave::GetSaveFilePath("Slot0.ob"), true);
//     ...
//     if (save.LoadGameSaveFromFile(path))    // the scene is not touched yet
//         save.ApplyToScene(true);            // the saved level, then its states
//     save.ClearScene();                      // before the scene goes away
//
// A save is always written in the binary object format, never in place: the
// whole file goes to a temporary file beside the target, is flushed to disk
// and renamed over it, and the folder is flushed so that the new name
// survives a power cut. A failed write leaves the previous save as it was.
// It is read in the binary format when its name ends with ".ob" (in any
// case), in the text format otherwise; a failed read leaves the save empty
// and reports the file.
//
// Applying with level reload swaps the scene's last master level for the
// saved one, every master read again from its file. It is refused before
// anything stops when the save names no level or the scene has no master;
// when the saved level does not load, the previous masters are loaded back,
// the scene restarts when it ran, and no stored state is applied.
//
// Main thread only.

#include "Engine/Saves/oStateSave.h"
#include "Resource/oResourceRef.h"

class oCGameScene;
class oCGameStreamer;
class oCGameLevel;
class oCGameReport;
class oIReadBinaryStream;

class oCGameSave : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCGameSave, oISerializable, 199100135)
public:
	// Saves written before the class took its id name this one.
	static constexpr unsigned c_uFormerClassId = 112423385;

	oCGameSave() = default;
	oCGameSave(oCGameSave const&) = delete;
	oCGameSave& operator=(oCGameSave const&) = delete;
	~oCGameSave() override { ClearScene(); }

	// The path of a save file of that name in the platform's user-data folder.
	static oCTString<char> GetSaveFilePath(oCTStr<char> const& fileName);
	// Whether the name ends with ".ob", ASCII letters in any case.
	static bool IsBinarySavePath(oCTStr<char> const& path);

	// Binds the save (and its state save) to the scene and its streamer.
	void SetScene(oCGameScene& scene);
	void ClearScene();
	oCGameScene* GetScene() const { return m_pScene; }
	// Empties the state save and the levels (and what a game's own save
	// adds beside them).
	virtual void Clear();

	// The levels become the scene's last master level (none when the scene
	// has no master); every store gets an entry and its values are captured.
	void SynchroCurrentSaveFromScene();
	// Writes the save (synchronised first when asked) atomically, binary.
	bool WriteSaveGameToFile(oCTStr<char> const& path, bool synchronise);
	// Empties the save, then reads it; false (save empty, file named in the
	// error) when the file does not open or read.
	bool LoadGameSaveFromFile(oCTStr<char> const& path);
	// The same from a binary stream, read from its beginning.
	bool LoadGameSaveFromStream(oIReadBinaryStream& stream);
	// See above; without reload only the stored states are applied. False
	// when nothing was applied.
	bool ApplyToScene(bool reloadLevels);
	// The stored states of that level (an empty name does nothing).
	void ApplyCurrentSaveToLevel(oCGameLevel& level, oCTStr<char> const& levelName);
	// Entries for new stores and the values of that level's stores, when the
	// level holds an object and the name is not empty.
	void ApplyCurrentLevelToSave(oCGameLevel& level, oCTStr<char> const& levelName);
	void GameCheck(oCGameReport& report) const { m_oStateSave.GameCheck(report); }
	void UiLoad() {}

	oCStateSave& GrabStateSave() { return m_oStateSave; }
	oCStateSave const& GetStateSave() const { return m_oStateSave; }
	oCTVector<oCResourceRef> const& GetLevels() const { return m_aLevels; }
	oCTVector<oCResourceRef>& GrabLevels() { return m_aLevels; }

	// The base part, the state save (embedded), the levels.
	bool Serialize(oISerializer& s) override;
	// Data stored under the former class id is read as this class.
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;

private:
	bool _FinishLoad(bool read, oCTStr<char> const& source);
	bool _ReloadLevels();

	oCStateSave m_oStateSave;
	oCTVector<oCResourceRef> m_aLevels;
	oCGameStreamer* m_pStreamer = nullptr;
	oCGameScene* m_pScene = nullptr;
};
