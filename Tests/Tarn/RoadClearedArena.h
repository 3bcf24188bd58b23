#pragma once
// The arena as a player who has cleared it finds it, for the roads that walk
// through it without fighting: the cleared arena's save (the debug stream
// _DebugSaves/Arena_Cleared.ob under the resource root, which the game's
// saver wrote from a cleared arena: K7ArenaGate) is applied to the arena's
// saved objects the first frame they are there, as a loaded save applies
// its states: the waves' end on, the exit gate open, the lever free.
//
//     oCRoadClearedArena m_oCleared;
//     m_oCleared.Frame(scene);                          // every frame, before the walk
//     if (m_oCleared.Applied()) ...;

#include <gtest/gtest.h>

#include "Files/oStream.h"
#include "Game/Saves/oSavesManager.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Tarn/FrontEnd/Menus/oK7DebugSaveSelectMenus.h"
#include "Tarn/FrontEnd/oK7PlayerProgression.h"
#include "Tarn/Scene/oK7GameScene.h"

class oCRoadClearedArena
{
public:
	// True the frame the states are applied: the first one the arena's
	// waves' entity is there.
	bool Frame(oCK7GameScene& scene)
	{
		if (m_bApplied || !scene.FindGameObjectByNameAndType(oCTStrLiteral<char>("GruntSpawner"), oCEntitySpawnerGo::c_uClassId))
			return false;
		m_bApplied = true;
		oCTString<char> path = oK7GetDevSavesDirectory(c_szK7DebugSavesFolder);
		path += "Arena_Cleared.ob";
		oCMemoryBinaryStream bytes;
		oCK7GameSave save;
		m_bRead = bytes.ReadFileContent(path, false) && oCSaveHelper::LoadObjectFromBinaryStream(save, bytes);
		EXPECT_TRUE(m_bRead) << "the cleared arena's save " << path.GetPtr();
		if (!m_bRead)
			return true;
		save.SetScene(scene);
		save.GrabStateSave().ApplyToScene(oCTStrLiteral<char>("arena"));
		save.ClearScene();
		return true;
	}
	bool Applied() const { return m_bApplied && m_bRead; }

private:
	bool m_bApplied = false;
	bool m_bRead = false;
};
