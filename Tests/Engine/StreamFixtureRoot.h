#pragma once
// The fixture resource folder Data/Streams/ (cooked by the build) as the
// resource root, with its archives scanned and the libraries ready; shut
// down again by Close.

#include <gtest/gtest.h>

#include "Support/TestResourceRoot.h"

struct oCStreamFixtureRoot
{
	static void Open()
	{
		ASSERT_TRUE(oOpenResourceRoot(TARN_TEST_DATA "/Streams/"));
	}
	static void Close()
	{
		g_oLibraryManager.ShutDown();
		g_oArchiveManager.ShutDown();
	}
};
