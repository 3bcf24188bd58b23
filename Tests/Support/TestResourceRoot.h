#pragma once
// Opens a resource folder as the engine's resource root: archives scanned
// with the folder's own settings, libraries ready. Callers shut both managers
// down again.

#include "Files/oConfigFile.h"
#include "Kernel/Platform/oPath.h"
#include "Resource/oArchive.h"
#include "Resource/oLibrary.h"

inline bool oOpenResourceRoot(char const* folder)
{
	oCTString<char> root(folder);
	oFilePath::SimplifyPath(root);
	g_oArchiveManager.Init(root);
	oCTString<char> settings(root);
	settings += "EngineSettings.ini";
	oCConfigFile config(settings);
	bool const scanned = g_oArchiveManager.ScanArchives(config);
	g_oLibraryManager.Init(g_oArchiveManager);
	return scanned;
}
