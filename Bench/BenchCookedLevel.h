#pragma once
// The build's cooked resources opened as the game opens them (archives,
// libraries, the game's navigation flags), and one cooked level read from
// the cooker's output as the game reads a level: its game stream, then the
// level from it. TARN_RESOURCES names the resource folder (the bench's
// compile definition); the bench depends on TarnCookResources.

#include <fstream>
#include <iterator>
#include <string>

#include "Detour/Flags/oDetourFlags.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameStream.h"
#include "Files/oStream.h"
#include "Support/TestResourceRoot.h"
#include "Tarn/App/oK7CommonGame.h"

inline void oBenchOpenTarnResources()
{
	g_oDetourFlagsMgr.SetSerializeHook(&_oK7SerializeDetourFlags);
	oOpenResourceRoot(TARN_RESOURCES "/");
}

inline void oBenchCloseTarnResources()
{
	g_oLibraryManager.RegisterAllLibraries();
	g_oLibraryManager.ShutDown();
	g_oArchiveManager.ShutDown();
	g_oDetourFlagsMgr.SetSerializeHook(nullptr);
}

// The cooked stream of a level ("Levels/Road/Road.level.ot": its path in the
// resource folder).
inline std::string oBenchCookedLevelPath(char const* level) { return std::string(TARN_RESOURCES) + "/_Cooking/" + level + ".GameStream.gen"; }

// The cooked level read into the stream and the level; false when its file
// is missing or either does not load.
inline bool oBenchReadCookedLevel(char const* level, oCGameStream& stream, oCGameLevel& into)
{
	std::ifstream in(oBenchCookedLevelPath(level), std::ios::binary);
	if (!in)
		return false;
	std::string const cooked((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	oCMemoryBinaryStream memory;
	memory.Write(cooked.data(), cooked.size());
	memory.SeekToBeginning();
	return oISerializable::LoadContentFromBinaryStream(stream, memory) && into.LoadFromGameStream(stream);
}
