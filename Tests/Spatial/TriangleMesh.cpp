// Stored forms of meshes and their layers through the text and binary
// object formats: plain round trips, the compact index and vertex forms,
// the compact layer forms, older versions and refused input.

#include "MeshesTestSupport.h"
#include "Math/Geometry/oBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
	// Builds meshes in code, saves them, loads them again and compares what came back. Exact forms
	// are compared element by element or byte by byte, lossy ones within a tolerance derived from
	// the value range. The text form is also searched for the names and block lengths that show
	// which compact form was written. Old versions are composed field by field with
	// MeshesTextFile. Refused input comes from editing one field of a valid text or from cutting a
	// binary save short.
	std::string MeshesText(oCTVector<uint8_t> const& bytes) { return std::string(reinterpret_cast<char const*>(bytes.GetData()), bytes.GetLength()); }

	// The byte length of the text form's first raw block of that name, or -1.
	long MeshesBlockLength(std::string const& text, char const* name)
	{
		// The ten characters skipped after the name are "(bin)=LEN ", and atol reads the digits up
		// to the first other character: "Tris(bin)=LEN 12" gives 12. A longer block name ending in
		// the one asked for would match too.
		size_t const at = text.find(std::string(name) + "(bin)=LEN ");
		return at == std::string::npos ? -1 : std::atol(text.c_str() + at + std::string(name).size() + 10);
	}

	// Call it on an empty mesh, because the triangle indices count from 0. Values depend on the
	// index alone, and tolerances further down rely on their ranges: with 300 vertices the first
	// texture coordinate runs from 0 to 37.375.
	void MeshesFill(oSTriangleMesh& mesh, unsigned vertices)
	{
		oSVertex* v = mesh.AddVertices(vertices);
		for (unsigned i = 0; i < vertices; ++i)
		{
			float const f = float(i);
			v[i].m_v3Position = oCVec3(f * 0.5f - 3.f, std::sin(f), f * -0.25f);
			v[i].m_v3Normal = oCVec3(std::cos(f), std::sin(f), 0.f);
			v[i].m_v2TexCoord = oCVec2(f * 0.125f, 1.f - f * 0.0625f);
			v[i].m_oColor = oCColor(float(i % 7) / 7.f, 0.25f, 1.f, float(i % 3) / 3.f);
		}
		// Writing the bound as i + 2 < vertices avoids the wrap of vertices - 2 for counts of 0
		// and 1. The modulo keeps the scattered third index in range: with 10 vertices, i = 7
		// gives (7, 8, 51 % 10) = (7, 8, 1).
		for (unsigned i = 0; i + 2 < vertices; ++i)
			mesh.m_aTriangles.AddCopy(oSTriangle(i, i + 1, (i * 7 + 2) % vertices));
	}

	// A mesh with bone names and a layer of each class.
	void MeshesFillWithLayers(oSTriangleMesh& mesh, unsigned vertices)
	{
		MeshesFill(mesh, vertices);
		mesh.m_asBoneNames.AddCopy(oCTString<char>("root"));
		mesh.m_asBoneNames.AddCopy(oCTString<char>("arm"));
		oCVec2VertexLayer* uv = mesh.AddVertexLayerT<oCVec2VertexLayer>(oIVertexLayer::c_sNameUV1);
		oCVec3VertexLayer* tangent = mesh.AddVertexLayerT<oCVec3VertexLayer>(oIVertexLayer::c_sNameTangent);
		oCSkinningVertexLayer* skin = mesh.AddVertexLayerT<oCSkinningVertexLayer>(oIVertexLayer::c_sNameSkinning);
		for (unsigned i = 0; i < vertices; ++i)
		{
			uv->m_aData[i] = oCVec2(float(i) * 0.3f, -float(i));
			tangent->m_aData[i] = oCVec3(std::cos(float(i) * 0.7f), 0.f, std::sin(float(i) * 0.7f));
			skin->m_aData[i].m_auBone[0] = uint8_t(i % 2);
			skin->m_aData[i].m_auBone[1] = uint8_t((i + 1) % 2);
			skin->m_aData[i].m_afWeight[0] = 0.75f;
			skin->m_aData[i].m_afWeight[1] = 0.25f;
		}
	}

	// Layers are compared by position, so their order counts too. A failed ASSERT leaves this
	// helper only; the calling test goes on.
	void MeshesExpectSameLayers(oSTriangleMesh const& a, oSTriangleMesh const& b)
	{
		ASSERT_EQ(a.GetNbVertexLayers(), b.GetNbVertexLayers());
		for (unsigned i = 0; i < a.GetNbVertexLayers(); ++i)
		{
			oIVertexLayer const& x = *a.GetVertexLayer(i);
			oIVertexLayer const& y = *b.GetVertexLayer(i);
			EXPECT_EQ(x.GetClassId(), y.GetClassId());
			EXPECT_TRUE(x.GetName().Equals(y.GetName()));
			// The counts must match before the memcmp, which takes its size from x and would read
			// past a shorter y. Comparing bytes is stricter than comparing floats: 0 and -0 would
			// differ.
			ASSERT_EQ(x.GetDataCount(), y.GetDataCount());
			EXPECT_EQ(std::memcmp(x.GetDataBuffer(), y.GetDataBuffer(), size_t(x.GetDataCount()) * x.GetDataElementSize()), 0);
		}
	}
} // namespace

TEST(MeshesStoredForms, PlainFormsReadBackIdenticalWithLayers)
{
	for (bool binary : {false, true})
	{
		oSTriangleMesh mesh;
		MeshesFillWithLayers(mesh, 40);
		oCMeshesTestHolder out;
		ASSERT_TRUE(MeshesRoundTrip(mesh, binary, out)) << binary;
		EXPECT_TRUE(out.m_oMesh.m_aVertices == mesh.m_aVertices);
		EXPECT_TRUE(out.m_oMesh.m_aTriangles == mesh.m_aTriangles);
		EXPECT_TRUE(out.m_oMesh.m_asBoneNames == mesh.m_asBoneNames);
		MeshesExpectSameLayers(mesh, out.m_oMesh);
	}
}

// The narrowest index type that holds every index below the vertex count.
TEST(MeshesStoredForms, SmallestIntegerIndexWidthFollowsVertexCount)
{
	struct
	{
		unsigned m_uVertices;
		long m_lIndexBytes;
	} const cases[] = {
		{255, 1},   // every index fits a byte
		{256, 2},   // index 255 still would, but the count does not
		{65535, 2}, // the largest u16 count
		{65536, 4}, // one more needs 32 bits
	};
	for (auto const& c : cases)
	{
		oSTriangleMesh mesh;
		mesh.AddVertices(c.m_uVertices);
		mesh.m_aTriangles.AddCopy(oSTriangle(0, c.m_uVertices / 2, c.m_uVertices - 1));
		mesh.m_aTriangles.AddCopy(oSTriangle(c.m_uVertices - 1, 1, 0));
		mesh.SetTrianglesSerializationFormat(oSTriangleMeshTriangleSerializationFormat::SmallestInteger);
		oCMeshesTestHolder out;
		oCTVector<uint8_t> text;
		ASSERT_TRUE(MeshesRoundTrip(mesh, false, out, &text)) << c.m_uVertices;
		// Two triangles hold six indices, so the block is 6 bytes for 255 vertices, 12 for 256 and
		// 65535, and 24 for 65536.
		EXPECT_EQ(MeshesBlockLength(MeshesText(text), "Tris"), 6 * c.m_lIndexBytes) << c.m_uVertices;
		EXPECT_TRUE(out.m_oMesh.m_aTriangles == mesh.m_aTriangles) << c.m_uVertices;
		EXPECT_EQ(out.m_oMesh.GetTrianglesSerializationFormat(), oSTriangleMeshTriangleSerializationFormat::SmallestInteger);
	}
}

// Indices of the fewest bits; the triangle count follows from the bit count.
TEST(MeshesStoredForms, MinimumBitsWidthAndTrianglesReadBack)
{
	struct
	{
		unsigned m_uVertices;
		unsigned m_uTriangles;
		unsigned m_uWidth;
	} const cases[] = {
		{1, 0, 0},     // no bits at all: bit count 0 and no "Bytes"
		{2, 2, 1},     // indices 0 and 1
		{3, 3, 2},     // index 2 needs two bits
		{4, 5, 2},     // index 3 still two
		{1000, 7, 10}, // 999 needs ten
	};
	for (auto const& c : cases)
	{
		oSTriangleMesh mesh;
		mesh.AddVertices(c.m_uVertices);
		// The second corner is the highest index in each triangle, so the full bit width is
		// needed. For 1000 vertices and t = 6 the triangle is (6, 999, 30).
		for (unsigned t = 0; t < c.m_uTriangles; ++t)
			mesh.m_aTriangles.AddCopy(oSTriangle(t % c.m_uVertices, c.m_uVertices - 1, (t * 5) % c.m_uVertices));
		mesh.SetTrianglesSerializationFormat(oSTriangleMeshTriangleSerializationFormat::MinimumBits);
		for (bool binary : {false, true})
		{
			oCMeshesTestHolder out;
			oCTVector<uint8_t> stored;
			ASSERT_TRUE(MeshesRoundTrip(mesh, binary, out, &stored)) << c.m_uVertices;
			EXPECT_TRUE(out.m_oMesh.m_aTriangles == mesh.m_aTriangles) << c.m_uVertices;
			if (binary)
				continue;
			std::string const text = MeshesText(stored);
			// Seven triangles at ten bits make 210 bits, which round up to 27 bytes; five at two
			// bits make 30 bits and 4 bytes. With 0 bits no block is expected, which
			// MeshesBlockLength reports as -1.
			unsigned const bits = c.m_uTriangles * 3 * c.m_uWidth;
			EXPECT_NE(text.find("BitsCount=" + std::to_string(bits) + "\n"), std::string::npos) << c.m_uVertices;
			EXPECT_EQ(MeshesBlockLength(text, "Bytes"), bits ? long((bits + 7) / 8) : -1) << c.m_uVertices;
		}
	}
	// One vertex with a triangle has no index bits: it is stored with the
	// smallest integers instead, and reads back.
	oSTriangleMesh single;
	single.AddVertices(1);
	single.m_aTriangles.AddCopy(oSTriangle(0, 0, 0));
	single.SetTrianglesSerializationFormat(oSTriangleMeshTriangleSerializationFormat::MinimumBits);
	oCMeshesTestHolder out;
	ASSERT_TRUE(MeshesRoundTrip(single, true, out));
	EXPECT_EQ(out.m_oMesh.GetNbTriangles(), 1u);
	EXPECT_EQ(out.m_oMesh.GetTrianglesSerializationFormat(), oSTriangleMeshTriangleSerializationFormat::SmallestInteger);
}

TEST(MeshesStoredForms, PackedVerticesWithinHalfAQuantizationStep)
{
	for (unsigned format : {1u, 2u})
	{
		oSTriangleMesh mesh;
		MeshesFill(mesh, 300);
		for (oSVertex& v : mesh.m_aVertices)
			v.m_v3Normal.Normalize();
		// A packed vertex form needs the vertex count that the compact triangle form stores.
		// Without this line plain vertices would be written and the tolerances below would prove
		// nothing.
		mesh.SetTrianglesSerializationFormat(oSTriangleMeshTriangleSerializationFormat::SmallestInteger);
		mesh.SetVertexSerializationFormat(oSTriangleMeshVertexSerializationFormat::EType(format));
		oCMeshesTestHolder out;
		ASSERT_TRUE(MeshesRoundTrip(mesh, true, out)) << format;
		ASSERT_EQ(out.m_oMesh.GetNbVertices(), 300u);
		oCBox3 box;
		mesh.ComputeVerticesBoundingBox(box);
		// The tolerance is set per axis because the error grows with the box's extent on that
		// axis; the added 1e-5 covers float rounding.
		oCVec3 const half = box.GetExtent() * (0.5f / 65534.f) + oCVec3(1e-5f);
		// The A16B15 form rebuilds its third component from the unit length.
		float const normalTolerance = format == 1 ? 1.01f / 65534.f + 1e-6f : 1e-2f;
		for (unsigned i = 0; i < 300; ++i)
		{
			oSVertex const& a = mesh.m_aVertices[i];
			oSVertex const& b = out.m_oMesh.m_aVertices[i];
			for (int k = 0; k < 3; ++k)
			{
				EXPECT_LE(std::fabs(a.m_v3Position[k] - b.m_v3Position[k]), half[k]) << i;
				EXPECT_LE(std::fabs(a.m_v3Normal[k] - b.m_v3Normal[k]), normalTolerance) << i;
			}
			EXPECT_LE(std::fabs(a.m_v2TexCoord.m_fX - b.m_v2TexCoord.m_fX), 37.5f / 65534.f * 0.5f + 1e-5f) << i;
			EXPECT_LE(std::fabs(a.m_oColor.m_fR - b.m_oColor.m_fR), 1.f / 255.f + 1e-6f) << i;
		}
	}
	// After the plain triangle form there is no vertex count for a packed
	// form: the plain vertex form is written instead.
	oSTriangleMesh plain;
	// The triangle format is left alone here, so the fallback applies: the vertices must come back
	// exactly, and the format read is Plain although a packed one was requested.
	MeshesFill(plain, 10);
	plain.SetVertexSerializationFormat(oSTriangleMeshVertexSerializationFormat::P3F16_N3F16_T2F16_C4U8);
	oCMeshesTestHolder out;
	ASSERT_TRUE(MeshesRoundTrip(plain, true, out));
	EXPECT_TRUE(out.m_oMesh.m_aVertices == plain.m_aVertices);
	EXPECT_EQ(out.m_oMesh.GetVertexSerializationFormat(), oSTriangleMeshVertexSerializationFormat::Plain);
}

TEST(MeshesStoredForms, CompactLayerFormsReadBack)
{
	oSTriangleMesh mesh;
	MeshesFillWithLayers(mesh, 50);
	mesh.FindVertexLayerT<oCVec2VertexLayer>(oIVertexLayer::c_sNameUV1)->SetSerializationFormat(oSVec2VertexLayerSerializationFormat::L16);
	oCVec3VertexLayer* tangent = mesh.FindVertexLayerT<oCVec3VertexLayer>(oIVertexLayer::c_sNameTangent);
	tangent->SetSerializationFormat(oSVec3VertexLayerSerializationFormat::L16);
	// A unit-vector layer in the packed normal form keeps its elements.
	oCVec3VertexLayer* binormal = mesh.AddVertexLayerT<oCVec3VertexLayer>(oIVertexLayer::c_sNameBinormal);
	// The tangents (cos, 0, sin) have length one, so their copy suits a form that rebuilds a
	// component from the unit length.
	binormal->m_aData.CopyFrom(tangent->m_aData.GetData(), 50);
	binormal->SetSerializationFormat(oSVec3VertexLayerSerializationFormat::A16B15);
	for (bool binary : {false, true})
	{
		oCMeshesTestHolder out;
		ASSERT_TRUE(MeshesRoundTrip(mesh, binary, out));
		oCVec2VertexLayer const* uv = out.m_oMesh.FindVertexLayerT<oCVec2VertexLayer>(oIVertexLayer::c_sNameUV1);
		oCVec3VertexLayer const* t = out.m_oMesh.FindVertexLayerT<oCVec3VertexLayer>(oIVertexLayer::c_sNameTangent);
		oCVec3VertexLayer const* b = out.m_oMesh.FindVertexLayerT<oCVec3VertexLayer>(oIVertexLayer::c_sNameBinormal);
		ASSERT_TRUE(uv && t && b);
		ASSERT_EQ(b->m_aData.GetLength(), 50u);
		oCVec2 const* sourceUV = mesh.FindVertexLayerT<oCVec2VertexLayer>(oIVertexLayer::c_sNameUV1)->m_aData.GetData();
		for (unsigned i = 0; i < 50; ++i)
		{
			EXPECT_LE(std::fabs(uv->m_aData[i].m_fX - sourceUV[i].m_fX), 14.7f * 0.5f / 65534.f + 1e-5f);
			EXPECT_LE(std::fabs(uv->m_aData[i].m_fY - sourceUV[i].m_fY), 49.f * 0.5f / 65534.f + 1e-5f);
			for (int k = 0; k < 3; ++k)
			{
				// Sines and cosines span at most -1 to 1, hence the range of 2. The binormal holds
				// the same values but gets the wider 1e-2, because one component is rebuilt from
				// the others.
				EXPECT_LE(std::fabs(t->m_aData[i][k] - tangent->m_aData[i][k]), 2.f * 0.5f / 65534.f + 1e-5f);
				EXPECT_LE(std::fabs(b->m_aData[i][k] - binormal->m_aData[i][k]), 1e-2f);
			}
		}
	}
}

// The "Smallest" skinning form: rigid on bone 0, rigid on one bone, blended;
// the plain copy that follows is what a reader keeps.
TEST(MeshesStoredForms, SkinningSmallestForms)
{
	struct
	{
		uint8_t m_auBone[4];
		float m_afWeight[4];
		unsigned m_uForm;
		char const* m_sWritten; // a name only that form writes
	} const cases[] = {
		{{0, 0, 0, 0}, {1.f, 0.f, 0.f, 0.f}, 0, nullptr},             // bone 0 alone: nothing per element
		{{3, 0, 0, 0}, {1.f, 0.f, 0.f, 0.f}, 1, "u8BoneIndex0"},      // one other bone
		{{1, 2, 0, 0}, {0.5f, 0.5f, 0.f, 0.f}, 2, "u16Weight=32767"}, // two influences, one stored weight
	};
	for (auto const& c : cases)
	{
		oSTriangleMesh mesh;
		mesh.AddVertices(3);
		oCSkinningVertexLayer* skin = mesh.AddVertexLayerT<oCSkinningVertexLayer>(oIVertexLayer::c_sNameSkinning);
		for (oSSkinningWeights& w : skin->m_aData)
		{
			std::memcpy(w.m_auBone, c.m_auBone, 4);
			std::memcpy(w.m_afWeight, c.m_afWeight, 16);
		}
		skin->SetSerializationFormat(oSSkinningVertexLayerSerializationFormat::Smallest);
		// The form is chosen from the contents of the layer: weight on bone 0 alone gives 0, full
		// weight on bone 3 gives 1, and halves on bones 1 and 2 give 2.
		EXPECT_EQ(skin->ComputeSmallestForm(), c.m_uForm);
		oSTriangleMesh copy;
		// The copy is taken before saving, so the comparison also notices a save that altered its
		// source. Bytes must match even for the blended form with its integer weight, since the
		// plain copy is the one kept.
		copy.CopyFrom(mesh, false);
		oCMeshesTestHolder out;
		oCTVector<uint8_t> stored;
		ASSERT_TRUE(MeshesRoundTrip(mesh, false, out, &stored)) << c.m_uForm;
		MeshesExpectSameLayers(copy, out.m_oMesh);
		std::string const text = MeshesText(stored);
		if (c.m_sWritten)
		{
			EXPECT_NE(text.find(c.m_sWritten), std::string::npos) << c.m_uForm;
		}
		EXPECT_EQ(text.find("u8BoneIndex") != std::string::npos, c.m_uForm != 0) << c.m_uForm;
	}
}

// --- hand-made stored data --------------------------------------------------------------

namespace
{
	// Text object files written field by field.
	struct MeshesTextFile
	{
		// The three strings are collected separately because Text() puts the classes and objects,
		// with their counts, ahead of the main body. Within each string the order of calls is the
		// order of reading.
		std::string m_sClasses, m_sObjects, m_sMain;
		unsigned m_uClasses = 0, m_uObjects = 0;
		// Field writers append wherever this points: the main body at first, or m_sObjects while a
		// separate object is written. It points into the same instance, so a copied MeshesTextFile
		// would keep writing to the strings of its source.
		std::string* m_pOut = &m_sMain;

		void Class(char const* line) { m_sClasses += "*Class" + std::to_string(m_uClasses++) + "=" + line + "\n"; }
		void U(unsigned v) { *m_pOut += "u|(null)=" + std::to_string(v) + "\n"; }
		void F(float v)
		{
			char buffer[48];
			std::snprintf(buffer, sizeof(buffer), "f|(null)=%.9g\n", v);
			*m_pOut += buffer;
		}
		void Uc(unsigned v) { *m_pOut += "uc|(null)=" + std::to_string(v) + "\n"; }
		void S(char const* s) { *m_pOut += std::string("s|(null)=") + s + "\n"; }
		void Length(unsigned n) { *m_pOut += "u|Vector.Length=" + std::to_string(n) + "\n"; }
		void Vec3(float x, float y, float z) { F(x), F(y), F(z); }
		// The main object takes the class declared last, so at least one class is needed and the
		// holder has to come last. Single objects are always given class 2, which is the skinning
		// layer when MeshesHolderClasses adds it; the holder is then C3.
		std::string Text() const
		{
			std::string out = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=" + std::to_string(m_uClasses) + "\n" + m_sClasses;
			out += "*Objects=" + std::to_string(m_uObjects) + "\n";
			for (unsigned i = 0; i < m_uObjects; ++i)
				out += "*SingleObject" + std::to_string(i) + "=C2\n";
			return out + m_sObjects + "Object=C" + std::to_string(m_uClasses - 1) + "\n{\n" + m_sMain + "}\n";
		}
	};

	// A legacy vertex i: position, normal, uv, four (bone, weight), binormal, tangent, colour.
	void MeshesLegacyVertex(MeshesTextFile& f, unsigned i)
	{
		f.Vec3(float(i), 0.f, 0.f);
		f.Vec3(0.f, 1.f, 0.f);
		f.F(0.5f), f.F(float(i));
		for (unsigned k = 0; k < 4; ++k)
			f.Uc(k == 0 ? i % 2 : 0), f.F(k == 0 ? 1.f : 0.f);
		f.Vec3(0.f, 0.f, 1.f);
		f.Vec3(1.f, 0.f, 0.f);
		f.F(1.f), f.F(0.5f), f.F(0.25f), f.F(1.f);
	}

	// The order matters to Text(): with the skinning layer the classes are 0 to 3 and the layer is
	// number 2, without it the holder is number 1. Each base precedes the class derived from it.
	void MeshesHolderClasses(MeshesTextFile& f, bool skinningLayer)
	{
		f.Class("oISerializable[1941868](1.0)");
		if (skinningLayer)
		{
			f.Class("oIVertexLayer[222192790](1.0)<[1941868]");
			f.Class("oCSkinningVertexLayer[222265247](1.0)<[222192790]");
		}
		f.Class("oCMeshesTestHolder[2081030913](1.0)<[1941868]");
	}

	// Version 0 or 1 (legacy vertices), 2 (plain vertices) or 3.
	std::string MeshesOldMesh(unsigned version, bool boneNames)
	{
		// Versions 0 and 1 get the same fields after the version number, so a difference between
		// the loaded meshes comes from how the reader treats that number. The content is one
		// triangle over three vertices, with vertex i at (i, 0, 0).
		MeshesTextFile f;
		MeshesHolderClasses(f, false);
		f.U(version);
		// Version 3 puts a form byte ahead of the triangles and another ahead of the vertices, 0
		// being the plain form. Older versions have neither, and an extra field would shift those
		// after it.
		if (version == 3)
			f.Uc(0);
		f.Length(1);
		f.U(0), f.U(1), f.U(2);
		if (version == 3)
			f.Uc(0);
		f.Length(3);
		for (unsigned i = 0; i < 3; ++i)
		{
			if (version <= 1)
				MeshesLegacyVertex(f, i);
			else
				f.Vec3(float(i), 0.f, 0.f), f.Vec3(0.f, 1.f, 0.f), f.F(0.5f), f.F(float(i)), f.F(1.f), f.F(0.5f), f.F(0.25f), f.F(1.f);
		}
		f.Length(boneNames ? 2 : 0);
		if (boneNames)
			f.S("root"), f.S("arm");
		f.S("");
		if (version >= 2)
			f.Length(0);
		return f.Text();
	}

	bool MeshesLoadText(oCMeshesTestHolder& h, std::string const& text)
	{
		return MeshesLoad(h, false, reinterpret_cast<uint8_t const*>(text.data()), unsigned(text.size()));
	}
} // namespace

TEST(MeshesStoredForms, OlderMeshVersionsRead)
{
	struct
	{
		unsigned m_uVersion;
		bool m_bBones;
		unsigned m_uLayers; // skinning when there are bones, then tangent and binormal
	} const cases[] = {
		{0, true, 0},  // legacy vertices, nothing converted
		{1, true, 3},  // skinning, tangent, binormal from the legacy vertex
		{1, false, 2}, // without bones no skinning
		{2, true, 0},  // plain vertices and a layer list
	};
	for (auto const& c : cases)
	{
		oCMeshesTestHolder h;
		ASSERT_TRUE(MeshesLoadText(h, MeshesOldMesh(c.m_uVersion, c.m_bBones))) << c.m_uVersion;
		oSTriangleMesh const& m = h.m_oMesh;
		ASSERT_EQ(m.GetNbVertices(), 3u);
		EXPECT_EQ(m.GetNbTriangles(), 1u);
		EXPECT_EQ(m.m_aVertices[2].m_v3Position, oCVec3(2.f, 0.f, 0.f));
		EXPECT_EQ(m.m_aVertices[1].m_oColor.m_fB, 0.25f);
		EXPECT_EQ(m.m_asBoneNames.GetLength(), c.m_bBones ? 2u : 0u);
		EXPECT_EQ(m.GetNbVertexLayers(), c.m_uLayers) << c.m_uVersion;
		if (c.m_uLayers == 0)
			continue;
		oCVec3VertexLayer const* tangent = m.FindVertexLayerT<oCVec3VertexLayer>(oIVertexLayer::c_sNameTangent);
		oCVec3VertexLayer const* binormal = m.FindVertexLayerT<oCVec3VertexLayer>(oIVertexLayer::c_sNameBinormal);
		ASSERT_TRUE(tangent && binormal);
		// The legacy vertex stores the binormal before the tangent; their different axes would
		// show a swap.
		EXPECT_EQ(tangent->m_aData[0], oCVec3(1.f, 0.f, 0.f));
		EXPECT_EQ(binormal->m_aData[0], oCVec3(0.f, 0.f, 1.f));
		if (oCSkinningVertexLayer const* skin = m.FindVertexLayerT<oCSkinningVertexLayer>(oIVertexLayer::c_sNameSkinning))
			EXPECT_EQ(skin->m_aData[1].m_auBone[0], 1u);
		else
			EXPECT_FALSE(c.m_bBones);
	}
}

// A skinning layer stored at minor 0 holds two plain copies; the second counts.
TEST(MeshesStoredForms, SkinningLayerOfMinorZeroReads)
{
	MeshesTextFile f;
	MeshesHolderClasses(f, true);
	f.m_uObjects = 1;
	f.m_pOut = &f.m_sObjects;
	f.m_sObjects += "SingleObject0=C2\n{\n";
	f.S("skinning");
	// The copies differ on purpose: vertex i is bound to bone i in the first and to i + 1 in the
	// second. Vertex 2 reads 3 at the end only when the second copy was kept.
	for (unsigned copy = 0; copy < 2; ++copy)
	{
		f.Length(3);
		for (unsigned i = 0; i < 3; ++i)
			for (unsigned k = 0; k < 4; ++k)
				f.Uc(k == 0 ? i + copy : 0), f.F(k == 0 ? 1.f : 0.f);
	}
	f.m_sObjects += "}\n";
	f.m_pOut = &f.m_sMain;
	// Back in the main body: version 3, plain form, one triangle (0, 1, 2), plain form again and
	// three vertices, each of 3 + 3 + 2 + 4 = 12 zero floats.
	f.U(3), f.Uc(0), f.Length(1), f.U(0), f.U(1), f.U(2), f.Uc(0), f.Length(3);
	for (unsigned i = 0; i < 3; ++i)
		for (unsigned k = 0; k < 12; ++k)
			f.F(0.f);
	f.Length(0), f.S(""), f.Length(1);
	f.m_sMain += "Vector[0]=&0\n";
	oCMeshesTestHolder h;
	ASSERT_TRUE(MeshesLoadText(h, f.Text()));
	oCSkinningVertexLayer const* skin = h.m_oMesh.FindVertexLayerT<oCSkinningVertexLayer>(oIVertexLayer::c_sNameSkinning);
	ASSERT_TRUE(skin);
	ASSERT_EQ(skin->m_aData.GetLength(), 3u);
	EXPECT_EQ(skin->m_aData[2].m_auBone[0], 3u);
}

// Corrupt data: a clear false, the mesh left empty and nothing leaked.
TEST(MeshesStoredForms, CorruptMeshesAreRefused)
{
	// Edits apply to the first match only, so each search text must be found first at the intended
	// place. "u|Vector.Length=3" first occurs at the vertices, since the triangle list has length
	// 1.
	std::string const good = MeshesOldMesh(3, false);
	struct
	{
		char const* m_sFind;
		char const* m_sReplace;
		char const* m_sWhy;
	} const cases[] = {
		{"u|(null)=2\nuc|(null)=0\nu|Vector.Length=3", "u|(null)=7\nuc|(null)=0\nu|Vector.Length=3", "index beyond the vertices"},
		{"u|(null)=3\nuc|(null)=0", "u|(null)=4\nuc|(null)=0", "unknown mesh version"},
		{"uc|(null)=0\nu|Vector.Length=3", "uc|(null)=1\nu|Vector.Length=3", "packed vertices after plain triangles"},
		{"u|Vector.Length=3", "u|Vector.Length=4", "fewer vertices than announced"},
	};
	for (auto const& c : cases)
	{
		std::string text = good;
		size_t const at = text.find(c.m_sFind);
		// Without a match the text would stay valid and the case would test nothing.
		ASSERT_NE(at, std::string::npos) << c.m_sWhy;
		text.replace(at, std::strlen(c.m_sFind), c.m_sReplace);
		oCMeshesTestHolder h;
		EXPECT_FALSE(MeshesLoadText(h, text)) << c.m_sWhy;
		EXPECT_EQ(h.m_oMesh.GetNbVertices() + h.m_oMesh.GetNbTriangles() + h.m_oMesh.GetNbVertexLayers(), 0u) << c.m_sWhy;
	}
	// The unedited text must load, which ties the refusals above to the single edits.
	oCMeshesTestHolder check;
	EXPECT_TRUE(MeshesLoadText(check, good));
}

// Compact forms whose counts or form bytes are impossible.
TEST(MeshesStoredForms, CorruptCompactFormsAreRefused)
{
	oSTriangleMesh bits;
	bits.AddVertices(4);
	// Four vertices need 2 bits an index, so one triangle takes 6 bits, and 7 cannot be divided
	// into triangles of 6.
	bits.m_aTriangles.AddCopy(oSTriangle(0, 1, 3));
	bits.SetTrianglesSerializationFormat(oSTriangleMeshTriangleSerializationFormat::MinimumBits);
	oSTriangleMesh skinned;
	skinned.AddVertices(2);
	oCSkinningVertexLayer* skin = skinned.AddVertexLayerT<oCSkinningVertexLayer>(oIVertexLayer::c_sNameSkinning);
	// Bones 0 and 2 share the weight of element 0, which calls for the blended form 2. Bone 2 is
	// the last of the three names, so raising it to 3 goes out of range.
	skin->m_aData[0].m_auBone[1] = 2;
	skin->m_aData[0].m_afWeight[0] = skin->m_aData[0].m_afWeight[1] = 0.5f;
	skin->SetSerializationFormat(oSSkinningVertexLayerSerializationFormat::Smallest);
	for (char const* name : {"root", "arm", "hand"})
		skinned.m_asBoneNames.AddCopy(oCTString<char>(name));
	// The number 2 has several meanings in the skinned text, so the line that follows it picks the
	// one to edit: the form, the influence count, or a bone index ahead of its float weight.
	struct
	{
		oSTriangleMesh* m_pMesh;
		char const* m_sFind;
		char const* m_sReplace;
		char const* m_sWhy;
	} const cases[] = {
		{&bits, "BitsCount=6", "BitsCount=7", "a bit count that is no whole number of triangles"},
		{&skinned, "uc|(null)=2\nuc|(null)=2", "uc|(null)=3\nuc|(null)=2", "an unknown skinning form"},
		{&skinned, "uc|(null)=2\nuc|u8BoneIndex", "uc|(null)=5\nuc|u8BoneIndex", "more influences than slots"},
		{&skinned, "uc|(null)=2\nf|", "uc|(null)=3\nf|", "a weighted bone beyond the three names"},
	};
	for (auto const& c : cases)
	{
		oCMeshesTestHolder in;
		// The formats are set again after CopyFrom, so the save uses the compact forms whatever
		// the copy takes over. The bit-packed mesh has no skinning layer, so that step is skipped
		// for it.
		in.m_oMesh.CopyFrom(*c.m_pMesh, false);
		in.m_oMesh.SetTrianglesSerializationFormat(c.m_pMesh->GetTrianglesSerializationFormat());
		if (oCSkinningVertexLayer* layer = in.m_oMesh.FindVertexLayerT<oCSkinningVertexLayer>(oIVertexLayer::c_sNameSkinning))
			layer->SetSerializationFormat(oSSkinningVertexLayerSerializationFormat::Smallest);
		oCTVector<uint8_t> stored;
		ASSERT_TRUE(MeshesSave(in, false, stored));
		std::string text = MeshesText(stored);
		size_t const at = text.find(c.m_sFind);
		ASSERT_NE(at, std::string::npos) << c.m_sWhy << "\n"
										 << text;
		text.replace(at, std::strlen(c.m_sFind), c.m_sReplace);
		oCMeshesTestHolder h;
		EXPECT_FALSE(MeshesLoadText(h, text)) << c.m_sWhy;
		EXPECT_EQ(h.m_oMesh.GetNbVertices() + h.m_oMesh.GetNbVertexLayers(), 0u) << c.m_sWhy;
	}
}

// A small golden mesh in every form, cut at every byte offset.
TEST(MeshesStoredForms, TruncatedMeshIsRefusedAtEveryOffset)
{
	oCMeshesTestHolder in;
	// Six vertices keep the data short, as it is loaded once for each possible length, while still
	// giving four triangles, two bones and three layers.
	MeshesFillWithLayers(in.m_oMesh, 6);
	in.m_oMesh.SetTrianglesSerializationFormat(oSTriangleMeshTriangleSerializationFormat::MinimumBits);
	in.m_oMesh.SetVertexSerializationFormat(oSTriangleMeshVertexSerializationFormat::P3F16_NA16B15_T2F16_C4U8);
	in.m_oMesh.FindVertexLayerT<oCSkinningVertexLayer>(oIVertexLayer::c_sNameSkinning)
		->SetSerializationFormat(oSSkinningVertexLayerSerializationFormat::Smallest);
	oCTVector<uint8_t> stored;
	ASSERT_TRUE(MeshesSave(in, true, stored));
	// The loop runs from an empty input up to one byte short of the whole, so even the last byte
	// must be required by the reader.
	for (unsigned cut = 0; cut < stored.GetLength(); ++cut)
	{
		oCMeshesTestHolder h;
		EXPECT_FALSE(MeshesLoad(h, true, stored.GetData(), cut)) << cut;
		EXPECT_EQ(h.m_oMesh.GetNbVertices() + h.m_oMesh.GetNbVertexLayers(), 0u) << cut;
	}
	oCMeshesTestHolder whole;
	EXPECT_TRUE(MeshesLoad(whole, true, stored.GetData(), stored.GetLength()));
	EXPECT_TRUE(whole.m_oMesh.m_aTriangles == in.m_oMesh.m_aTriangles);
}
