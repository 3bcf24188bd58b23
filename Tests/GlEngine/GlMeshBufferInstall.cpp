/*
 * Checks what installing a triangle mesh puts into GL buffers, by reading the stores back and
 * comparing them with expected values. A test fills a mesh, has it installed, and inspects the GL
 * object that the mesh buffer points to through m_pApiData. The cases cover index width, the
 * vertex record and its optional layers, the skin and extra streams, a failing install,
 * uninstalling, and reinstalls that keep or replace the stores.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "GlslModuleFixture.h"
#include "Math/Curves/oVertexFormat.h"
#include "Spatial/oTriangleMesh.h"
#include "Spatial/oVertexLayer.h"

namespace
{
	class GlMeshBufferInstall : public GlslModuleTest
	{
	protected:
		// m_pApiData is untyped and null while nothing is installed, so tests assert that it is
		// set before they come here.
		oCGlMeshBuffer& Gl(oCMeshBuffer const& buffer) { return *static_cast<oCGlMeshBuffer*>(buffer.m_pApiData); }

		// The bytes of a GL buffer, through the copy target so no vertex
		// array's element binding is touched.
		std::vector<uint8_t> Bytes(oCGlVxBuffer const& buffer)
		{
			// A stream that was not made reads as empty, which lets a test compare its size with
			// 0.
			if (!buffer.HasStore())
				return {};
			g_oGl.BindBuffer(GL_COPY_READ_BUFFER, buffer.GetName());
			GLint size = 0;
			g_oGl.GetBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &size);
			std::vector<uint8_t> out(size_t(size > 0 ? size : 0));
			// Nothing to read from an empty store, and data() of an empty vector need not be a
			// valid pointer.
			if (!out.empty())
				g_oGl.GetBufferSubData(GL_COPY_READ_BUFFER, 0, GLsizeiptr(out.size()), out.data());
			g_oGl.BindBuffer(GL_COPY_READ_BUFFER, 0);
			return out;
		}
		template <class T>
		std::vector<T> Values(oCGlVxBuffer const& buffer)
		{
			std::vector<uint8_t> const bytes = Bytes(buffer);
			// Counts whole elements; bytes left over at the end are dropped.
			std::vector<T> out(bytes.size() / sizeof(T));
			std::memcpy(out.data(), bytes.data(), out.size() * sizeof(T));
			return out;
		}
		// GL buffer names alive among the first few thousand.
		unsigned LiveBuffers()
		{
			unsigned n = 0;
			// Starts at 1, since 0 is never a buffer object. The figure is useful only as a before
			// and after comparison.
			for (GLuint name = 1; name < 4096; ++name)
				n += oTestIsBuffer(name) == GL_TRUE ? 1u : 0u;
			return n;
		}

		static void Vertices(oSTriangleMesh& mesh, unsigned count)
		{
			oCTVector<oSVertex>& v = mesh.SetVertexCount(count);
			// Spreads the vertices over a grid 256 wide, so each has its own position: vertex 300
			// is at (44, 1).
			for (unsigned i = 0; i < count; ++i)
				v[i].m_v3Position = oCVec3(float(i % 256), float(i / 256), 0.f);
		}
	};

	// Two vertices of every field a distinct value.
	void TwoVertices(oSTriangleMesh& mesh)
	{
		oCTVector<oSVertex>& v = mesh.SetVertexCount(2);
		for (unsigned i = 0; i < 2; ++i)
		{
			// Vertex 0 has the values 1 to 8 and vertex 1 the values 101 to 108, so a swapped
			// field or a wrong stride shows up in the comparison.
			float const b = 100.f * float(i);
			v[i].m_v3Position = oCVec3(b + 1.f, b + 2.f, b + 3.f);
			v[i].m_v3Normal = oCVec3(b + 4.f, b + 5.f, b + 6.f);
			v[i].m_v2TexCoord = oCVec2(b + 7.f, b + 8.f);
			// Quarters are exact in binary, so the colour can be compared without a tolerance.
			v[i].m_oColor = oCColor(0.25f, 0.5f, 0.75f, 1.f);
		}
		// There are only two vertices, so one index repeats. The triangle has no area, but with it
		// the mesh has an index list of its own.
		mesh.SetTriangleCount(1)[0] = oSTriangle(0, 1, 1);
	}
} // namespace

TEST_F(GlMeshBufferInstall, IndexWidthFollowsTheVertexCount)
{
	// One triangle is three indices: 3 x 2 = 6 bytes at 16 bits, 3 x 4 = 12 at 32. The width not
	// in use must have no bytes at all.
	struct
	{
		unsigned m_uVertices;
		unsigned m_uBytes16;
		unsigned m_uBytes32;
		char const* m_szWhy;
	} const cases[] = {
		{3, 6, 0, "a small mesh: 16-bit indices"},
		{65534, 6, 0, "the largest vertex count that 16-bit indices take"},
		{65535, 0, 12, "one more: 32-bit indices (0xFFFF is never an index)"},
	};
	for (auto const& c : cases)
	{
		oCMeshBuffer& buffer = Mesh([&](oSTriangleMesh& mesh) {
			Vertices(mesh, c.m_uVertices);
			// Uses the highest index of the mesh, where a too narrow type would fail: 65533 in the
			// second row, 65534 in the third.
			mesh.SetTriangleCount(1)[0] = oSTriangle(0, 1, c.m_uVertices - 1);
		});
		ASSERT_NE(buffer.m_pApiData, nullptr) << c.m_szWhy;
		EXPECT_EQ(Bytes(Gl(buffer).m_oIndices16).size(), c.m_uBytes16) << c.m_szWhy;
		EXPECT_EQ(Bytes(Gl(buffer).m_oIndices32).size(), c.m_uBytes32) << c.m_szWhy;
		// 80 bytes a vertex: 20 floats of 4 bytes.
		EXPECT_EQ(Bytes(Gl(buffer).m_oBase).size(), size_t(c.m_uVertices) * 80) << c.m_szWhy;
		if (c.m_uBytes32)
			EXPECT_EQ(Values<uint32_t>(Gl(buffer).m_oIndices32), (std::vector<uint32_t>{0, 1, c.m_uVertices - 1}));
		else
			EXPECT_EQ(Values<uint16_t>(Gl(buffer).m_oIndices16), (std::vector<uint16_t>{0, 1, uint16_t(c.m_uVertices - 1)}));
	}
}

TEST_F(GlMeshBufferInstall, AMeshWithoutTrianglesGetsTheIdentityList)
{
	// No triangles are set, so the install numbers the vertices in order: 5 vertices, indices 0 to
	// 4.
	oCMeshBuffer& buffer = Mesh([](oSTriangleMesh& mesh) { Vertices(mesh, 5); });
	ASSERT_NE(buffer.m_pApiData, nullptr);
	EXPECT_EQ(Values<uint16_t>(Gl(buffer).m_oIndices16), (std::vector<uint16_t>{0, 1, 2, 3, 4}));
	EXPECT_FALSE(Gl(buffer).m_oIndices32.HasStore());
}

// Compares the interleaved vertex record float by float, first with the values used when a layer
// is absent, then with four layers present.
TEST_F(GlMeshBufferInstall, VertexBaseRecordsMatchTheLayoutWithLayerFallbacks)
{
	// position, normal, binormal, tangent, colour, uv1, uv2: 20 floats.
	std::vector<float> const plain = {
		1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0, 0.25f, 0.5f, 0.75f, 1, 7, 8, 0, 0,                 //
		101, 102, 103, 104, 105, 106, 0, 0, 0, 0, 0, 0, 0.25f, 0.5f, 0.75f, 1, 107, 108, 0, 0, //
	};
	std::vector<float> const layered = {
		1, 2, 3, 4, 5, 6, 11, 12, 13, 21, 22, 23, 0.25f, 0.5f, 0.75f, 1, 31, 32, 41, 42,                       //
		101, 102, 103, 104, 105, 106, 111, 112, 113, 121, 122, 123, 0.25f, 0.5f, 0.75f, 1, 131, 132, 141, 142, //
	};
	struct
	{
		bool m_bLayers;
		std::vector<float> const* m_pExpected;
		char const* m_szWhy;
	} const cases[] = {
		{false, &plain, "no layers: binormal and tangent zero, uv1 the vertex's own, uv2 zero"},
		{true, &layered, "binormal, tangent, UV1 and UV2 layers replace them"},
	};
	for (auto const& c : cases)
	{
		oCMeshBuffer& buffer = Mesh([&](oSTriangleMesh& mesh) {
			// The vertices come first: the layers added below are indexed per vertex straight
			// away, with no sizing here.
			TwoVertices(mesh);
			if (!c.m_bLayers)
				return;
			auto* binormals = mesh.AddVertexLayerT<oCVec3VertexLayer>(oIVertexLayer::c_sNameBinormal);
			auto* tangents = mesh.AddVertexLayerT<oCVec3VertexLayer>(oIVertexLayer::c_sNameTangent);
			auto* uv1 = mesh.AddVertexLayerT<oCVec2VertexLayer>(oIVertexLayer::c_sNameUV1);
			auto* uv2 = mesh.AddVertexLayerT<oCVec2VertexLayer>(oIVertexLayer::c_sNameUV2);
			// Returns from this lambda only; the test itself goes on after Mesh.
			ASSERT_TRUE(binormals && tangents && uv1 && uv2);
			for (unsigned i = 0; i < 2; ++i)
			{
				float const b = 100.f * float(i);
				binormals->m_aData[i] = oCVec3(b + 11.f, b + 12.f, b + 13.f);
				tangents->m_aData[i] = oCVec3(b + 21.f, b + 22.f, b + 23.f);
				// Differs from the vertex's own coordinate (7, 8), so the record shows which of
				// the two was taken.
				uv1->m_aData[i] = oCVec2(b + 31.f, b + 32.f);
				uv2->m_aData[i] = oCVec2(b + 41.f, b + 42.f);
			}
		});
		ASSERT_NE(buffer.m_pApiData, nullptr) << c.m_szWhy;
		EXPECT_EQ(Values<float>(Gl(buffer).m_oBase), *c.m_pExpected) << c.m_szWhy;
		EXPECT_FALSE(Gl(buffer).m_oSkin.HasStore()) << "no bones: no skin stream";
		EXPECT_FALSE(Gl(buffer).m_oExtra.HasStore()) << "no Blind0 layer: no extra stream";
	}
}

TEST_F(GlMeshBufferInstall, SkinAndBlind0Streams)
{
	oCMeshBuffer& buffer = Mesh([](oSTriangleMesh& mesh) {
		TwoVertices(mesh);
		// Bone names are what make the mesh a skinned one; the skinning layer then has to supply
		// the weights.
		mesh.m_asBoneNames.AddCopy(oCTString<char>("Root"));
		mesh.m_asBoneNames.AddCopy(oCTString<char>("Tip"));
		auto* skin = mesh.AddVertexLayerT<oCSkinningVertexLayer>(oIVertexLayer::c_sNameSkinning);
		auto* blind = mesh.AddVertexLayerT<oCVec4VertexLayer>(oIVertexLayer::c_sNameBlind0);
		ASSERT_TRUE(skin && blind);
		// The order changes on the way: here the indices stand before the weights, in the GL
		// stream the weights come first.
		skin->m_aData[0] = oSSkinningWeights{{0, 1, 2, 3}, {0.5f, 0.25f, 0.125f, 0.125f}};
		skin->m_aData[1] = oSSkinningWeights{{1, 0, 0, 0}, {1.f, 0.f, 0.f, 0.f}};
		blind->m_aData[0] = oCVec4(1.f, 2.f, 3.f, 4.f);
		blind->m_aData[1] = oCVec4(5.f, 6.f, 7.f, 8.f);
	});
	ASSERT_NE(buffer.m_pApiData, nullptr);
	EXPECT_TRUE(Gl(buffer).HasSkinningBuffers());
	EXPECT_EQ(Values<float>(Gl(buffer).m_oSkin),
		(std::vector<float>{0.5f, 0.25f, 0.125f, 0.125f, 0, 1, 2, 3, /**/ 1, 0, 0, 0, 1, 0, 0, 0}))
		<< "four weights, then the four bone indices as floats";
	EXPECT_EQ(Values<float>(Gl(buffer).m_oExtra), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}));
}

// A mesh with bones but no skinning layer cannot be installed. The test counts buffers around the
// attempt to show that a failure part way gives back what was already uploaded.
TEST_F(GlMeshBufferInstall, ASkinnedMeshWithoutWeightsLeavesNothingOnTheGpu)
{
	unsigned const before = LiveBuffers();
	// Requested directly, so the test makes the install calls itself and sees what they return.
	// The RAM data is kept because the same mesh is installed again further down.
	oCTResourcePtr<oCMeshBuffer> buffer = oCMeshBuffer::Request(c_rrDynamicResourceRef, oCRscRequest(oCMeshBuffer::c_uRequestKeepRamData));
	buffer->Lock();
	TwoVertices(buffer->GrabMeshes().GrabSingle());
	buffer->GrabMeshes().GrabSingle().m_asBoneNames.AddCopy(oCTString<char>("Root"));
	buffer->Unlock();
	EXPECT_FALSE(Module().InstallMeshBuffer(*buffer));
	// The failed install must not leave a pointer behind, or the buffer would pass for installed.
	EXPECT_EQ(buffer->m_pApiData, nullptr);
	EXPECT_EQ(LiveBuffers(), before) << "the vertex stream uploaded before the failure is freed";

	// Without bones the same mesh is an ordinary one.
	buffer->GrabMeshes().GrabSingle().m_asBoneNames.Clear();
	EXPECT_TRUE(Module().InstallMeshBuffer(*buffer));
	EXPECT_TRUE(Module().UninstallMeshBuffer(*buffer));
	EXPECT_EQ(LiveBuffers(), before);
}

TEST_F(GlMeshBufferInstall, UninstallDeletesAndAContextLossOnlyForgets)
{
	oCMeshBuffer& buffer = Mesh([](oSTriangleMesh& mesh) { TwoVertices(mesh); });
	ASSERT_NE(buffer.m_pApiData, nullptr);
	// Copied out now, because uninstalling takes the GL object away.
	GLuint const base = Gl(buffer).m_oBase.GetName(), indices = Gl(buffer).m_oIndices16.GetName();
	// Plays a lost context while the real one lives on, so the names that were only forgotten can
	// still be looked up afterwards.
	buffer.m_bUninstalledByContextLoss = true;
	EXPECT_TRUE(Module().UninstallMeshBuffer(buffer));
	// Cleared at once, so that the uninstall at the end is an ordinary one.
	buffer.m_bUninstalledByContextLoss = false;
	EXPECT_EQ(buffer.m_pApiData, nullptr);
	EXPECT_EQ(oTestIsBuffer(base), GL_TRUE) << "the lost context's names are not deleted";
	// The uninstall left these two alive and nothing else refers to them now, so the test deletes
	// them.
	g_oGl.DeleteBuffers(1, &base);
	g_oGl.DeleteBuffers(1, &indices);

	// Reinstalled: new names; an ordinary uninstall deletes them.
	ASSERT_TRUE(Module().InstallMeshBuffer(buffer));
	GLuint const again = Gl(buffer).m_oBase.GetName();
	EXPECT_TRUE(Module().UninstallMeshBuffer(buffer));
	EXPECT_EQ(oTestIsBuffer(again), GL_FALSE);
}

TEST_F(GlMeshBufferInstall, ReinstallsUploadOnlyWhatChangedAndSkipUploadTouchesNoGl)
{
	oCMeshBuffer& buffer = Mesh([](oSTriangleMesh& mesh) { TwoVertices(mesh); });
	ASSERT_NE(buffer.m_pApiData, nullptr);
	// Same counts, no lock flag: nothing to upload.
	buffer.GrabMeshes().GrabSingle().m_aVertices[0].m_v3Position = oCVec3(-9.f, -9.f, -9.f);
	EXPECT_TRUE(Module().InstallMeshBuffer(buffer));
	// 1 is the x that TwoVertices gave vertex 0. The RAM copy already says -9, so the store was
	// not written.
	EXPECT_EQ(Values<float>(Gl(buffer).m_oBase)[0], 1.f) << "the store keeps the old vertex";
	// The vertex flag: the streams go up again.
	buffer.AddLockFlags(oCMeshBuffer::c_uLockVertices);
	EXPECT_TRUE(Module().InstallMeshBuffer(buffer));
	EXPECT_EQ(Values<float>(Gl(buffer).m_oBase)[0], -9.f);

	oCTResourcePtr<oCMeshBuffer> skipped = oCMeshBuffer::Request(c_rrDynamicResourceRef, oCRscRequest(oCMeshBuffer::c_uRequestKeepRamData));
	TwoVertices(skipped->GrabMeshes().GrabSingle());
	// The install reports success yet makes no GL object, so a true result alone does not mean
	// that m_pApiData is set.
	skipped->m_u8SkipUpload = 1;
	EXPECT_TRUE(Module().InstallMeshBuffer(*skipped));
	EXPECT_EQ(skipped->m_pApiData, nullptr);
}

// A buffer refilled in place (m_bUpdateInPlace) keeps its GL object, its
// store names and its vertex arrays through Unlock while the counts stay,
// with the new bytes in the stores; a longer mesh takes new stores and
// drops the vertex arrays made for the old ones.
TEST_F(GlMeshBufferInstall, ARefillInPlaceKeepsTheStoresAndVertexArrays)
{
	oCMeshBuffer& buffer = Mesh([](oSTriangleMesh& mesh) { TwoVertices(mesh); });
	buffer.m_bUpdateInPlace = true;
	ASSERT_NE(buffer.m_pApiData, nullptr);
	// Kept as a plain pointer to compare after each refill; a new GL object would break the checks
	// that go through it, hence the ASSERTs.
	oCGlMeshBuffer* const gl = &Gl(buffer);
	// False means that the array was made by this call and not found.
	EXPECT_FALSE(gl->GetOrCreateVaoAndBind(1, false)) << "a new vertex array";
	// Unbound so that later buffer bindings cannot change the array's recorded element buffer.
	g_oGl.BindVertexArray(0);
	ASSERT_EQ(gl->GetVaoCount(), 1u);
	GLuint const base = gl->m_oBase.GetName(), indices = gl->m_oIndices16.GetName();
	auto refill = [&](unsigned vertices, float x) {
		buffer.Lock();
		oSTriangleMesh& mesh = buffer.GrabMeshes().GrabSingle();
		// Empties the mesh first, so its counts come only from this refill.
		mesh.Truncate(0, 0);
		Vertices(mesh, vertices);
		mesh.m_aVertices[0].m_v3Position = oCVec3(x, 0.f, 0.f);
		mesh.SetTriangleCount(1)[0] = oSTriangle(0, 1, vertices - 1);
		// Without the vertex flag, a refill with equal counts would not be uploaded.
		buffer.AddLockFlags(oCMeshBuffer::c_uLockVertices | 0x1FF);
		buffer.Unlock();
	};
	// Two vertices and one triangle, as before: the counts match, so the stores are rewritten
	// where they are.
	refill(2, -5.f);
	ASSERT_EQ(buffer.m_pApiData, gl) << "the same GL object";
	EXPECT_EQ(gl->m_oBase.GetName(), base);
	EXPECT_EQ(gl->m_oIndices16.GetName(), indices);
	EXPECT_EQ(gl->GetVaoCount(), 1u) << "the vertex array still points at the stores";
	EXPECT_EQ(Values<float>(gl->m_oBase)[0], -5.f) << "the new vertex is in the store";
	EXPECT_EQ(Values<uint16_t>(gl->m_oIndices16), (std::vector<uint16_t>{0, 1, 1}));

	// One vertex more: the old store of 160 bytes cannot hold the 240 now needed.
	refill(3, 7.f);
	ASSERT_EQ(buffer.m_pApiData, gl);
	// An array kept here would still refer to the store that was replaced.
	EXPECT_EQ(gl->GetVaoCount(), 0u) << "a new store: the vertex arrays go";
	EXPECT_EQ(Bytes(gl->m_oBase).size(), 3u * 80u);
	EXPECT_EQ(Values<float>(gl->m_oBase)[0], 7.f);
	EXPECT_EQ(Values<uint16_t>(gl->m_oIndices16), (std::vector<uint16_t>{0, 1, 2}));
	EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));
}
