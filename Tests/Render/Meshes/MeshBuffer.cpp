/*
 * Exercises the life of a mesh buffer: reading stored versions, failing on cut files, saving
 * instances, uploading to the render module, and freeing the main memory copy. Vertices are
 * written through GrabMeshes, InstallResource uploads them, and later edits go between Lock and
 * Unlock, where the lock flags decide whether a new upload happens. A recording module stands in
 * for the renderer and counts the calls by name. The vertex count in memory and the installed
 * vertex count are separate figures, and several tests depend on that difference.
 */
#include <gtest/gtest.h>

#include <string>

#include "Kernel/Numbers/oColor.h"
#include "RecordingRenderModule.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Module/oRenderSettings.h"
#include "ShaderTestSupport.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"

namespace
{
	class MeshBuffer : public oCGraphicResourceTest
	{
	};
	// By default the request keeps the data in memory, so a test can still read the vertices after
	// an upload. Pass another request to test the freeing.
	oCTResourcePtr<oCMeshBuffer> NewBuffer(unsigned request = oCMeshBuffer::c_uRequestKeepRamData)
	{
		return g_oMeshBufferLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(request));
	}

	void ExpectBox(oCBox3 const& box, oCVec3 const& min, oCVec3 const& max)
	{
		EXPECT_EQ(box.m_v3Min, min);
		EXPECT_EQ(box.m_v3Max, max);
	}
}

// Hand-typed files of one triangle in each stored version.
TEST_F(MeshBuffer, StoredVersionsReadTheirFields)
{
	// The three stored box versions share these corners. Minimum and maximum have different
	// numbers on every axis, so a swapped component would show.
	oCVec3 const zero(0.f, 0.f, 0.f), min(-1.f, -2.f, -3.f), max(4.f, 5.f, 6.f);
	struct
	{
		char const* m_szFile;
		// When false, the file holds no box and both corners are expected at zero.
		bool m_bBox;
		float m_fDistance;
		char const* m_szWhy;
	} const rows[] = {
		{"MeshBuffer.v0.ot", false, 0.f, "the single mesh only: no box"},
		{"MeshBuffer.v2.ot", true, 0.f, "one float after the box, dropped; no distance before version 3"},
		{"MeshBuffer.v3.ot", true, 0.75f, "the mesh, the box, the distance"},
		{"MeshBuffer.v4.ot", true, 1.25f, "the several-meshes flag first"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		std::string const data = ShaderTestReadData(row.m_szFile);
		ASSERT_FALSE(data.empty()) << row.m_szFile;
		oCTResourcePtr<oCMeshBuffer> buffer = NewBuffer();
		// The last argument picks the text form, since these files are typed by hand.
		ASSERT_TRUE(oTestLoadObject(*buffer.Get(), data, false));
		EXPECT_EQ(buffer->GetVertexCount(), 3u);
		EXPECT_EQ(buffer->GetTriangleCount(), 1u);
		// The third vertex is compared because it proves the whole vertex list was read in step,
		// not just its count.
		EXPECT_EQ(buffer->GetMeshes().GetSingle().m_aVertices[2].m_v3Position, oCVec3(0.f, 3.f, 0.f));
		ExpectBox(buffer->GetBBox(), row.m_bBox ? min : zero, row.m_bBox ? max : zero);
		EXPECT_EQ(buffer->GetMaxDistanceBoneToVx(), row.m_fDistance);
		EXPECT_EQ(oTestStr(buffer->DumpInfo()), "3 Vx 1 Tri");
	}
}

TEST_F(MeshBuffer, CutFilesFailAndLeaveTheBufferEmpty)
{
	std::string const data = ShaderTestReadData("MeshBuffer.v3.ot");
	ASSERT_FALSE(data.empty());
	// Cut inside the vertices and just before the distance.
	for (std::string const& cut : {data.substr(0, data.find("f|(null)=3")), data.substr(0, data.rfind("f|(null)=0.75"))})
	{
		oCMeshBuffer buffer; // a failed read resets what it read into
		// The closing brace is put back after the cut, so the object ends properly but lacks
		// fields.
		EXPECT_FALSE(oTestLoadObject(buffer, cut + "}\n", false));
		// The second cut comes after a complete mesh, yet the count must still be 0: a late
		// failure also drops what was already read.
		EXPECT_EQ(buffer.GetVertexCount(), 0u);
	}
}

TEST_F(MeshBuffer, InstancesAreWrittenAsSeveralMeshesAndRoundTrip)
{
	oCTResourcePtr<oCMeshBuffer> source = NewBuffer();
	oCMatrix4 moved;
	moved.SetTranslation(oCVec3(10.f, 0.f, 0.f));
	oSTriangleMesh* rock = source->GrabMeshes().AddNewMesh(oCMatrix4::Identity);
	rock->AddTriangleAndVertices(oCVec3(0.f, 0.f, 0.f), oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f));
	// The second entry is the same triangle moved by 10 along x, which makes two instances and so
	// forces the several-meshes form.
	source->GrabMeshes().AddMesh(*rock, moved);
	source->RecomputeBBox();
	source->SetMaxDistanceBoneToVx(0.5f);
	for (bool binary : {false, true})
	{
		std::string const data = oTestSaveObject(*source.Get(), binary);
		if (!binary)
		{
			// The long pattern must be found where the first object header is, so the flag is the
			// very first field after the brace.
			EXPECT_EQ(data.find("Object=C0\n{\nb|(null)=1\n"), data.find("Object=C0")) << "several-meshes flag first, true";
		}
		oCTResourcePtr<oCMeshBuffer> loaded = NewBuffer();
		ASSERT_TRUE(oTestLoadObject(*loaded.Get(), data, binary));
		EXPECT_EQ(loaded->GetMeshes().GetInstances().GetLength(), 2u);
		EXPECT_EQ(loaded->GetVertexCount(), 6u);
		// The triangle spans x 0 to 1 and its moved copy 10 to 11, so the box must cover both and
		// end at x = 11.
		ExpectBox(loaded->GetBBox(), oCVec3(0.f, 0.f, 0.f), oCVec3(11.f, 1.f, 0.f));
		EXPECT_EQ(loaded->GetMaxDistanceBoneToVx(), 0.5f);
	}
	// An empty buffer stores one empty mesh and reads back empty.
	oCTResourcePtr<oCMeshBuffer> empty = NewBuffer(), back = NewBuffer();
	// Binary is enough here, as both forms were compared above.
	ASSERT_TRUE(oTestLoadObject(*back.Get(), oTestSaveObject(*empty.Get(), true), true));
	EXPECT_EQ(oTestStr(back->DumpInfo()), "0 Vx 0 Tri");
	EXPECT_TRUE(empty->GetMeshes().GetMeshes().IsEmpty()) << "saving did not grow the set";
}

TEST_F(MeshBuffer, InstallFlattensAndUnlockReinstallsAChangedBuffer)
{
	// Declared before the buffer, so it is destroyed after it.
	oCRecordingRenderModule module;
	oCTResourcePtr<oCMeshBuffer> buffer = NewBuffer();
	oSTriangleMesh* mesh = buffer->GrabMeshes().AddNewMesh(oCMatrix4::Identity);
	mesh->AddTriangleAndVertices(oCVec3(0.f, 0.f, 0.f), oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f));
	oCMatrix4 moved;
	moved.SetTranslation(oCVec3(0.f, 0.f, 2.f));
	buffer->GrabMeshes().AddMesh(*mesh, moved);
	ASSERT_TRUE(buffer->InstallResource());
	// Installing merges the two instances of 3 vertices into one mesh of 6, which is why
	// GrabSingle can be used for the edits below.
	EXPECT_TRUE(buffer->GetMeshes().IsFlattened());
	EXPECT_EQ(buffer->GetInstalledVertexCount(), 6u);
	EXPECT_EQ(module.Count("InstallMeshBuffer"), 1);

	// Nothing changed: no upload.
	buffer->Lock();
	// With no lock flag set, Unlock has nothing to send and the count stays at 1.
	buffer->Unlock();
	EXPECT_EQ(module.Count("InstallMeshBuffer"), 1);

	buffer->Lock();
	buffer->GrabMeshes().GrabSingle().m_aVertices[0].m_v3Position = oCVec3(-5.f, 0.f, 0.f);
	// Writing a vertex does not mark the buffer as changed; the flag does. Without it Unlock would
	// keep the old upload.
	buffer->AddLockFlags(oCMeshBuffer::c_uLockVertices);
	buffer->Unlock();
	// A changed buffer is uninstalled and then installed again, so each count rises by one.
	EXPECT_EQ(module.Count("UninstallMeshBuffer"), 1);
	EXPECT_EQ(module.Count("InstallMeshBuffer"), 2);
	EXPECT_EQ(buffer->GetBBox().m_v3Min.m_fX, -5.f) << "flag 1 recomputes the box";
	// Unlock clears the flags, so the next Lock starts with none.
	EXPECT_EQ(buffer->GetLockFlags(), 0u);

	buffer->Lock();
	buffer->InvalidateAllLockFlags();
	// Invalidating the flags sets the locked count to 0, and the Unlock that uploads again brings
	// it back to 6.
	EXPECT_EQ(buffer->GetLockedVertexCount(), 0u);
	buffer->Unlock();
	EXPECT_EQ(module.Count("InstallMeshBuffer"), 3);
	EXPECT_EQ(buffer->GetLockedVertexCount(), 6u);

	// A fixed box is kept.
	buffer->SetFixedBox(true);
	buffer->Lock();
	buffer->GrabMeshes().GrabSingle().m_aVertices[0].m_v3Position = oCVec3(-9.f, 0.f, 0.f);
	buffer->AddLockFlags(oCMeshBuffer::c_uLockVertices);
	buffer->Unlock();
	// The vertex now lies at x = -9, but the fixed box still ends at -5 from the earlier edit.
	EXPECT_EQ(buffer->GetBBox().m_v3Min.m_fX, -5.f);

	ASSERT_TRUE(buffer->UninstallResource(false));
	EXPECT_EQ(buffer->GetInstalledVertexCount(), 0u);
}

TEST_F(MeshBuffer, RamDataIsFreedAfterUploadOnlyWhenAsked)
{
	oCRecordingRenderModule module;
	struct
	{
		unsigned m_uRequest;
		// The global setting for this row; m_bKept is what must follow from it and the request
		// together.
		bool m_bKeepSetting;
		bool m_bKept;
		char const* m_szWhy;
	} const rows[] = {
		{oCMeshBuffer::c_uRequestKeepRamData, true, true, "kept by the request and the settings"},
		{0, true, true, "the settings keep mesh data"},
		{0, false, false, "neither keeps it"},
		{oCMeshBuffer::c_uRequestKeepRamData, false, true, "the request keeps it"},
		{oCMeshBuffer::c_uRequestKeepRamData | oCMeshBuffer::c_uRequestFreeRamData, true, false, "bit 0x20 always frees"},
	};
	// The settings are global and shared with other tests, so the value is saved here and put back
	// after the loop.
	bool const saved = oCRenderSettings::Get().m_bKeepMeshData;
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCRenderSettings::Grab().m_bKeepMeshData = row.m_bKeepSetting;
		oCTResourcePtr<oCMeshBuffer> buffer = NewBuffer(row.m_uRequest);
		buffer->GrabMeshes().GrabSingle().AddTriangleAndVertices(oCVec3(0.f, 0.f, 0.f), oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f));
		ASSERT_TRUE(buffer->InstallResource());
		// Freeing empties the memory copy, while the installed count below must stay at 3 in every
		// row.
		EXPECT_EQ(buffer->GetVertexCount(), row.m_bKept ? 3u : 0u);
		EXPECT_EQ(buffer->GetInstalledVertexCount(), 3u);
		unsigned long ram = 0, vram = 0;
		buffer->EstimateMemorySize(ram, vram);
		// 3 vertices of 48 bytes plus 12 for the one triangle make 156, whether or not the memory
		// copy was kept.
		EXPECT_EQ(vram, 3u * 48u + 12u);
	}
	oCRenderSettings::Grab().m_bKeepMeshData = saved;

	// A call named in this list is refused by the module, so the install fails and the installed
	// count must stay 0.
	module.m_asRefused.push_back("InstallMeshBuffer");
	oCTResourcePtr<oCMeshBuffer> refused = NewBuffer(0);
	EXPECT_FALSE(refused->InstallResource());
	EXPECT_EQ(refused->GetInstalledVertexCount(), 0u);
}

TEST_F(MeshBuffer, DefaultContentIsAUnitBox)
{
	oCTResourcePtr<oCMeshBuffer> buffer = NewBuffer();
	buffer->LoadDefault();
	EXPECT_TRUE(buffer->IsDefaultLoaded());
	EXPECT_GT(buffer->GetTriangleCount(), 0u);
	// A box of side 1 centred on the origin reaches 0.5 each way.
	ExpectBox(buffer->GetBBox(), oCVec3(-0.5f, -0.5f, -0.5f), oCVec3(0.5f, 0.5f, 0.5f));
	EXPECT_EQ(buffer->GetMeshes().GetSingle().m_aVertices[0].m_oColor, oColors::White);
	buffer->Unload();
	EXPECT_EQ(buffer->GetVertexCount(), 0u);
}
