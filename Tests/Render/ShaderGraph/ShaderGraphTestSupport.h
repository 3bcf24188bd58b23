#pragma once
// Shader-graph tests: a resource root in a temporary folder ("Root/", with
// its "@shaders/" archive and the sibling "CommonResources/"), graph files
// written as the editor stores them (the object "ShaderGraph"), and plug
// helpers.

#include <gtest/gtest.h>

#include <string>

#include "Files/oStream.h"
#include "Render/ShaderGraph/oShaderFxGraph.h"
#include "Resource/oArchive.h"
#include "Serialization/oTextSerializer.h"
#include "Support/TestFiles.h"

class ShaderGraphRootTest : public testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_FALSE(m_oDir.Path().empty());
		for (char const* folder : {"Root", "Root/@shaders", "Root/ShaderBlocks", "Root/ShaderNodes", "CommonResources",
				 "CommonResources/ShaderBlocks", "CommonResources/ShaderNodes"})
			ASSERT_TRUE(m_oDir.MakeFolder(folder));
		WriteFiles();
		m_sRoot = m_oDir.Path() + "Root/";
		g_oArchiveManager.Init(oCTStr<char>(m_sRoot.c_str()));
		g_oArchiveManager.ScanSources();
		m_bScanned = true;
	}
	void TearDown() override
	{
		if (m_bScanned)
			g_oArchiveManager.ShutDown();
	}
	// Files a test writes before the archives are scanned (paths from the
	// temporary folder, e.g. "Root/@shaders/x").
	virtual void WriteFiles() {}

	void Write(std::string const& path, std::string const& text) { ASSERT_TRUE(m_oDir.Write(path, text)) << path; }
	std::string Path(std::string const& relative) const { return m_oDir.Path() + relative; }

	oCTestTempDir m_oDir;
	std::string m_sRoot;

private:
	bool m_bScanned = false;
};

// Saves the graph as a graph file of the library stores it.
inline bool oTestSaveGraphFile(oCPixelShaderFxGraph& graph, std::string const& path)
{
	oCFileTextStream file;
	oCTextSaver saver;
	bool const ok = file.OpenAsWriteCreate(oCTStr<char>(path.c_str())) && saver.Open(file) && saver.ProcessObjectAndPointers(graph, "ShaderGraph");
	saver.Close();
	file.Close();
	return ok;
}

template <class P>
P& oTestPlugIn(oI2dGraphNode& node, char const* name)
{
	return node._AddPlugIn(*oNew<P>(), name);
}
template <class P>
P& oTestPlugOut(oI2dGraphNode& node, char const* name)
{
	return node._AddPlugOut(*oNew<P>(), name);
}

// "name:type" of each plug of the list, blank-separated.
inline std::string oTestPlugList(oCTVector<oI2dGraphPlug*> const& plugs)
{
	std::string text;
	for (oI2dGraphPlug const* plug : plugs)
		text += (text.empty() ? "" : " ") + oTestStr(plug->GetName()) + ":" + oTestStr(plug->GetTypeName());
	return text;
}
