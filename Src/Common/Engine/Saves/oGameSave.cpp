/*
 * Moves a game's state between a scene, a save object and a file. Synchronising fills the level
 * list and the state save from the scene, and writing serialises both to memory before a file is
 * touched. Loading fills the same members without changing the scene; ApplyToScene then pushes
 * them into it, after reloading the level if asked. Synchronising and applying need a bound scene.
 * Scene and streamer pointers are set and cleared together, so testing the scene covers both.
 */
#include "Engine/Saves/oGameSave.h"

#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Files/oFile.h"
#include "Files/oFileOpen.h"
#include "Files/oStream.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"
#include "Resource/oLibrary.h"
#include "Resource/oResourceRefSerialize.h"

void oCGameSave::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Game save"));
	meta.SetIcon(oIcons::Level);
}
oREGISTER_CLASS(oCGameSave)

oCTString<char> oCGameSave::GetSaveFilePath(oCTStr<char> const& fileName)
{
	oCTString<char> path(oFile::GetCurrentUserSaveGameDirectory());
	// No separator is added between the two, so the folder has to end with one.
	path += fileName;
	return path;
}

bool oCGameSave::IsBinarySavePath(oCTStr<char> const& path)
{
	// For "Slot0.OB" the length is 8, so the test starts at index 5: '.', then 'O' and 'B' lowered
	// to "ob", which gives true. Names under three characters are refused first, as the pointer
	// would otherwise start before the text.
	unsigned const n = path.GetLength();
	if (n < 3)
		return false;
	char const* end = path.GetPtr() + n - 3;
	// ASCII only: a locale must not change which format a save is read in.
	auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
	return end[0] == '.' && lower(end[1]) == 'o' && lower(end[2]) == 'b';
}

void oCGameSave::SetScene(oCGameScene& scene)
{
	if (m_pScene == &scene)
		return;
	// Leaves the former scene first, so that the state save is not bound to two scenes in turn
	// without a release.
	ClearScene();
	m_pScene = &scene;
	m_pStreamer = &scene.GrabStreamer();
	m_oStateSave.SetScene(scene);
}

void oCGameSave::ClearScene()
{
	if (!m_pScene)
		return;
	m_oStateSave.ClearScene();
	m_pScene = nullptr;
	m_pStreamer = nullptr;
}

void oCGameSave::Clear()
{
	m_oStateSave.Clear();
	m_aLevels.Clear();
}

void oCGameSave::SynchroCurrentSaveFromScene()
{
	if (!m_pScene)
		return;
	// Emptied first, so a scene without a master level leaves no level from an earlier capture.
	m_aLevels.Clear();
	oCTVector<oCResourceRef> const& masters = m_pStreamer->GetMasterLevels();
	if (!masters.IsEmpty())
		m_aLevels.AddCopy(masters.GetLast());
	// Entries come before values, so that a store new to the save has a place to receive its
	// values. The empty name stands for the stores of all levels.
	m_oStateSave.SynchroEntriesWithScene();
	m_oStateSave.SynchroValuesFromScene(oCTStr<char>());
}

bool oCGameSave::WriteSaveGameToFile(oCTStr<char> const& path, bool synchronise)
{
	// Without a bound scene this changes nothing, and the present content is written.
	if (synchronise)
		SynchroCurrentSaveFromScene();
	// The path comes as a pointer with a length; the file calls and the "%s" messages below need a
	// terminated string.
	oCTString<char> const target(path);
	oCMemoryBinaryStream image;
	if (!oISerializable::SaveContentToBinaryStream(*this, image))
	{
		oReportError("Game save", "the save for '%s' could not be written to memory", target.GetPtr());
		return false;
	}
	// Never in place: the whole image goes to a temporary file that replaces
	// the target only once it is on disk. Those of earlier writes killed
	// before their rename go first.
	oFile::RemoveStaleReplaceTemporaries(target.GetPtr());
	oFileHandle handle = nullptr;
	char tempPath[4096];
	if (!oFile::BeginReplaceFile(target.GetPtr(), handle, tempPath, sizeof(tempPath)))
	{
		oReportError("Game save", "'%s' cannot be written (no temporary file beside it)", target.GetPtr());
		return false;
	}
	bool const written = oFile::WriteFile(handle, image.GetContent().GetData(), image.GetLength());
	// Called after a failed write too: the last argument decides whether the temporary file may
	// replace the target.
	if (!oFile::EndReplaceFile(handle, tempPath, target.GetPtr(), written))
	{
		oReportError("Game save", "'%s' could not be written: the previous save is kept", target.GetPtr());
		return false;
	}
	// By now the target already holds the new save; false here means that its new name may not
	// survive a power cut.
	if (!oFile::SyncFolderOf(target.GetPtr()))
	{
		oReportError("Game save", "'%s' was written but its folder could not be flushed to disk", target.GetPtr());
		return false;
	}
	return true;
}

bool oCGameSave::_FinishLoad(bool read, oCTStr<char> const& source)
{
	if (read)
		return true;
	// Printed with an explicit length, because the source name need not be terminated.
	oReportError("Game save", "'%.*s' cannot be read: the file is missing, cut or corrupt", int(source.GetLength()), source.GetPtr());
	return false;
}

bool oCGameSave::LoadGameSaveFromFile(oCTStr<char> const& path)
{
	oCGameScene* const scene = m_pScene;
	Clear();
	bool const read = oISerializable::LoadContentFromFile(*this, path, IsBinarySavePath(path));
	if (!read)
	{
		// A refused read may have rebuilt this object in place: it is bound
		// again, and left empty.
		Clear();
		if (scene && m_pScene != scene)
			SetScene(*scene);
	}
	return _FinishLoad(read, path);
}

bool oCGameSave::LoadGameSaveFromStream(oIReadBinaryStream& stream)
{
	oCGameScene* const scene = m_pScene;
	Clear();
	// Rewound so that the read does not depend on where the caller left the stream.
	stream.SeekToBeginning();
	bool const read = oISerializable::LoadContentFromBinaryStream(*this, stream);
	if (!read)
	{
		Clear();
		if (scene && m_pScene != scene)
			SetScene(*scene);
	}
	return _FinishLoad(read, stream.GetDebugDataSourceName());
}

bool oCGameSave::_ReloadLevels()
{
	// Refused before anything stops: without a saved level or a master to
	// replace, the scene would be left stopped and empty.
	if (m_aLevels.IsEmpty())
	{
		oReportError("Game save", "the save names no level: it is not applied");
		return false;
	}
	// A copy, not a reference: the streamer's own list is emptied below, and this one is needed to
	// restore the levels.
	oCTVector<oCResourceRef> const previous(m_pStreamer->GetMasterLevels());
	if (previous.IsEmpty())
	{
		oReportError("Game save", "the scene has no master level to replace: the save is not applied");
		return false;
	}
	oCGameScene& scene = *m_pScene;
	// Recorded before the stop, since it decides whether the scene is started again at the end.
	bool const started = scene.IsStarted();
	if (started)
		scene.GameStop();
	scene._CallAsyncMasterLevelChangingSignal(m_aLevels[0]);
	// Only the last master changes: with masters A and B and a saved level C, the scene gets A and
	// C, and goes back to A and B if that fails.
	oCTVector<oCResourceRef> wanted(previous);
	wanted.GetLast() = m_aLevels[0];
	// Every level is unloaded, so that each is read again from its file.
	m_pStreamer->RemoveAllMasterLevels();
	g_oLibraryManager.FlushPendingResources(true);
	bool const loaded = m_pStreamer->ReplaceMasterLevels(wanted.GetBuffer());
	if (!loaded)
	{
		oCTString<char> const& path = m_aLevels[0].GetPath();
		oReportError("Game save", "the saved level '%s' does not load: the previous levels are loaded back", path.GetPtr());
		// The way back starts from an empty list as well, whatever the failed attempt left loaded.
		m_pStreamer->RemoveAllMasterLevels();
		g_oLibraryManager.FlushPendingResources(true);
		if (!m_pStreamer->ReplaceMasterLevels(previous.GetBuffer()))
			oReportError("Game save", "the previous levels do not load again either");
	}
	// Runs after success and failure alike, so a scene that was running is not left stopped. The
	// result still tells ApplyToScene whether to apply the states.
	if (started)
		scene.GameStart();
	return loaded;
}

bool oCGameSave::ApplyToScene(bool reloadLevels)
{
	if (!m_pScene)
	{
		oReportError("Game save", "the save is bound to no scene: it is not applied");
		return false;
	}
	// The reload comes first because it replaces the level's objects; states applied before it
	// would be lost with the old ones.
	if (reloadLevels && !_ReloadLevels())
		return false;
	m_oStateSave.ApplyToScene(oCTStr<char>());
	// The notice and the node update follow the states, so both work on the restored values.
	m_pScene->SaveLoaded();
	m_pScene->GrabSceneGraph().ForceUpdateAllNodes();
	return true;
}

void oCGameSave::ApplyCurrentSaveToLevel(oCGameLevel& level, oCTStr<char> const& levelName)
{
	// An empty name would mean all levels to the state save, so it is refused here instead of
	// being passed on.
	if (levelName.IsNotEmpty() && m_pScene)
		m_oStateSave.ApplyToScene(levelName);
}

void oCGameSave::ApplyCurrentLevelToSave(oCGameLevel& level, oCTStr<char> const& levelName)
{
	if (level.GetGameObjects().IsEmpty() || levelName.IsEmpty() || !m_pScene)
		return;
	// Entries are brought up to date for the whole scene, but values are captured only for the
	// named level.
	m_oStateSave.SynchroEntriesWithScene();
	m_oStateSave.SynchroValuesFromScene(levelName);
}

bool oCGameSave::Serialize(oISerializer& s)
{
	// Cleared before a read, so that levels held earlier do not remain if the read stops before
	// the list.
	if (!s.IsSaving())
		m_aLevels.Clear();
	// The same order serves saving and loading, and the chain stops at the first part that fails.
	return oISerializable::Serialize(s) && s.Serialize(m_oStateSave, "m_oStateSave") &&
		   oSTSerialize<oCTVector<oCResourceRef>>::Serialize(s, m_aLevels, "m_aLevels");
}

bool oCGameSave::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	// The former id is tried first; any other change of hierarchy is left to the base class.
	return info.HandleClassIdChange(c_uFormerClassId, c_uClassId) || oISerializable::OnLoadingChangedClassHierarchy(info);
}

// --- the scene's own save ---------------------------------------------------------------

bool oCGameScene::SaveCurrentState(oCTStr<char> const& path)
{
	// A temporary save, bound only for this write. It is unbound explicitly once written, which
	// makes the ClearScene in its destructor do nothing.
	oCGameSave save;
	save.SetScene(*this);
	bool const written = save.WriteSaveGameToFile(path, true);
	save.ClearScene();
	return written;
}
