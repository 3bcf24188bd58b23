#pragma once
// A resource root in a temporary folder with the fixture texts of
// Data/Root cooked into it, the archive and library managers over it.

#include <gtest/gtest.h>

#include <string>

#include "Files/oConfigFile.h"
#include "Files/oFile.h"
#include "Kernel/Platform/oPath.h"
#include "Localization/oLocalText.h"
#include "Localization/oLocalTextCooking.h"
#include "Reflection/oMetaClass.h"
#include "Resource/oArchive.h"
#include "Support/TestFiles.h"

// A resource root in a temporary folder, with the fixture texts cooked into it.
class LocalizationTexts : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_sRoot = m_oDir.Path();
		ASSERT_FALSE(m_sRoot.empty());
		oCreateDirectory(oCTStr<char>((m_sRoot + "Texts/").c_str()), oSDirectoryCreate::AcceptExisting, true);
		for (char const* name : {"Texts/Menu~GAM.csv", "Texts/NoRaw.csv", "EngineSettings.ini"})
			oFile::CopyFile(oCTStr<char>((std::string(TARN_TEST_DATA) + "/Root/" + name).c_str()), oCTStr<char>((m_sRoot + name).c_str()));
		g_oArchiveManager.Init(oCTStr<char>(m_sRoot.c_str()));
		oCLocalTextCooker cooker;
		for (char const* path : {"Menu~GAM.csv", "NoRaw.csv"})
		{
			oCArchiveEntry* entry = g_oArchiveManager.FindArchiveEntry(oCResourceRef("Texts", path));
			if (!entry)
			{
				oCConfigFile config(oCTStr<char>((m_sRoot + "EngineSettings.ini").c_str()));
				g_oArchiveManager.ScanArchives(config);
				entry = g_oArchiveManager.FindArchiveEntry(oCResourceRef("Texts", path));
			}
			ASSERT_NE(entry, nullptr) << path;
			oCResourceCookingInfo info(*oCTRegisterClass<oCLocalText>::MetaClass(), *entry, c_sGenCookExtension, c_sCookingFolderName, nullptr,
				&oCCookingPlatform::PfmEditor);
			ASSERT_TRUE(cooker.Cook(oCCookingVariant(c_sGenCookExtension), info)) << path;
		}
		g_oLibraryManager.Init(g_oArchiveManager);
	}
	void TearDown() override
	{
		g_oLibraryManager.ShutDown();
		g_oArchiveManager.ShutDown();
		oLocal::_ClearKinds();
	}
	std::string Cooked(char const* name) const { return m_sRoot + "_Cooking/Texts/" + name; }

	oCTestTempDir m_oDir;
	std::string m_sRoot;
};
