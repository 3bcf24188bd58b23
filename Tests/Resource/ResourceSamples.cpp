/*
 * Supplies the resource tests with a resource class whose content is its cooked file's text, and
 * with helpers that bring the archive and library managers up on the fixture root and down again.
 * A scan initializes the archive manager first, since the library manager is then given that same
 * manager; shutdown goes the other way round. A global gtest environment calls the class
 * registry's startup functions before the first test and again, with false, after the last.
 */
#include "ResourceSamples.h"

#include <gtest/gtest.h>

#include "Files/oConfigFile.h"
#include "Files/oFile.h"
#include "Kernel/Platform/oApplication.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Platform/oPath.h"
#include "Reflection/oMetaClass.h"
#include "Kernel/Runtime/oStartupOrder.h"

oREGISTER_CLASS(oCTestTexture)

oCTLibrary<oCTestTexture> g_oTestTextureLibrary(true);

void oCTestTexture::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Test texture")); }

bool oCTestTexture::LoadFromCooking(oCTStr<char> const& path)
{
	oCTString<char> text;
	if (!oGetTextFileContent(path, text))
		return false;
	m_sContent.assign(text.GetPtr(), text.GetLength());
	m_sLoadedFrom.assign(path.GetPtr(), path.GetLength());
	return true;
}

std::string oTestResourceRoot()
{
	oCTString<char> root(TARN_TEST_DATA "/Root/");
	oFilePath::SimplifyPath(root);
	return std::string(root.GetPtr(), root.GetLength());
}

std::string oTestDataFolder(char const* name)
{
	oCTString<char> root(TARN_TEST_DATA "/");
	root += name;
	oFilePath::SimplifyPath(root);
	return std::string(root.GetPtr(), root.GetLength());
}

bool oTestScanFixture(char const* const* extraArguments, unsigned count)
{
	char const* argv[8] = {"TestResource"};
	for (unsigned i = 0; i < count && i < 7; ++i)
		argv[i + 1] = extraArguments[i];
	oCCommandLine commandLine(int(count + 1), argv);
	g_oArchiveManager.Init(oCTStr<char>(oTestResourceRoot().c_str()));
	oCConfigFile config(oCTStr<char>((oTestResourceRoot() + "EngineSettings.ini").c_str()));
	bool const result = g_oArchiveManager.ScanArchives(config);
	// Runs whatever the scan returned, so a failed scan also leaves both managers initialized for
	// oTestShutDownResources.
	g_oLibraryManager.Init(g_oArchiveManager);
	return result;
}

void oTestShutDownResources()
{
	g_oLibraryManager.ShutDown();
	g_oArchiveManager.ShutDown();
}

class oCResourceTestEnvironment : public ::testing::Environment
{
public:
	void SetUp() override
	{
		oCGlobalFunction::Sort();
		oCGlobalFunction::InvokeAll(true, oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
	}
	void TearDown() override
	{
		// The managers go down before the registry functions get their closing call.
		oTestShutDownResources();
		oCGlobalFunction::InvokeAll(false, oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
	}
};

// Static initialization registers the environment before RUN_ALL_TESTS starts; gtest owns the
// object and deletes it.
static ::testing::Environment* const g_pResourceTestEnvironment = ::testing::AddGlobalTestEnvironment(new oCResourceTestEnvironment);
