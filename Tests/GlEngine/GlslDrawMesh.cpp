/*
 * Draws meshes through the GLSL render module into an off-screen target and checks what comes out:
 * whole frames against golden PNGs, chosen pixels and uniforms against values worked out on the
 * CPU, and counts of primitives and GL calls. A test builds a shader variant and a mesh buffer,
 * calls BeginFrame, fills a draw primitive and hands it to Draw, which binds, uploads, draws and
 * unbinds. The render context in the fixture supplies the camera and is set before the draw.
 * Matrices are row-vector throughout, so a translation sits in the last row. Counters are reset
 * after the set-up and read before any helper that itself calls a counted GL function.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GlTestTarget.h"
#include "GlslModuleFixture.h"
#include "Math/Curves/oVertexFormat.h"
#include "Render/Draw/oDrawPrimitive.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Module/oRenderContext.h"
#include "Render/Module/oRenderStates.h"
#include "Render/Shaders/oShaderParamSet.h"
#include "Render/Meshes/oSkeleton.h"
#include "Render/Materials/oTexture.h"
#include "Spatial/oTriangleMesh.h"
#include "Spatial/oVertexLayer.h"

// Goldens: 256 x 256 frames, every channel within 2, at most 0.5 % of the
// pixels off. Regenerate with
//     TARN_REGENERATE_GOLDENS=1 ./TestGlEngine --gtest_filter='GlslDrawMesh.*Golden*'
namespace
{
	constexpr unsigned c_uSize = oCGlTestTarget::c_uSize;

	// Row-vector perspective: x and y over -z, depth -1 at near and 1 at far.
	oCMatrix4 Perspective(float fovY, float nearZ, float farZ)
	{
		// The cotangent of half the angle serves x and y alike because the target is square. For
		// 0.9 radians it is about 2.07.
		float const f = 1.f / std::tan(fovY * 0.5f);
		oCMatrix4 m;
		m.m_af[0][0] = f;
		m.m_af[1][1] = f;
		// With near 1 and far 20 this is -21/19 and the term in the last row -40/19. A point at z
		// = -1 gets depth 21/19 - 40/19 = -1 over w = 1, and one at z = -20 gets 20 over w = 20,
		// which is 1.
		m.m_af[2][2] = (farZ + nearZ) / (nearZ - farZ);
		// Puts -z into w, so the divide is by the distance in front of an eye that looks down -z.
		m.m_af[2][3] = -1.f;
		m.m_af[3][2] = 2.f * farZ * nearZ / (nearZ - farZ);
		m.m_af[3][3] = 0.f;
		return m;
	}
	// Sets only the last row and so relies on a default-constructed matrix being the identity.
	oCMatrix4 Translation(float x, float y, float z)
	{
		oCMatrix4 m;
		m.m_af[3][0] = x;
		m.m_af[3][1] = y;
		m.m_af[3][2] = z;
		return m;
	}
	// A turn about z by a quarter (x goes to y), then a move.
	oCMatrix4 QuarterTurnZ(float x, float y, float z)
	{
		// Rows 0 and 1 are the images of the x and y axes: x goes to +y, y to -x. With a move of
		// (1, 0, 0) the point (1, 0, 0) turns to (0, 1, 0) and lands at (1, 1, 0).
		oCMatrix4 m = Translation(x, y, z);
		m.m_af[0][0] = 0.f;
		m.m_af[0][1] = 1.f;
		m.m_af[1][0] = -1.f;
		m.m_af[1][1] = 0.f;
		return m;
	}

	class GlslDrawMesh : public GlslModuleTest
	{
	protected:
		void SetUp() override
		{
			GlslModuleTest::SetUp();
			// A fatal failure in the base SetUp only returns from that function, so it has to be
			// asked for here before the GL calls below.
			if (HasFatalFailure())
				return;
			m_pMaterial = oCMaterial::Request(c_rrDynamicResourceRef, oCRscRequest(0));
			m_pMaterial->m_bUsesVertexColor = false;
			g_oGl.GenQueries(1, &m_uQuery);
		}
		void TearDown() override
		{
			// GoogleTest runs TearDown even when SetUp failed. Without a module there is nothing
			// of this fixture to free; with one, the GL objects go before the base class tears
			// down.
			if (m_pModule)
			{
				g_oGl.DeleteQueries(1, &m_uQuery);
				m_oTarget.Release();
				m_pMaterial.Clear();
			}
			GlslModuleTest::TearDown();
		}

		// The golden frame, cleared, depth-tested, blending off.
		void BeginFrame()
		{
			// An ASSERT in a helper ends only the helper: after a failure here the calling test
			// still goes on to its draws.
			ASSERT_TRUE(m_oTarget.Create(Module()));
			g_pCurrentGlStates->SetViewport(0, 0, int(c_uSize), int(c_uSize));
			Module().Clear(oCColor(0.1f, 0.1f, 0.15f, 1.f), true, true, false);
			g_pCurrentGlStates->SetZTest(oSZTestMode::Less);
			g_pCurrentGlStates->SetDepthWrite(true);
			// With blending off a covered pixel holds the shader's own colour, which the colour
			// thresholds in the tests depend on.
			g_pCurrentGlStates->EnableBlend(false);
			g_pCurrentGlStates->SetFaceCulling(oSFaceCulling::None);
		}

		// One draw the way a pass makes it: bind, material values, per-object
		// values, the draw, unbind.
		void Draw(oCShaderVariant& variant, oCDrawPrimitiveEx& primitive, oCShaderParamSet const* values = nullptr)
		{
			// One material serves all variants by being pointed at the shader of the variant in
			// hand. This comes before ApplyPrimitiveParams, which is given the material.
			m_pMaterial->m_pShader = variant.GetShader();
			primitive.m_pMaterial = m_pMaterial.Get();
			oCRenderEffect effect;
			effect.m_pVariant = &variant;
			// Uniform uploads go to the bound program, so the bind precedes both parameter calls.
			// If it fails, the helper returns with nothing drawn.
			ASSERT_TRUE(effect.Bind());
			// Tests that only count primitives or read bone matrices pass no values, as the colour
			// does not matter to them.
			if (values)
				Module().ApplyParamsToShaderVariant(variant, *values, oCShaderParamApplyHint());
			Module().ApplyPrimitiveParams(*m_pMaterial, primitive, m_oContext, effect);
			Module().DrawPrimitive(primitive, &m_oContext, &effect);
			effect.Unbind();
		}

		// Primitives GL made while `draw` ran (0 when nothing was drawn).
		template <class F>
		GLuint Counted(F&& draw)
		{
			// GL counts primitives before clipping and rasterising, points as well as triangles
			// and once per instance, so the count does not depend on what is visible. Only one
			// query of this kind can be active at a time, so calls to Counted must not nest.
			g_oGl.BeginQuery(GL_PRIMITIVES_GENERATED, m_uQuery);
			draw();
			g_oGl.EndQuery(GL_PRIMITIVES_GENERATED);
			// A start value that no test expects, so a result that was never written cannot pass
			// for a count of 0.
			GLuint n = 0xFFFFFFFFu;
			// Asking for GL_QUERY_RESULT waits until the GPU has the count, so no polling is
			// needed.
			g_oGl.GetQueryObjectuiv(m_uQuery, GL_QUERY_RESULT, &n);
			return n;
		}
		GLuint Primitives(oCShaderVariant& variant, oCDrawPrimitiveEx& primitive)
		{
			return Counted([&] { Draw(variant, primitive); });
		}

		oCDrawPrimitiveEx Primitive(oCMeshBuffer& buffer)
		{
			// The primitive holds plain pointers to the buffer, which must outlive the draws. Both
			// pointers name the same buffer; a test that swaps only one of them leaves the other
			// on the old mesh.
			oCDrawPrimitiveEx p;
			p.m_pMeshBuffer = &buffer;
			p.m_pGeometry = &buffer;
			return p;
		}

		// A bar along x from 0 to 2, 0.2 thick, rows of vertices at x = 0,
		// 0.5, 1, 1.5, 2: the first three on bone 0, the others on bone 1.
		oCMeshBuffer& Bar(bool withWeights = true)
		{
			return Mesh([&](oSTriangleMesh& mesh) {
				// Vertex 2 * r + k is row r, lower edge for k = 0 and upper for k = 1. The last
				// row, r = 4, is therefore vertices 8 and 9, which SkinnedBarGolden reads as the
				// tip.
				oCTVector<oSVertex>& v = mesh.SetVertexCount(10);
				for (unsigned r = 0; r < 5; ++r)
					for (unsigned k = 0; k < 2; ++k)
						v[2 * r + k].m_v3Position = oCVec3(0.5f * float(r), k ? 0.1f : -0.1f, 0.f);
				oCTVector<oSTriangle>& t = mesh.SetTriangleCount(8);
				for (unsigned r = 0; r < 4; ++r)
				{
					// Two triangles fill the cell between rows r and r + 1. For r = 0 they are (0,
					// 2, 3) and (0, 3, 1).
					t[2 * r] = oSTriangle(2 * r, 2 * r + 2, 2 * r + 3);
					t[2 * r + 1] = oSTriangle(2 * r, 2 * r + 3, 2 * r + 1);
				}
				// The order of the names fixes the bone indices that the weights below use: 0 is
				// Root, 1 is Tip.
				mesh.m_asBoneNames.AddCopy(oCTString<char>("Root"));
				mesh.m_asBoneNames.AddCopy(oCTString<char>("Tip"));
				if (!withWeights)
					return;
				// Each vertex follows one bone with weight 1. Vertices 0 to 5 (x up to 1) stay
				// with the root and 6 to 9 go with the tip, so a bend shows between x = 1 and x =
				// 1.5.
				auto* skin = mesh.AddVertexLayerT<oCSkinningVertexLayer>(oIVertexLayer::c_sNameSkinning);
				ASSERT_NE(skin, nullptr);
				for (unsigned i = 0; i < 10; ++i)
					skin->m_aData[i] = oSSkinningWeights{{uint8_t(i < 6 ? 0 : 1), 0, 0, 0}, {1.f, 0.f, 0.f, 0.f}};
			});
		}
		// Two bones: the root at the origin, its child at x = 1.
		void BuildSkeleton(oCSkeleton& skeleton)
		{
			skeleton.BeginModification();
			oCBone& root = skeleton._AddBone(oCTStrLiteral<char>("Root"));
			root._SetWorldBindPoseMatrix(oCMatrix4::Identity);
			oCBone& tip = skeleton._AddBone(oCTStrLiteral<char>("Tip"));
			// Index 0 is the root, added first.
			tip._SetParentId(0);
			// The bind pose puts the joint at x = 1, so the inverse bind pose of this bone is a
			// move by -1 along x.
			tip._SetWorldBindPoseMatrix(Translation(1.f, 0.f, 0.f));
			// Runs once the parent link and both world matrices are set: a local bind matrix is
			// relative to the parent's, so the tip's cannot be worked out before the root's is
			// known.
			for (unsigned i = 0; i < 2; ++i)
			{
				skeleton.GrabBone(i)._CalcLocalBindPoseMatrixFromWorld();
				skeleton.GrabBone(i)._CalcInverseBindPoseMatrix();
			}
			ASSERT_TRUE(skeleton.EndModification());
		}

		// The boneMatrix[i] the program holds.
		oCMatrix4 BoneMatrix(GLuint program, unsigned i)
		{
			// Reads the 16 floats back in the order they were uploaded, so they compare directly
			// with an oCMatrix4. The location lookup goes through g_oGl and is counted, so a test
			// that expects zero lookups must check its count before calling this.
			oCMatrix4 m;
			std::string const name = "boneMatrix[" + std::to_string(i) + "]";
			oTestGetUniformfv(program, g_oGl.GetUniformLocation(program, name.c_str()), &m.m_af[0][0]);
			return m;
		}

		oCGlTestTarget m_oTarget;
		oCTResourcePtr<oCMaterial> m_pMaterial;
		oCRenderContext m_oContext;
		GLuint m_uQuery = 0;
	};

	// Compares element by element with an absolute tolerance of 1e-5, enough for the rounding of
	// one matrix product at the sizes used here.
	bool Near(oCMatrix4 const& a, oCMatrix4 const& b)
	{
		for (int i = 0; i < 16; ++i)
			if (std::fabs(a.m_af[i / 4][i % 4] - b.m_af[i / 4][i % 4]) > 1e-5f)
				return false;
		return true;
	}
} // namespace

TEST_F(GlslDrawMesh, TexturedQuadGolden)
{
	oCShaderVariant& variant = Build("u_TexturedUnlit");
	oCTResourcePtr<oCTexture> texture = oCTexture::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::InstallNow));
	texture->Lock();
	texture->SetDimensions(oCUInt2(4, 4));
	// Four quarters: red, green, blue, white.
	uint8_t* pixels = static_cast<uint8_t*>(texture->GetOrAllocPixelsRaw(4, 4));
	ASSERT_NE(pixels, nullptr);
	for (unsigned y = 0; y < 4; ++y)
		for (unsigned x = 0; x < 4; ++x)
		{
			// Numbers the quarters row by row: texel (3, 1) gives 0 * 2 + 1 = 1, green, and texel
			// (0, 2) gives 1 * 2 + 0 = 2, blue.
			unsigned const q = (y / 2) * 2 + x / 2;
			uint8_t const rgba[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
			// Four bytes per texel and four texels per row: texel (3, 1) starts at byte 4 * (4 * 1
			// + 3) = 28.
			for (unsigned c = 0; c < 4; ++c)
				pixels[4 * (4 * y + x) + c] = rgba[q][c];
		}
	texture->Unlock();
	oCMeshBuffer& quad = Mesh([](oSTriangleMesh& mesh) {
		oCTVector<oSVertex>& v = mesh.SetVertexCount(4);
		oCVec2 const corners[4] = {oCVec2(-0.8f, -0.8f), oCVec2(0.8f, -0.8f), oCVec2(0.8f, 0.8f), oCVec2(-0.8f, 0.8f)};
		// The coordinates run with the positions, corner by corner, so the quarters of the texture
		// land on the quarters of the quad and a flipped or swapped axis changes the picture.
		oCVec2 const uvs[4] = {oCVec2(0.f, 0.f), oCVec2(1.f, 0.f), oCVec2(1.f, 1.f), oCVec2(0.f, 1.f)};
		for (unsigned i = 0; i < 4; ++i)
		{
			v[i].m_v3Position = oCVec3(corners[i].m_fX, corners[i].m_fY, 0.f);
			v[i].m_v2TexCoord = uvs[i];
		}
		oCTVector<oSTriangle>& t = mesh.SetTriangleCount(2);
		t[0] = oSTriangle(0, 1, 2);
		t[1] = oSTriangle(2, 3, 0);
	});
	oCShaderParamSet values;
	values.AddParamTexture(oCGfxId("u_DiffuseMap"))->SetValue(oTTexturePtr(texture.Get()));
	BeginFrame();
	oCDrawPrimitiveEx p = Primitive(quad);
	// Turned a little so the quad's edges are not pixel rows.
	p.m_m4World.m_af[0][0] = p.m_m4World.m_af[1][1] = std::cos(0.2f);
	// A rotation by 0.2 radians, row-vector style. The corner (0.8, 0.8) goes to about (0.63,
	// 0.94), so the whole quad stays inside the frame.
	p.m_m4World.m_af[0][1] = std::sin(0.2f);
	p.m_m4World.m_af[1][0] = -std::sin(0.2f);
	Draw(variant, p, &values);
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/TexturedQuad.png", m_oTarget.ReadBack(), c_uSize, c_uSize, 2, 0.005));
}

TEST_F(GlslDrawMesh, InstancedCubesGolden)
{
	oCShaderVariant& variant = Build("u_InstancedColor");
	oCMeshBuffer& cube = Mesh([](oSTriangleMesh& mesh) { mesh.BuildCenteredBox(oCVec3(1.f, 1.f, 1.f), oCColor(1.f, 1.f, 1.f, 1.f), false); });
	// The view moves the scene 5 away and 0.3 down. The cubes' centres then lie at depths 5, 3.8
	// and 5.5, well between the near and far planes at 1 and 20.
	m_oContext = oCRenderContext(Translation(0.f, -0.3f, -5.f), Perspective(0.9f, 1.f, 20.f));
	// Red on the left, green in the middle and nearer (it hides part of the
	// others), blue on the right and turned.
	oCMatrix4 const worlds[3] = {Translation(-1.1f, 0.f, 0.f), Translation(-0.2f, 0.2f, 1.2f), QuarterTurnZ(1.2f, 0.3f, -0.5f)};
	oCColor const colours[3] = {oCColor(1.f, 0.2f, 0.2f, 1.f), oCColor(0.2f, 1.f, 0.2f, 1.f), oCColor(0.2f, 0.3f, 1.f, 1.f)};
	oCMatrix4 spin = worlds[2];
	// Adds 0.3 * y to z: the cube's faces at y = 0.5 and y = -0.5 shift by 0.15 in opposite
	// directions.
	spin.m_af[1][2] = 0.3f; // a slant, so more than one face shows
	oCMatrix4 const placed[3] = {worlds[0], worlds[1], spin};
	BeginFrame();
	oCDrawPrimitiveEx p = Primitive(cube);
	// Both arrays must hold at least this many entries and stay alive until Draw returns.
	p.m_uInstancing = 3;
	p.m_pInstanceWorlds = placed;
	p.m_pInstanceColors = colours;
	Draw(variant, p);
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/InstancedCubes.png", m_oTarget.ReadBack(), c_uSize, c_uSize, 2, 0.005));
}

TEST_F(GlslDrawMesh, SkinnedBarGolden)
{
	oCShaderVariant& variant = Build("u_SkinnedColor");
	GLuint const program = Program(variant);
	oCMeshBuffer& bar = Bar();
	oCSkeleton skeleton;
	BuildSkeleton(skeleton);
	// The pose: the root stays, the tip bone turns a quarter about its joint.
	oCMatrix4 const pose[2] = {oCMatrix4::Identity, QuarterTurnZ(1.f, 0.f, 0.f)};
	// Slot i of the mesh takes bone remap[i] of the skeleton. Mesh and skeleton both list Root,
	// then Tip, so the map is the identity.
	uint32_t const remap[2] = {0, 1};
	// Together with the 0.6 scale this brings the bent bar into the frame: the posed tip (1, 1)
	// becomes (0.6, 0.6) and then (-0.4, 0.1) in clip space.
	m_oContext = oCRenderContext(Translation(-1.f, -0.5f, 0.f), oCMatrix4::Identity);
	oCMatrix4 scale;
	scale.m_af[0][0] = scale.m_af[1][1] = 0.6f;
	BeginFrame();
	oCDrawPrimitiveEx p = Primitive(bar);
	p.m_m4World = scale;
	p.m_pBoneData = pose;
	p.m_uBoneCount = 2;
	p.m_pBoneRemap = remap;
	p.m_uBoneRemapCount = 2;
	p.m_pSkeleton = &skeleton;
	oCShaderParamSet values;
	values.AddParamVec4(oCGfxId("u_color"))->SetValue(oCVec4(1.f, 0.8f, 0.2f, 1.f));
	Draw(variant, p, &values);
	std::vector<uint8_t> const frame = m_oTarget.ReadBack();
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/SkinnedBar.png", frame, c_uSize, c_uSize, 2, 0.005));

	// The tip where the CPU skinning puts it.
	oSTriangleMesh skinned;
	skinned.CopyFrom(bar.GetMeshes().GetSingle(), true);
	// The same slot-to-bone map as remap, in the form the CPU skinning takes.
	oCMeshToSkeletonMapping mapping;
	mapping.m_auMeshToSkeleton.AddCopy(0u);
	mapping.m_auMeshToSkeleton.AddCopy(1u);
	skeleton.SoftSkinMesh(bar.GetMeshes().GetSingle(), skinned, oCTBuffer<oCMatrix4 const>(pose), mapping);
	// Midpoint of the bar's end, bind position (2, 0, 0). The inverse bind pose takes it to (1, 0,
	// 0), the quarter turn to (0, 1, 0) and the move to (1, 1, 0).
	oCVec3 const tip = (skinned.m_aVertices[8].m_v3Position + skinned.m_aVertices[9].m_v3Position) * 0.5f;
	EXPECT_NEAR(tip.m_fX, 1.f, 1e-5f) << "a quarter turn about the joint";
	EXPECT_NEAR(tip.m_fY, 1.f, 1e-5f);
	oCMatrix4 toClip;
	// Mul applies its second argument first: world, then view-projection. The skinning matrices
	// below rely on the same order.
	toClip.Mul(m_oContext.m_m4ViewProjection, p.m_m4World);
	oCVec3 const clip = toClip.TransformPoint(tip);
	// Pixel centres, bottom row first as ReadBack gives them.
	float const px = (clip.m_fX * 0.5f + 0.5f) * float(c_uSize), py = (clip.m_fY * 0.5f + 0.5f) * float(c_uSize);
	// The bar's colour has red 255 and blue about 51; the clear colour has red of about 26 and
	// fails the first threshold. The size check comes first so that a read-back that came up short
	// yields false instead of an access past its end.
	auto covered = [&](float x, float y) {
		unsigned const i = 4 * (unsigned(y) * c_uSize + unsigned(x));
		return frame.size() > i && frame[i] > 200 && frame[i + 2] < 100;
	};
	// The tip's edge falls at about (76.8, 140.8). Probing 1.5 pixels to either side, rows 139 and
	// 142, leaves room for rounding at the edge.
	EXPECT_TRUE(covered(px, py - 1.5f)) << "just inside the tip, at (" << px << ", " << py << ")";
	EXPECT_FALSE(covered(px, py + 1.5f)) << "just past it";
	for (unsigned i = 0; i < 2; ++i)
	{
		oCMatrix4 expected;
		expected.Mul(pose[i], skeleton.GetBone(i).GetInverseBindPoseMatrix());
		EXPECT_TRUE(Near(BoneMatrix(program, i), expected)) << "slot " << i << ": inverse bind pose, then the pose";
	}
}

// Skinned draws that alternate between two programs, as a shadow pass and
// a geometry pass do each frame, look no uniform location up once each
// program has linked.
TEST_F(GlslDrawMesh, SkinnedDrawsAlternatingProgramsLookNothingUp)
{
	// Same shader, but compiled with skinning on, which makes a second variant with its own
	// program.
	oCShaderCompileParam skinned(0);
	skinned.Set(oCShaderCompileParam::Skinning, 1);
	oCShaderVariant* const variants[2] = {&Build("u_SkinnedColor"), &Build("u_SkinnedColor", skinned)};
	// If both variants shared one program, the draws below would never switch and the test would
	// show nothing.
	ASSERT_NE(Program(*variants[0]), Program(*variants[1]));
	oCMeshBuffer& bar = Bar();
	oCSkeleton skeleton;
	BuildSkeleton(skeleton);
	oCMatrix4 const pose[2] = {oCMatrix4::Identity, QuarterTurnZ(1.f, 0.f, 0.f)};
	uint32_t const remap[2] = {0, 1};
	BeginFrame();
	oCDrawPrimitiveEx p = Primitive(bar);
	p.m_pBoneData = pose;
	p.m_uBoneCount = 2;
	p.m_pBoneRemap = remap;
	p.m_uBoneRemapCount = 2;
	p.m_pSkeleton = &skeleton;
	// Building, linking and the frame set-up lie before the reset, so only the six draws are
	// counted.
	g_oGl.ResetCounts();
	for (unsigned i = 0; i < 6; ++i)
		Draw(*variants[i % 2], p);
	// Checked ahead of the loop below, whose BoneMatrix calls do look locations up.
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eGetUniformLocation), 0u);
	for (oCShaderVariant* variant : variants)
	{
		oCMatrix4 expected;
		// Bone 1 is the one to check: its matrix differs from the identity, with (1, -1, 0) in its
		// last row, so a program that received nothing stands out.
		expected.Mul(pose[1], skeleton.GetBone(1).GetInverseBindPoseMatrix());
		EXPECT_TRUE(Near(BoneMatrix(Program(*variant), 1), expected)) << "each program got its matrices";
	}
}

// The default vertex stage applies the row-vector matrices the engine uploads
// as M * v: a point multiplied the other way loses the world's translation and
// the projection's divide by depth.
TEST_F(GlslDrawMesh, DefaultVertexStagePlacesAMovedMeshThroughThePerspective)
{
	oCShaderVariant& variant = Build("u_EmissiveColor");
	// A square 0.5 wide about the origin, facing the camera.
	oCMeshBuffer& square = Mesh([](oSTriangleMesh& mesh) {
		oCTVector<oSVertex>& v = mesh.SetVertexCount(4);
		v[0].m_v3Position = oCVec3(-0.25f, -0.25f, 0.f);
		v[1].m_v3Position = oCVec3(0.25f, -0.25f, 0.f);
		v[2].m_v3Position = oCVec3(0.25f, 0.25f, 0.f);
		v[3].m_v3Position = oCVec3(-0.25f, 0.25f, 0.f);
		oCTVector<oSTriangle>& t = mesh.SetTriangleCount(2);
		t[0] = oSTriangle(0, 1, 2);
		t[1] = oSTriangle(2, 3, 0);
	});
	float const fovY = 0.9f;
	// The view is the identity, so world positions are already positions in the eye's space, which
	// is what the cases below list.
	m_oContext = oCRenderContext(oCMatrix4::Identity, Perspective(fovY, 1.f, 20.f));
	BeginFrame();
	// Red to the upper right at 4 in front of the eye, green to the lower
	// left twice as far: half the size on screen.
	struct
	{
		oCVec3 m_v3Move;
		oCVec4 m_v4Colour;
	} const squares[2] = {{oCVec3(1.f, 0.5f, -4.f), oCVec4(1.f, 0.f, 0.f, 1.f)}, {oCVec3(-1.f, -0.5f, -8.f), oCVec4(0.f, 1.f, 0.f, 1.f)}};
	for (auto const& sq : squares)
	{
		oCDrawPrimitiveEx p = Primitive(square);
		p.m_m4World = Translation(sq.m_v3Move.m_fX, sq.m_v3Move.m_fY, sq.m_v3Move.m_fZ);
		oCShaderParamSet values;
		values.AddParamVec4(oCGfxId("u_color"))->SetValue(sq.m_v4Colour);
		Draw(variant, p, &values);
	}
	std::vector<uint8_t> const frame = m_oTarget.ReadBack();
	// colourAt indexes the frame unchecked, so a wrong size has to stop the test here.
	ASSERT_EQ(frame.size(), size_t(c_uSize) * c_uSize * 4);
	// Where a point of the eye's space lands, in pixels, bottom row first:
	// x and y times the focal length, over the distance.
	float const focal = 1.f / std::tan(fovY * 0.5f);
	auto pixel = [&](float x, float y, float z) {
		// For (1, 0.5, -4) with a focal length of about 2.07 this gives x = (0.259 + 0.5) * 256,
		// about 194, and y = (0.129 + 0.5) * 256, about 161.
		return oCVec2((focal * x / -z * 0.5f + 0.5f) * float(c_uSize), (focal * y / -z * 0.5f + 0.5f) * float(c_uSize));
	};
	auto colourAt = [&](oCVec2 const& at) {
		size_t const i = 4 * (size_t(at.m_fY) * c_uSize + size_t(at.m_fX));
		// Asks for one channel high and the other low, so the dark clear colour matches neither
		// branch.
		if (frame[i] > 200 && frame[i + 1] < 50) return 'r';
		if (frame[i + 1] > 200 && frame[i] < 50) return 'g';
		return '-';
	};
	// The near square spans x from 0.75 to 1.25 and y from 0.25 to 0.75 in the eye's space, the
	// far one x from -1.25 to -0.75. The probes lie 0.05 either side of those edges, at the
	// square's own depth.
	struct
	{
		oCVec3 m_v3Eye; // a point in the eye's space
		char m_cColour; // 'r', 'g' or '-' for the clear colour
		char const* m_szWhy;
	} const cases[] = {
		{oCVec3(1.f, 0.5f, -4.f), 'r', "the near square's centre: moved by the world's translation"},
		{oCVec3(1.2f, 0.7f, -4.f), 'r', "just inside its upper right corner"},
		{oCVec3(1.3f, 0.5f, -4.f), '-', "just past its right edge: its size follows the distance"},
		{oCVec3(1.f, 0.2f, -4.f), '-', "just below it"},
		{oCVec3(-1.f, -0.5f, -8.f), 'g', "the far square's centre"},
		{oCVec3(-1.2f, -0.5f, -8.f), 'g', "just inside its left edge"},
		{oCVec3(-1.3f, -0.5f, -8.f), '-', "past its left edge: half the near square's size on screen"},
		{oCVec3(0.f, 0.f, -4.f), '-', "the middle of the frame, where a dropped translation puts both"},
	};
	for (auto const& c : cases)
	{
		oCVec2 const at = pixel(c.m_v3Eye.m_fX, c.m_v3Eye.m_fY, c.m_v3Eye.m_fZ);
		EXPECT_EQ(colourAt(at), c.m_cColour) << c.m_szWhy << ", pixel (" << at.m_fX << ", " << at.m_fY << ")";
	}
}

TEST_F(GlslDrawMesh, WhatADrawMakes)
{
	oCShaderVariant& instanced = Build("u_InstancedColor");
	oCShaderVariant& plain = Build("u_TexturedUnlit");
	// Requested but never built, so it has no program to bind.
	oCTResourcePtr<oCShaderVariant> unbuilt = g_oShaderVariantLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
	oCMeshBuffer& triangle = Mesh([](oSTriangleMesh& mesh) {
		oCTVector<oSVertex>& v = mesh.SetVertexCount(3);
		v[1].m_v3Position = oCVec3(1.f, 0.f, 0.f);
		v[2].m_v3Position = oCVec3(0.f, 1.f, 0.f);
		mesh.SetTriangleCount(1)[0] = oSTriangle(0, 1, 2);
	});
	oCMeshBuffer& points = Mesh([](oSTriangleMesh& mesh) { mesh.SetVertexCount(5); });
	oCTResourcePtr<oCMeshBuffer> bare = oCMeshBuffer::Request(c_rrDynamicResourceRef, oCRscRequest(0));
	oCMatrix4 singular;
	// With the diagonal at zero the matrix maps all points to the origin and has no inverse. The
	// triangle collapses to a point, yet the query still counts it.
	singular.m_af[0][0] = singular.m_af[1][1] = singular.m_af[2][2] = 0.f;

	struct
	{
		oCShaderVariant* m_pVariant;
		oCMeshBuffer* m_pBuffer;
		// 0 stands for a draw without instancing.
		unsigned m_uInstances;
		// Null keeps the primitive's default world.
		oCMatrix4 const* m_pWorld;
		GLuint m_uPrimitives;
		char const* m_szWhy;
	} const cases[] = {
		{&instanced, &triangle, 3000, nullptr, 2048, "instances past 2048 are not drawn"},
		{&instanced, &triangle, 2, nullptr, 2, "one triangle per instance"},
		{&plain, &triangle, 0, nullptr, 1, "not instanced: one draw"},
		{&plain, &points, 0, nullptr, 5, "no triangles: the vertices as points"},
		{&plain, &triangle, 0, &singular, 1, "a world that cannot be inverted still draws, without a GL error"},
		{&plain, bare.Get(), 0, nullptr, 0, "a buffer never installed: nothing"},
	};
	for (auto const& c : cases)
	{
		oCDrawPrimitiveEx p = Primitive(*c.m_pBuffer);
		p.m_uInstancing = c.m_uInstances;
		if (c.m_pWorld)
			p.m_m4World = *c.m_pWorld;
		EXPECT_EQ(Primitives(*c.m_pVariant, p), c.m_uPrimitives) << c.m_szWhy;
	}

	// No program bound: nothing drawn (the effect itself refuses the bind).
	oCDrawPrimitiveEx p = Primitive(triangle);
	// This draw goes round the Draw helper, so the material has to be set by hand.
	p.m_pMaterial = m_pMaterial.Get();
	Module().BindShaderVariant(*unbuilt);
	GLuint const drawn = Counted([&] { Module().DrawPrimitive(p, &m_oContext, nullptr); });
	EXPECT_EQ(drawn, 0u) << "no bound program draws nothing";

	// A repeated draw reuses its vertex array: one per program and instancing.
	EXPECT_EQ(static_cast<oCGlMeshBuffer*>(triangle.m_pApiData)->GetVaoCount(), 2u);
	// The triangle has been drawn with the instanced and the plain program by now, hence two
	// vertex arrays. Drawing it once more with the plain one should find its array and all
	// locations ready.
	g_oGl.ResetCounts();
	oCDrawPrimitiveEx again = Primitive(triangle);
	Draw(plain, again);
	EXPECT_EQ(g_oGl.GetKindCount(oCGlFunctions::eKindCreate), 0u) << "nothing made for a repeated draw";
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eGetAttribLocation) + g_oGl.GetCount(oCGlFunctions::eGetUniformLocation), 0u);
}

TEST_F(GlslDrawMesh, SkinningFaults)
{
	oCShaderVariant& variant = Build("u_SkinnedColor");
	GLuint const program = Program(variant);
	oCMeshBuffer& bar = Bar();
	oCSkeleton skeleton;
	BuildSkeleton(skeleton);
	// The root is moved, not left in place: its slot would otherwise hold the identity and look
	// the same as the fallback for a missing bone.
	oCMatrix4 const pose[2] = {Translation(0.f, 0.5f, 0.f), QuarterTurnZ(1.f, 0.f, 0.f)};
	oCMatrix4 tipSkin;
	tipSkin.Mul(pose[1], skeleton.GetBone(1).GetInverseBindPoseMatrix());
	oCMatrix4 rootSkin;
	rootSkin.Mul(pose[0], skeleton.GetBone(0).GetInverseBindPoseMatrix());
	// 70 slots: past the 64 a draw uploads. Slot 0 none, 1 the tip, 2 a bone
	// the skeleton lacks, 3 the root.
	std::vector<uint32_t> remap(70, 1u);
	remap[0] = 0xFFFFFFFFu;
	remap[2] = 7u;
	remap[3] = 0u;
	struct
	{
		unsigned m_uSlot;
		oCMatrix4 m_mExpected;
		char const* m_szWhy;
	} const slots[] = {
		{0, oCMatrix4::Identity, "no bone (-1): identity"},
		{1, tipSkin, "the tip: inverse bind pose, then the pose"},
		{2, oCMatrix4::Identity, "a bone past the skeleton: identity"},
		{3, rootSkin, "the root"},
		{31, tipSkin, "the last slot the program holds"},
	};
	oCDrawPrimitiveEx p = Primitive(bar);
	p.m_pBoneData = pose;
	p.m_uBoneCount = 2;
	p.m_pBoneRemap = remap.data();
	p.m_uBoneRemapCount = unsigned(remap.size());
	p.m_pSkeleton = &skeleton;
	g_oGl.ResetCounts();
	// Drawn twice so that a lookup made only on a repeated draw would also be counted.
	Draw(variant, p);
	Draw(variant, p);
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eGetUniformLocation), 0u) << "\"boneMatrix\" was read when the program linked";
	for (auto const& s : slots)
		EXPECT_TRUE(Near(BoneMatrix(program, s.m_uSlot), s.m_mExpected)) << s.m_szWhy;

	// A pose shorter than the skeleton: its missing bones are identity too.
	p.m_uBoneCount = 1;
	// Slot 1 still names bone 1, which the skeleton has but the pose no longer covers. The program
	// holds the tip's matrix from the draws before, so this also shows that the slot is
	// overwritten and not just skipped.
	Draw(variant, p);
	EXPECT_TRUE(Near(BoneMatrix(program, 1), oCMatrix4::Identity)) << "the tip is past the pose";

	// A skinned mesh without weights does not install, so nothing draws.
	oCTResourcePtr<oCMeshBuffer> bare = oCMeshBuffer::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::InstallNow));
	bare->Lock();
	bare->GrabMeshes().GrabSingle().SetVertexCount(3);
	bare->GrabMeshes().GrabSingle().SetTriangleCount(1)[0] = oSTriangle(0, 1, 2);
	// A bone name without a weight layer is what makes this a skinned mesh with its weights
	// missing.
	bare->GrabMeshes().GrabSingle().m_asBoneNames.AddCopy(oCTString<char>("Root"));
	bare->AddLockFlags(oCMeshBuffer::c_uLockVertices);
	bare->Unlock();
	EXPECT_EQ(bare->m_pApiData, nullptr);
	oCDrawPrimitiveEx none = p;
	// Only m_pMeshBuffer is replaced; m_pGeometry still names the bar, so a count of 0 shows that
	// the bar is not drawn in its stead.
	none.m_pMeshBuffer = bare.Get();
	EXPECT_EQ(Primitives(variant, none), 0u);
}

TEST_F(GlslDrawMesh, AContextLossForgetsTheInstanceBuffersAndTheRestoreMakesThemAgain)
{
	oCShaderVariant& instanced = Build("u_InstancedColor");
	oCMeshBuffer& triangle = Mesh([](oSTriangleMesh& mesh) {
		// The positions keep their defaults, since only the number of primitives matters here.
		mesh.SetVertexCount(3);
		mesh.SetTriangleCount(1)[0] = oSTriangle(0, 1, 2);
	});
	oCDrawPrimitiveEx p = Primitive(triangle);
	p.m_uInstancing = 4;
	ASSERT_EQ(Primitives(instanced, p), 4u);
	// Taken while the module still knows the names; after the loss they can no longer be asked
	// for.
	GLuint const before[3] = {
		Module().m_oInstanceMatrices.GetName(), Module().m_oInstanceColors.GetName(), Module().m_oInstanceVectors.GetName()};
	ASSERT_TRUE(Module().m_oInstanceMatrices.HasStore());
	Module().HardwareContextLost();
	EXPECT_FALSE(Module().m_oInstanceMatrices.HasStore()) << "forgotten";
	EXPECT_EQ(oTestIsBuffer(before[0]), GL_TRUE) << "not deleted: the name was the lost context's";
	// The test's real context never went away, so the forgotten buffers still exist in it and the
	// test has to delete them itself.
	g_oGl.DeleteBuffers(3, before);
	Module().HardwareContextRestored();
	EXPECT_TRUE(Module().m_oInstanceMatrices.HasStore());
	EXPECT_EQ(Primitives(instanced, p), 4u) << "instanced draws work again";
}
