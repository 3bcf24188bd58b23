// The fuzz corpus of the mesh readers: seeds of meshes and layers in every
// stored form, and the inputs that once failed, replayed once. With
// TARN_WRITE_MESH_SEEDS set the seeds are written again.

#include "Fuzz/MeshesFuzzEntry.h"
#include "MeshesTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
	// Beside the module's data folder, which need not exist.
	std::string MeshesCorpusFolder(char const* kind)
	{
		// The data path is cut at its last slash, so "a/Data" with kind "Text" gives
		// "a/Fuzz/CorpusText". The path must hold a slash: without one rfind returns npos and
		// resize throws.
		std::string folder = TARN_TEST_DATA;
		folder.resize(folder.rfind('/'));
		return folder + "/Fuzz/Corpus" + kind;
	}

	std::vector<std::string> MeshesCorpusFiles(char const* kind)
	{
		std::vector<std::string> out;
		std::error_code error;
		// With the error_code overload a folder that cannot be opened gives an empty list instead
		// of an exception, and the test's checks for empty lists then report it. The order of the
		// entries is unspecified.
		for (auto const& entry : std::filesystem::directory_iterator(MeshesCorpusFolder(kind), error))
			out.push_back(entry.path().string());
		return out;
	}

	std::string MeshesCorpusRead(std::string const& path)
	{
		// Binary mode keeps line ends and zero bytes as stored. A file that does not open reads as
		// an empty string.
		std::ifstream in(path, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}

	// A small mesh with bone names and layers, every form set as given.
	void MeshesSeedMesh(oSTriangleMesh& m, unsigned triangleForm, unsigned vertexForm, unsigned layerForm)
	{
		m.AddBox(oCVec3(-1.f, 0.f, -1.f), oCVec3(1.f, 2.f, 1.f), oCColor(0.5f, 0.25f, 1.f, 1.f), true);
		m.GenerateNormals();
		m.ComputeTangentBinormals();
		m.m_asBoneNames.AddCopy(oCTString<char>("root"));
		m.m_asBoneNames.AddCopy(oCTString<char>("tip"));
		// Both layers are added after the box, because the loop below indexes them by vertex
		// without resizing them.
		oCVec2VertexLayer* uv = m.AddVertexLayerT<oCVec2VertexLayer>(oIVertexLayer::c_sNameUV1);
		oCSkinningVertexLayer* skin = m.AddVertexLayerT<oCSkinningVertexLayer>(oIVertexLayer::c_sNameSkinning);
		for (unsigned i = 0; i < m.GetNbVertices(); ++i)
		{
			uv->m_aData[i] = m.m_aVertices[i].m_v2TexCoord * 2.f;
			oSSkinningWeights& w = skin->m_aData[i];
			// Form 0 ties every vertex to bone 0, form 1 alternates bones 0 and 1 at full weight,
			// and form 2 adds bone 1 at 0.25 beside 0.75. The weights sum to 1 and the indices
			// stay within the two bone names.
			w.m_auBone[0] = uint8_t(layerForm == 0 ? 0 : i % 2);
			w.m_afWeight[0] = layerForm == 2 ? 0.75f : 1.f;
			if (layerForm == 2)
				w.m_auBone[1] = 1, w.m_afWeight[1] = 0.25f;
		}
		m.SetTrianglesSerializationFormat(oSTriangleMeshTriangleSerializationFormat::EType(triangleForm));
		m.SetVertexSerializationFormat(oSTriangleMeshVertexSerializationFormat::EType(vertexForm));
		// These two layers take form 0 or 1, so layer forms 1 and 2 both map to 1. The tangent
		// layer takes the number unchanged.
		uv->SetSerializationFormat(oSVec2VertexLayerSerializationFormat::EType(layerForm ? 1 : 0));
		skin->SetSerializationFormat(oSSkinningVertexLayerSerializationFormat::EType(layerForm ? 1 : 0));
		m.FindVertexLayerT<oCVec3VertexLayer>(oIVertexLayer::c_sNameTangent)->SetSerializationFormat(oSVec3VertexLayerSerializationFormat::EType(layerForm));
	}

	// Stores one object twice, as text (.ot) and as binary (.ob). A failed ASSERT returns from
	// this function alone, so the calling test goes on with its next seed.
	void MeshesWriteSeed(oISerializable& object, std::string const& name)
	{
		for (bool binary : {false, true})
		{
			oCTVector<uint8_t> bytes;
			ASSERT_TRUE(MeshesSave(object, binary, bytes));
			std::string const path = MeshesCorpusFolder(binary ? "Binary" : "Text") + "/" + name + (binary ? ".ob" : ".ot");
			// fopen creates no folders, so both corpus folders must exist before seeds are
			// written.
			FILE* f = std::fopen(path.c_str(), "wb");
			ASSERT_TRUE(f) << path;
			std::fwrite(bytes.GetData(), 1, bytes.GetLength(), f);
			std::fclose(f);
		}
	}
} // namespace

TEST(MeshesCorpus, ReadersSurviveEveryCorpusInput)
{
	// The variable's presence is what counts; its value is not read. Seeds are written before the
	// folders are listed, so the same run replays them.
	if (std::getenv("TARN_WRITE_MESH_SEEDS"))
	{
		// Triangle form, vertex form, layer form (0 plain, 1 L16 and rigid
		// skinning, 2 A16B15 and blended skinning).
		unsigned const forms[][3] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {1, 2, 0}, {2, 1, 1}};
		for (auto const& f : forms)
		{
			// A fresh holder per row keeps the forms apart. The name carries the three digits: {2,
			// 1, 1} becomes mesh_211.
			oCMeshesTestHolder h;
			MeshesSeedMesh(h.m_oMesh, f[0], f[1], f[2]);
			MeshesWriteSeed(h, "mesh_" + std::to_string(f[0]) + std::to_string(f[1]) + std::to_string(f[2]));
		}
		oCMeshesTestSetHolder set;
		oSTriangleMesh* a = set.m_oSet.AddNewMesh(oCMatrix4::Identity);
		MeshesSeedMesh(*a, 2, 1, 2);
		oCMatrix4 moved;
		moved.SetTranslation(oCVec3(3.f, 0.f, 0.f));
		// The mesh placed at identity is added again under a shifted matrix, then a different mesh
		// under that same matrix, so the set holds a repeated mesh beside a single one.
		set.m_oSet.AddMesh(*a, moved);
		set.m_oSet.AddNewMesh(moved)->AddIcosahedron(oCVec3::Null, 1.f, oColors::Gray);
		MeshesWriteSeed(set, "set_shared");
	}
	std::vector<std::string> const text = MeshesCorpusFiles("Text");
	std::vector<std::string> const binary = MeshesCorpusFiles("Binary");
	EXPECT_FALSE(text.empty());
	EXPECT_FALSE(binary.empty());
	for (std::string const& path : text)
	{
		std::string const data = MeshesCorpusRead(path);
		EXPECT_EQ(oMeshesFuzzTextReader(reinterpret_cast<uint8_t const*>(data.data()), data.size()), 0) << path;
	}
	for (std::string const& path : binary)
	{
		std::string const data = MeshesCorpusRead(path);
		EXPECT_EQ(oMeshesFuzzBinaryReader(reinterpret_cast<uint8_t const*>(data.data()), data.size()), 0) << path;
	}
	// Every seed reads back whole.
	for (std::string const& path : binary)
	{
		std::string const data = MeshesCorpusRead(path);
		// The name picks the holder type, since a stored set and a stored mesh are read by
		// different classes. New set seeds need "set_" in their name.
		bool const set = path.find("set_") != std::string::npos;
		oCMeshesTestHolder mesh;
		oCMeshesTestSetHolder instances;
		// Each file in the binary folder must load here, so an input that the reader rejects would
		// fail this loop. The cast gives both branches of the conditional the common base type.
		EXPECT_TRUE(MeshesLoad(set ? static_cast<oISerializable&>(instances) : mesh, true, reinterpret_cast<uint8_t const*>(data.data()),
			unsigned(data.size())))
			<< path;
	}
}
