#pragma once
// Shared pieces of the resource tests: a cooked test resource class with its
// library, the fixture resource root and the test fixture that shuts the
// archive and library managers down.

#include <gtest/gtest.h>

#include <string>

#include "Support/TestFiles.h"

#include "Resource/oArchive.h"
#include "Resource/oLibrary.h"

// A resource that uses cooking: its cooked file's text becomes its content.
class oCTestTexture : public oIResource
{
	oREFLECTED_VIRTUAL_CLASS(oCTestTexture, oIResource, 0x7E570001)
public:
	bool UsesCooking() const override { return true; }
	bool LoadFromCooking(oCTStr<char> const& path) override;
	void LoadDefault() override
	{
		oIResource::LoadDefault();
		m_sContent = "<default>";
	}
	void Unload() override
	{
		m_sContent.clear();
		oIResource::Unload();
	}
	std::string m_sContent;
	std::string m_sLoadedFrom;
};

extern oCTLibrary<oCTestTexture> g_oTestTextureLibrary;

std::string oTestResourceRoot();               // the fixture root, ending with '/'
std::string oTestDataFolder(char const* name); // a simplified path under the test data
// Init and folder scan of the fixture root with cook entries; returns the scan's result.
bool oTestScanFixture(char const* const* extraArguments = nullptr, unsigned count = 0);
void oTestShutDownResources();

// Every resource test leaves the archive and library managers shut down, also
// when one of its ASSERTs failed, so no scan reaches the next test.
class oCResourceTest : public ::testing::Test
{
protected:
	void TearDown() override { oTestShutDownResources(); }
};
