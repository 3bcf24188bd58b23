/*
 * Drives the importing and exporting entry points of the resource interfaces, which pick the class
 * to call from the registered classes. The test classes are registered at the end of the
 * declarations, and no test creates an importer or exporter itself, so a result can come only
 * through that lookup. Import cases go through the gathering of extensions and then _TryImport,
 * with a real archive folder on disk behind them. The export case hands over allocated objects and
 * checks both the written file and the objects' destruction.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/oFile.h"
#include "Resource/oArchive.h"
#include "Resource/oResource.h"
#include "Resource/oResourceImporter.h"
#include "Serialization/oSerializer.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"

// The importer and exporter dispatch, through one test importer that
// answers for a test mesh class only and one test exporter.

namespace
{
	class CImportTestMesh : public oIResource
	{
		oREFLECTED_VIRTUAL_CLASS(CImportTestMesh, oIResource, 0x7E573101)
	public:
		bool Serialize(oISerializer& s) override
		{
			return oIResource::Serialize(s) && s.Serialize(m_sContent, "Content");
		}
		oCTString<char> m_sContent;
	};

	class CImportTestImporter : public oIResourceImporter
	{
		oREFLECTED_VIRTUAL_CLASS(CImportTestImporter, oIResourceImporter, 0x7E573102)
	public:
		// Declines by path prefix, not by extension: "refused.tmesh" matches an offered pattern
		// and must still fail to import.
		bool CanImport(oCResourceImportParams const& params, oIMetaClass const&) override
		{
			return !params.m_oRef.GetPath().StartsWith("refused");
		}
		// Builds the content from the reference's path without opening a file, so "rock.tmesh"
		// gives "imported rock.tmesh". The casts are unchecked: the resource must be a
		// CImportTestMesh, the one class this importer offers extensions for.
		bool Import(oCResourceImportParams const& params, oIMetaClass const&, oIResource& resource) override
		{
			static_cast<CImportTestMesh&>(resource).m_sContent = "imported ";
			static_cast<CImportTestMesh&>(resource).m_sContent += params.m_oRef.GetPath();
			return true;
		}
		// Compares metaclass addresses and leaves the output untouched for other classes. Patterns
		// are separated by semicolons.
		void GetFileExtensions(oIMetaClass const& resourceClass, oCTString<char>& out) override
		{
			if (&resourceClass == oCTRegisterClass<CImportTestMesh>::MetaClass())
				out = "*.tmesh;*.tmsh";
		}
	};

	// An object handed to the exporter; counts its destructions.
	class CExportTestNode : public oISerializable
	{
		oREFLECTED_VIRTUAL_CLASS(CExportTestNode, oISerializable, 0x7E573103)
	public:
		~CExportTestNode() override { ++ms_iDestroyed; }
		int m_iValue = 0;
		// Shared by all nodes, so a test must reset it before the step it measures.
		static inline int ms_iDestroyed = 0;
	};

	class CExportTestExporter : public oIResourceExporter
	{
		oREFLECTED_VIRTUAL_CLASS(CExportTestExporter, oIResourceExporter, 0x7E573104)
	public:
		// Writes one line per node in buffer order: values 10 and 11 give "10\n11\n". The cast is
		// unchecked, so each node must hold a CExportTestNode. A failed write is the only failure
		// reported.
		bool Export(oCTBuffer<oSResourceExportNode const> const& nodes, oCTStr<char> const& path) override
		{
			std::string text;
			for (oSResourceExportNode const& node : nodes)
				text += std::to_string(static_cast<CExportTestNode*>(node.m_pObject)->m_iValue) + "\n";
			return oWriteTextFile(path, oCTStr<char>(text.c_str()));
		}
	};
} // namespace

// The reflection macro declares these functions, so each class needs a definition even with
// nothing to add.
void CImportTestMesh::StaticConstructor(oCMetaClass&) {}
void CImportTestImporter::StaticConstructor(oCMetaClass&) {}
void CExportTestNode::StaticConstructor(oCMetaClass&) {}
void CExportTestExporter::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(CImportTestMesh)
oREGISTER_CLASS(CImportTestImporter)
oREGISTER_CLASS(CExportTestNode)
oREGISTER_CLASS(CExportTestExporter)

TEST(ResourceImporters, InterfacesRegister)
{
	oSTestClassRegistration const rows[] = {
		{"oIResourceImporter", 31877127, nullptr, 1, 0, true},
		{"oIResourceExporter", 31877128, nullptr, 1, 0, true},
		{"oIResourceAccess", 9053, "oIAccess", 1, 0, true},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	oSResourceAccessButton button;
	button.Set("Open", "Open source", "Editor/Icon/Open");
	EXPECT_EQ(oTestStr(button.m_sName), "Open");
	EXPECT_EQ(oTestStr(button.m_sLabel), "Open source");
	EXPECT_EQ(oTestStr(button.m_sIcon), "Editor/Icon/Open");
}

TEST(ResourceImporters, ExtensionsAreGatheredPerClass)
{
	// The old text shows that gathering replaces the string and does not append to it.
	oCTString<char> extensions("stale");
	oIResourceImporter::RegisterClassExtensions(*oCTRegisterClass<CImportTestMesh>::MetaClass(), extensions);
	EXPECT_EQ(oTestStr(extensions), "*.tmesh;*.tmsh");
	// The string still holds the patterns of the first call, so the empty result shows that it is
	// cleared even when nothing is found.
	oIResourceImporter::RegisterClassExtensions(*oCTRegisterClass<CExportTestNode>::MetaClass(), extensions);
	EXPECT_EQ(oTestStr(extensions), "") << "no importer answers for that class";
}

TEST(ResourceImporters, EntriesDispatchByExtension)
{
	// The engine's own files load from their source file through the
	// object formats, whatever importers exist.
	oCTestTempDir dir;
	// The temporary folder becomes the resource root, and its "Meshes" subfolder is the archive
	// the references below name.
	g_oArchiveManager.Init(oCTStr<char>(dir.Path().c_str()));
	oCreateDirectory(oCTStr<char>((dir.Path() + "Meshes/").c_str()), oSDirectoryCreate::AcceptExisting, true);
	{
		CImportTestMesh stored;
		stored.m_sContent = "from the object file";
		for (char const* name : {"Meshes/rock.ogeo", "Meshes/walk.oanm"})
			ASSERT_TRUE(oISerializable::SaveContentToFile(stored, oCTStr<char>((dir.Path() + name).c_str()), true));
	}
	// This file exists but cannot be parsed, while "gone.ogeo" is never written: two different
	// ways to fail.
	ASSERT_TRUE(oWriteTextFile(oCTStr<char>((dir.Path() + "Meshes/bad.ogeo").c_str()), "not an object file"));

	struct oSCase
	{
		char const* m_szPath;
		bool m_bLoaded;
		char const* m_szContent;
		char const* m_szWhy;
	};
	// The .tmesh and .tmsh rows have no file on disk; they load because the test importer reads
	// nothing but the path.
	oSCase const cases[] = {
		{"rock.ogeo", true, "from the object file", "a geometry file of the engine"},
		{"walk.oanm", true, "from the object file", "an animation file of the engine"},
		{"bad.ogeo", false, "", "an engine file that does not read"},
		{"gone.ogeo", false, "", "an engine file that is not there"},
		{"rock.tmesh", true, "imported rock.tmesh", "the importer's first pattern"},
		{"rock.tmsh", true, "imported rock.tmsh", "its second pattern"},
		{"rock.obj", false, "", "no importer accepts the extension"},
		{"refused.tmesh", false, "", "the importer declines these parameters"},
	};
	oIMetaClass const& meshClass = *oCTRegisterClass<CImportTestMesh>::MetaClass();
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		// A new mesh for each case, so content left by one cannot satisfy the next, and a failed
		// case must leave it empty.
		CImportTestMesh mesh;
		oCResourceImportParams params;
		params.m_oRef.Set(oCTStrLiteral<char>("Meshes"), oCTStr<char>(c.m_szPath));
		EXPECT_EQ(oIResourceImporter::_TryImport(params, meshClass, mesh), c.m_bLoaded);
		EXPECT_EQ(oTestStr(mesh.m_sContent), c.m_szContent);
	}
	g_oArchiveManager.ShutDown();
}

TEST(ResourceImporters, ExportAllWritesThroughTheExporterAndDestroysTheNodes)
{
	oCTestTempDir dir;
	std::string const path = dir.Path() + "out.txt";
	oSResourceExportNode nodes[2];
	for (int i = 0; i < 2; ++i)
	{
		// Allocated with oNew and never deleted here, since ExportAll takes over the destruction.
		CExportTestNode* node = oNew<CExportTestNode>();
		node->m_iValue = 10 + i;
		nodes[i].m_pObject = node;
	}
	CExportTestNode::ms_iDestroyed = 0;
	EXPECT_TRUE(oIResourceExporter::ExportAll(oCTBuffer<oSResourceExportNode>(nodes), oCTStr<char>(path.c_str())));
	EXPECT_EQ(oTestReadFile(path), "10\n11\n");
	EXPECT_EQ(CExportTestNode::ms_iDestroyed, 2);
	// The pointer is cleared in the caller's own array, so no dangling node is left behind.
	EXPECT_EQ(nodes[0].m_pObject, nullptr);
}
