#pragma once
// The fixture resource folder Data/Streams/ (cooked by the build) as the
// resource root, with its archives scanned and the libraries ready; shut
// down again by Close.

#include <gtest/gtest.h>

#include "Files/oConfigFile.h"
#include "Kernel/oPath.h"
#include "Resource/oArchive.h"
#include "Resource/oLibrary.h"

struct oCStreamFixtureRoot
{
	static void Open()
	{
		oCTString<char> root(TARN_TEST_DATA "/Streams/");
		oFilePath::SimplifyPath(root);
		g_oArchiveManager.Init(root);
		oCTString<char> settings(root);
		settings += "EngineSettings.ini";
		oCConfigFile config(settings);
		ASSERT_TRUE(g_oArchiveManager.ScanArchives(config));
		g_oLibraryManager.Init(g_oArchiveManager);
	}
	static void Close()
	{
		g_oLibraryManager.ShutDown();
		g_oArchiveManager.ShutDown();
	}
};
