/*
 * Tests meshes and geometries: reading stored versions, round trips in text and binary,
 * installation, bounding boxes and the debug draw. The helpers build small dynamic resources from
 * the bottom up: TriangleBuffer makes one triangle with a known box, NewMesh wraps it with an
 * optional material, and geometries collect such meshes. Install tests create a recording render
 * module first and compare the calls it noted. Geometry loads expected to fail read into
 * stand-alone objects, since a failed read resets its target.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "Math/GeometryRecorder.h"
#include "RecordingRenderModule.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Meshes/oSkeleton.h"
#include "ShaderTestSupport.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"

namespace
{
	// Adds nothing to the base fixture; a class of its own gives the mesh tests their suite name.
	class Mesh : public oCGraphicResourceTest
	{
	};
	class Geometry : public oCGraphicResourceTest
	{
	};
	// The triangle spans x to x + 1 and 0 to 1 in y, so each buffer's box is known: x = 3 ends at
	// (4, 1, 0). RecomputeBBox has to follow the vertices.
	oCTResourcePtr<oCMeshBuffer> TriangleBuffer(float x, float distance)
	{
		oCTResourcePtr<oCMeshBuffer> buffer = g_oMeshBufferLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
		buffer->GrabMeshes().GrabSingle().AddTriangleAndVertices(oCVec3(x, 0.f, 0.f), oCVec3(x + 1.f, 0.f, 0.f), oCVec3(x, 1.f, 0.f));
		buffer->RecomputeBBox();
		buffer->SetMaxDistanceBoneToVx(distance);
		return buffer;
	}

	oCTResourcePtr<oCMesh> NewMesh(float x, float distance, char const* name, bool withMaterial = true)
	{
		oCTResourcePtr<oCMesh> mesh = g_oMeshLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
		mesh->SetMeshBuffer(TriangleBuffer(x, distance));
		if (withMaterial)
		{
			oCTResourcePtr<oCMaterial> material = g_oMaterialLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
			// A set value that the round trip can look for in the material read back.
			material->SetAlphaMode(oCMaterial::AlphaMode::Additive);
			mesh->SetMaterial(material);
		}
		mesh->SetName(oCTStr<char>(name));
		return mesh;
	}

	oCTResourcePtr<oCGeometry> NewGeometry() { return g_oGeometryLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4)); }

	// Returns the mesh even when the read fails; ok holds the result and must be checked before
	// the mesh is used.
	oCTResourcePtr<oCMesh> LoadMesh(std::string const& data, bool binary, bool* ok)
	{
		oCTResourcePtr<oCMesh> mesh = g_oMeshLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
		*ok = oTestLoadObject(*mesh.Get(), data, binary);
		return mesh;
	}
}

TEST_F(Mesh, StoredVersionsReadEmbeddedAndReferencedMaterials)
{
	struct
	{
		char const* m_szFile;
		bool m_bEmbedded;
		char const* m_szName;
		char const* m_szWhy;
	} const rows[] = {
		{"Mesh.v0.ot", true, "", "before version 1 the material is always inline"},
		{"Mesh.v1.ot", false, "", "a referenced material is requested from its library"},
		{"Mesh.v2.ot", true, "Body", "the name follows the buffer"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		std::string const data = ShaderTestReadData(row.m_szFile);
		ASSERT_FALSE(data.empty()) << row.m_szFile;
		bool ok = false;
		oCTResourcePtr<oCMesh> mesh = LoadMesh(data, false, &ok);
		ASSERT_TRUE(ok);
		ASSERT_NE(mesh->UiGetMaterial(), nullptr);
		ASSERT_NE(mesh->UiGetMeshBuffer(), nullptr);
		EXPECT_EQ(mesh->UiGetMeshBuffer()->GetVertexCount(), 3u);
		EXPECT_EQ(mesh->UiGetMeshBuffer()->GetRequest().Get(), oCMeshBuffer::c_uRequestKeepRamData);
		EXPECT_EQ(oTestStr(mesh->GetName()), row.m_szName);
		// An inline material shows the values stored in the file. A referenced one has to be found
		// through its library, and without an archive only default content can be expected.
		if (row.m_bEmbedded)
		{
			EXPECT_EQ(mesh->UiGetMaterial()->GetAlphaMode(), unsigned(oCMaterial::AlphaMode::Blend));
			EXPECT_EQ(mesh->UiGetMaterial()->GetFaceCulling(), 1u);
		}
		else
			EXPECT_TRUE(mesh->UiGetMaterial()->IsDefaultLoaded()) << "no such archive: the default material stands in";
	}
}

TEST_F(Mesh, RoundTripsWithAndWithoutAMaterial)
{
	for (bool binary : {false, true})
	{
		oCTResourcePtr<oCMesh> source = NewMesh(2.f, 0.f, "Arm");
		bool ok = false;
		oCTResourcePtr<oCMesh> loaded = LoadMesh(oTestSaveObject(*source.Get(), binary), binary, &ok);
		ASSERT_TRUE(ok);
		ASSERT_NE(loaded->UiGetMaterial(), nullptr);
		EXPECT_NE(loaded->UiGetMaterial(), source->UiGetMaterial()) << "an inline material is a new one";
		EXPECT_EQ(loaded->UiGetMaterial()->GetAlphaMode(), unsigned(oCMaterial::AlphaMode::Additive));
		EXPECT_EQ(loaded->UiGetMeshBuffer()->GetBBox().m_v3Min.m_fX, 2.f);
		EXPECT_EQ(oTestStr(loaded->GetName()), "Arm");

		// No material: an empty reference, read back as no material.
		oCTResourcePtr<oCMesh> bare = NewMesh(0.f, 0.f, "Bare", false);
		// LoadMesh overwrites ok, so the check below judges this read and not the earlier one.
		oCTResourcePtr<oCMesh> back = LoadMesh(oTestSaveObject(*bare.Get(), binary), binary, &ok);
		ASSERT_TRUE(ok);
		EXPECT_EQ(back->UiGetMaterial(), nullptr);
		EXPECT_EQ(back->UiGetMeshBuffer()->GetVertexCount(), 3u);
	}
}

TEST_F(Mesh, InstallInstallsItsBufferAndMaterialOnce)
{
	oCRecordingRenderModule module;
	oCTResourcePtr<oCMesh> mesh = NewMesh(0.f, 0.f, "m");
	ASSERT_TRUE(mesh->InstallResource());
	// What the mesh needs is installed before the mesh itself.
	EXPECT_EQ(module.m_asCalls, (std::vector<std::string>{"InstallMeshBuffer", "InstallMaterial", "InstallMesh"}));
	ASSERT_TRUE(mesh->InstallResource());
	EXPECT_EQ(module.Count("InstallMeshBuffer"), 1) << "an installed buffer is not installed again";
	// Uninstalling does not mirror installing: the buffer goes with the mesh, the material does
	// not.
	ASSERT_TRUE(mesh->UninstallResource(false));
	EXPECT_FALSE(mesh->UiGetMeshBuffer()->IsInstalled());
	EXPECT_TRUE(mesh->UiGetMaterial()->IsInstalled()) << "the material stays installed";
	mesh->LoadDefault();
	EXPECT_TRUE(mesh->UiGetMeshBuffer()->IsDefaultLoaded());
}

// The whole tree inline: locators, two meshes and a skeleton.
TEST_F(Geometry, RoundTripsMeshesSkeletonAndLocators)
{
	oCTResourcePtr<oCGeometry> source = NewGeometry();
	source->_AddMesh(NewMesh(0.f, 0.5f, "a"));
	source->_AddMesh(NewMesh(3.f, 2.f, "b"));
	oCLocator& hand = source->GrabLocators().Add();
	hand.m_sName = oCTStrLiteral<char>("Hand_R");
	hand.m_sBoneName = oCTStrLiteral<char>("Arm");
	hand.m_mMatrix.SetTranslation(oCVec3(1.f, 2.f, 3.f));
	oCTResourcePtr<oCSkeleton> skeleton = g_oSkeletonLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
	// Bones are added between the Begin and End calls. Arm is the second bone, index 1, and names
	// Root, index 0, as its parent.
	skeleton->BeginModification();
	skeleton->_AddBone(oCTStrLiteral<char>("Root"));
	skeleton->_AddBone(oCTStrLiteral<char>("Arm")).m_uParent = 0;
	skeleton->EndModification();
	source->SetSkeleton(skeleton);
	for (bool binary : {false, true})
	{
		oCTResourcePtr<oCGeometry> loaded = NewGeometry();
		ASSERT_TRUE(oTestLoadObject(*loaded.Get(), oTestSaveObject(*source.Get(), binary), binary));
		ASSERT_EQ(loaded->GetMeshes().GetLength(), 2u);
		EXPECT_EQ(oTestStr(loaded->GetMeshes()[1]->GetName()), "b");
		ASSERT_NE(loaded->GetSkeleton().Get(), nullptr);
		EXPECT_NE(loaded->GetSkeleton().Get(), skeleton.Get());
		EXPECT_EQ(loaded->GetSkeleton()->FindBoneId(oCTStrLiteral<char>("Arm")), 1u);
		oCLocator const* found = loaded->FindLocatorByName(oCTStrLiteral<char>("Hand_R"), false);
		ASSERT_NE(found, nullptr);
		EXPECT_EQ(oTestStr(found->m_sBoneName), "Arm");
		EXPECT_EQ(found->m_mMatrix.GetTranslation(), oCVec3(1.f, 2.f, 3.f));
		// The boxes span x 0 to 1 and 3 to 4, so the union ends at 4; the distance is the larger
		// of 0.5 and 2. Neither is set by hand on the geometry.
		EXPECT_EQ(loaded->GetBBox().m_v3Max, oCVec3(4.f, 1.f, 0.f));
		EXPECT_FLOAT_EQ(loaded->GetMaxDistanceBoneToVx(), 2.f);
	}

	// A skeleton without bones is not written.
	skeleton->Unload();
	oCTResourcePtr<oCGeometry> loaded = NewGeometry();
	ASSERT_TRUE(oTestLoadObject(*loaded.Get(), oTestSaveObject(*source.Get(), true), true));
	// The source still points at the emptied skeleton, so null here means the writer left it out.
	EXPECT_EQ(loaded->GetSkeleton().Get(), nullptr);
}

TEST_F(Geometry, QueriesBoxesAndSorting)
{
	oCTResourcePtr<oCGeometry> g = NewGeometry();
	EXPECT_EQ(g->GetBBox().m_v3Min, oCVec3(0.f, 0.f, 0.f)) << "a new geometry's box is all zero";
	g->RecomputeBBox();
	// An inverted box, least corner above greatest, lets the first box merged in set both corners.
	// It differs from the zero box of a new or unloaded geometry.
	EXPECT_EQ(g->GetBBox().m_v3Min, oCVec3(FLT_MAX, FLT_MAX, FLT_MAX)) << "no mesh: the empty box";
	EXPECT_EQ(g->GetBBox().m_v3Max, oCVec3(-FLT_MAX, -FLT_MAX, -FLT_MAX));
	EXPECT_EQ(g->GetMaxDistanceBoneToVx(), 0.f);

	// Spans in x are 0 to 1, 5 to 6 and -2 to -1, so the union runs from -2 to 6. Of the distances
	// -1, 0.5 and 0 the largest counts. No RecomputeBBox call follows the additions, so _AddMesh
	// has to keep the box up to date.
	oCTResourcePtr<oCMesh> c = NewMesh(0.f, -1.f, "c"), a = NewMesh(5.f, 0.5f, "a"), b = NewMesh(-2.f, 0.f, "b");
	g->_AddMesh(c);
	g->_AddMesh(a);
	g->_AddMesh(b);
	EXPECT_EQ(g->GetBBox().m_v3Min.m_fX, -2.f);
	EXPECT_EQ(g->GetBBox().m_v3Max.m_fX, 6.f);
	EXPECT_EQ(g->GetMaxDistanceBoneToVx(), 0.5f) << "negative distances ignored";
	EXPECT_TRUE(g->ContainsBuffer(*a->UiGetMeshBuffer()));
	oCTResourcePtr<oCMeshBuffer> other = TriangleBuffer(0.f, 0.f);
	EXPECT_FALSE(g->ContainsBuffer(*other.Get()));

	oCTString<char> const two[] = {oCTString<char>("x"), oCTString<char>("y")};
	g->SortMeshesByName(oCTBuffer<oCTString<char> const>(two, 2));
	EXPECT_EQ(g->GetMeshes()[0].Get(), c.Get()) << "a name count other than the mesh count leaves the order";
	// Entry i names mesh i, here c, a, b. Ignoring case the order is alpha, Beta, Zeta, giving a,
	// b, c; by character codes Beta and Zeta would precede alpha and give b, c, a.
	oCTString<char> const names[] = {oCTString<char>("Zeta"), oCTString<char>("alpha"), oCTString<char>("Beta")};
	g->SortMeshesByName(oCTBuffer<oCTString<char> const>(names, 3));
	EXPECT_EQ(g->GetMeshes()[0].Get(), a.Get());
	EXPECT_EQ(g->GetMeshes()[1].Get(), b.Get());
	EXPECT_EQ(g->GetMeshes()[2].Get(), c.Get());
	EXPECT_EQ(oTestStr(g->DumpInfo()), "3 Meshes");

	oCLocator& locator = g->GrabLocators().Add();
	locator.m_sName = oCTStrLiteral<char>("Muzzle");
	EXPECT_NE(g->FindLocatorByName(oCTStrLiteral<char>("mUZZLE"), true), nullptr);
	EXPECT_EQ(g->FindLocatorByName(oCTStrLiteral<char>("mUZZLE"), false), nullptr);

	g->Unload();
	EXPECT_TRUE(g->GetMeshes().IsEmpty());
	EXPECT_EQ(g->GetBBox().m_v3Max, oCVec3(0.f, 0.f, 0.f));
}

TEST_F(Geometry, InstallInstallsEveryMesh)
{
	oCRecordingRenderModule module;
	oCTResourcePtr<oCGeometry> g = NewGeometry();
	g->_AddMesh(NewMesh(0.f, 0.f, "a"));
	// No material on the second mesh: it must still install.
	g->_AddMesh(NewMesh(1.f, 0.f, "b", false));
	ASSERT_TRUE(g->InstallResource());
	EXPECT_EQ(module.Count("InstallMesh"), 2);
	EXPECT_EQ(module.Count("InstallMeshBuffer"), 2);
	EXPECT_EQ(module.Count("InstallGeometry"), 1);
	ASSERT_TRUE(g->UninstallResource(false));
	EXPECT_EQ(module.Count("UninstallMesh"), 2);
	EXPECT_FALSE(g->GetMeshes()[0]->IsInstalled());
}

// A mesh count the bytes left cannot hold is refused before any mesh is made.
TEST_F(Geometry, AnnouncedMeshCountIsCheckedAgainstTheBytesLeft)
{
	oCTResourcePtr<oCGeometry> source = NewGeometry();
	source->_AddMesh(NewMesh(0.f, 0.f, "a"));
	std::string const whole = oTestSaveObject(*source.Get(), true);
	// No locators, one mesh, no skeleton, then the mesh's block.
	char const pattern[] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0x11, 0x11, char(0xBB), char(0xAA)};
	// Finds the counts by their bytes and not by a fixed offset, so the length of what precedes
	// them does not matter.
	size_t const at = whole.find(std::string(pattern, sizeof(pattern)));
	ASSERT_NE(at, std::string::npos);
	std::string data = whole;
	// The count is little-endian: 01 00 00 00 becomes 00 00 10 00, which is 16 * 65536 = 1048576.
	data[at + 4] = 0;
	data[at + 6] = 0x10; // 0x100000 meshes
	// Failed reads reset the object read into: these are stand-alone ones,
	// as the library's loads use (a library's resource is never reset).
	unsigned const before = g_oMeshLibrary.GetDynamicResources().m_uCount;
	oCGeometry loaded;
	EXPECT_FALSE(oTestLoadObject(loaded, data, true));
	// The library's count of dynamic meshes shows whether a mesh outlived the refused read; the
	// source's own mesh is already in it.
	EXPECT_EQ(g_oMeshLibrary.GetDynamicResources().m_uCount, before);
	EXPECT_TRUE(loaded.GetMeshes().IsEmpty());

	// Cut at every byte: false or true, never a crash, nothing left behind on failure.
	for (size_t cut = 0; cut < whole.size(); ++cut)
	{
		// Where a cut still loads, getting through the read is the whole check.
		oCGeometry partial;
		if (!oTestLoadObject(partial, whole.substr(0, cut), true))
		{
			EXPECT_TRUE(partial.GetMeshes().IsEmpty()) << cut;
			EXPECT_EQ(g_oMeshLibrary.GetDynamicResources().m_uCount, before) << cut;
		}
	}
}

// A geometry hands each mesh's buffer to the debug renderer with the
// caller's placement and options; a mesh without a buffer draws nothing.
TEST_F(Geometry, DebugDrawHandsEveryHeldBufferToTheRenderer)
{
	oCTResourcePtr<oCGeometry> g = NewGeometry();
	g->_AddMesh(NewMesh(0.f, 0.f, "a"));
	// Never given a buffer, and placed between two meshes that have one, so a draw that stopped at
	// it would miss the last.
	oCTResourcePtr<oCMesh> bare = g_oMeshLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
	g->_AddMesh(bare);
	g->_AddMesh(NewMesh(5.f, 0.f, "b"));
	oCMatrix4 placed;
	// Row 3 of the matrix holds the translation, so this moves the geometry by 7 in x.
	placed.m_af[3][0] = 7.f;
	oCImDrawOpt const options(oColors::Yellow);

	CGeometryRecorder r;
	g->DebugDrawAt(placed, r, options);
	ASSERT_EQ(r.m_aCalls.size(), 2u) << "the bare mesh is skipped";
	// Call i must come from mesh drawn[i]; index 1 is the bare mesh.
	unsigned const drawn[] = {0, 2};
	for (unsigned i = 0; i < 2; ++i)
	{
		SCOPED_TRACE(i);
		SGeometryDrawCall const& c = r.m_aCalls[i];
		EXPECT_EQ(c.m_sName, "MeshBuffer");
		// Compares addresses, so the recorded buffer must be the mesh's own and not a copy.
		EXPECT_EQ(c.m_pObject, &g->GetMeshes()[drawn[i]]->GetMeshBuffer());
		EXPECT_EQ(c.m_m4Matrix.GetTranslation(), oCVec3(7.f, 0.f, 0.f));
		EXPECT_EQ(c.m_oColor, oColors::Yellow);
	}
	r.m_aCalls.clear();
	bare->DebugDrawAt(placed, r, options);
	EXPECT_TRUE(r.m_aCalls.empty());
}
