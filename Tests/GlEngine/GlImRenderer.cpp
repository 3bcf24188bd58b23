// The debug renderer's GL back end: batching by options, culling and
// counting, what each shape adds, the flush, and draw options as GL reads
// them back.

#include <gtest/gtest.h>

#include <functional>

#include "Basis/oCamera.h"
#include "GlEngine/oGlImRenderer.h"
#include "Kernel/Containers/oAlloc.h"
#include "Math/Geometry/oSolidShapes.h"
#include "Render/Module/oRenderContext.h"
#include "Support/GlTestContext.h"

namespace
{
	// A camera at (0, 0, 10) looking at the origin, 64 x 32 pixels.
	class GlImRendererTest : public GlContextTest
	{
	protected:
		void SetUp() override
		{
			GlContextTest::SetUp();
			oCCamera camera;
			camera.SetPosition(oCVec3(0.f, 0.f, 10.f));
			camera.SetLookAt(oCVec3(0.f, 0.f, 0.f));
			oCMatrix4 view, projection;
			camera.ComputeViewMatrix(view);
			camera.ComputeProjectionMatrix(oCUInt2(c_uWidth, c_uHeight), projection, false, false);
			m_oContext = oCRenderContext(view, projection);
			m_oRenderer.SetRenderContext(&m_oContext);
			g_uImrCount = g_uImrCullCount = 0;
		}

		unsigned Segments() const
		{
			unsigned n = 0;
			for (unsigned i = 0; i < m_oRenderer.GetAccumulatorCount(); ++i)
				n += m_oRenderer.GetAccumulator(i).GetSegments().GetSegmentCount();
			return n;
		}
		unsigned Triangles() const
		{
			unsigned n = 0;
			for (unsigned i = 0; i < m_oRenderer.GetAccumulatorCount(); ++i)
				n += m_oRenderer.GetAccumulator(i).GetTriangles().GetNbTriangles();
			return n;
		}

		oCRenderContext m_oContext;
		oCGlImRenderer m_oRenderer;
	};
} // namespace

TEST_F(GlImRendererTest, OptionsEqualForAccumulationShareABatch)
{
	oCTResourcePtr<oCTexture> const none;
	struct
	{
		std::function<void(oCImDrawOpt&)> m_fChange;
		unsigned m_uBatches;
		char const* m_szWhy;
	} const rows[] = {
		{[](oCImDrawOpt& o) { o.m_oColor = oColors::Red; }, 1, "colour is per vertex"},
		{[](oCImDrawOpt& o) { o.m_m4Matrix.SetTranslation(oCVec3(1.f, 0.f, 0.f)); }, 1, "placement is applied when added"},
		{[](oCImDrawOpt& o) { o.m_fLineWidth = 3.f; }, 2, "another line width"},
		{[](oCImDrawOpt& o) { o.m_bDepthTest = false; }, 2, "another depth test"},
		{[](oCImDrawOpt& o) { o.m_bAdditive = true; }, 2, "another blending"},
		{[](oCImDrawOpt& o) { o.m_uFaceCulling = 2; }, 2, "another face culling"},
	};
	for (auto const& row : rows)
	{
		oCGlImRenderer renderer;
		oCImDrawOpt first, second;
		row.m_fChange(second);
		renderer.DrawLine(oCVec3(0.f), oCVec3(1.f, 0.f, 0.f), first);
		renderer.DrawLine(oCVec3(0.f), oCVec3(1.f, 0.f, 0.f), second);
		EXPECT_EQ(renderer.GetAccumulatorCount(), row.m_uBatches) << row.m_szWhy;
		EXPECT_EQ(renderer.GetAccumulator(0).GetOptions().m_oColor, oColors::White) << row.m_szWhy;
	}
}

TEST_F(GlImRendererTest, EachShapeIsCountedCulledAndCollected)
{
	oCImDrawOpt const wire;
	oCImDrawOpt solid;
	solid.m_bWireframe = false;
	oCVec3 const x(1.f, 0.f, 0.f), z(0.f, 0.f, 1.f);
	oCVec3 const strip[3] = {oCVec3(0.f), x, z};
	oCVec3 const pairs[5] = {oCVec3(0.f), x, z, x, z};
	struct
	{
		std::function<void(oCGlImRenderer const&)> m_fDraw;
		uint32_t m_uCount, m_uCulled;
		unsigned m_uBatches, m_uSegments, m_uTriangles;
		char const* m_szWhy;
	} const rows[] = {
		{[&](auto& r) { r.DrawAABox(oCVec3(-1.f, -1.f, 20.f), oCVec3(1.f, 1.f, 22.f), wire); }, 1, 1, 0, 0, 0, "behind the eye: culled, no batch"},
		{[&](auto& r) { r.DrawAABox(oCVec3(-1.f), oCVec3(1.f), wire); }, 1, 0, 1, 12, 0, "a wire box: its 12 edges"},
		{[&](auto& r) { r.DrawAABox(oCVec3(-1.f), oCVec3(1.f), solid); }, 1, 0, 1, 0, 12, "a solid box: two triangles a face"},
		{[&](auto& r) { r.DrawCircle(oCVec3(0.f), 300.f, x, z, wire); }, 1, 0, 1, 48, 0, "24 + 30 segments, at most 48"},
		{[&](auto& r) { r.DrawCircle(oCVec3(0.f), 100.f, x, z, wire); }, 1, 0, 1, 34, 0, "24 + 10 segments"},
		{[&](auto& r) { r.DrawCircle(oCVec3(0.f), 0.f, x, z, wire); }, 1, 0, 0, 0, 0, "radius 0: counted, nothing"},
		{[&](auto& r) { r.DrawCircle(oCVec3(0.f), 1.f, x, z, solid); }, 1, 0, 1, 0, 24, "a disc: a fan of 24"},
		{[&](auto& r) { r.DrawLine3d(oCTBuffer<oCVec3 const>(strip), solid); }, 0, 0, 0, 0, 0, "a strip without wire frame"},
		{[&](auto& r) { r.DrawLine3d(oCTBuffer<oCVec3 const>(strip, 1), wire); }, 0, 0, 0, 0, 0, "a strip of one point"},
		{[&](auto& r) { r.DrawLine3d(oCTBuffer<oCVec3 const>(strip), wire); }, 1, 0, 1, 2, 0, "three points, two segments"},
		{[&](auto& r) { r.DrawSegments(oCTBuffer<oCVec3 const>(pairs), 1.f, oColors::Red, wire); }, 2, 0, 1, 2, 0,
			"pairs each counted; the odd point left"},
		{[&](auto& r) { r.DrawSphereCircle(oCVec3(0.f), 2.f, wire); }, 1, 0, 1, 144, 0, "three circles of 48"},
		{[&](auto& r) { r.DrawSphereCircle(oCVec3(0.f), 10.f, wire); }, 1, 0, 1, 72, 0, "24 each from radius 10"},
		{[&](auto& r) { r.DrawSphereCircle(oCVec3(0.f), 2.f, solid); }, 1, 0, 0, 0, 0, "wire frame only"},
		{[&](auto& r) { r.DrawCylinder(oCCylinder(oCVec3(0.f), 1.f, 1.f, -1.f), wire); }, 1, 0, 1, 36, 0, "two rings of 16 and 4 joins"},
		{[&](auto& r) { r.DrawArrow(oCVec3(0.f), x, 0.f, wire); }, 1, 0, 1, 1, 0, "no head: the shaft alone"},
		{[&](auto& r) { r.DrawArrow(oCVec3(0.f), x, 1.f, wire); }, 1, 0, 1, 21, 0, "shaft, head and its base: 22 points"},
		{[&](auto& r) { r.DrawSphere(oCVec3(0.f), 1.f, wire); }, 1, 0, 0, 0, 0, "spheres are counted only"},
		{[&](auto& r) { r.DrawSphere(oCVec3(0.f, 0.f, 30.f), 1.f, wire); }, 1, 1, 0, 0, 0, "and culled"},
	};
	for (auto const& row : rows)
	{
		oCGlImRenderer renderer;
		renderer.SetRenderContext(&m_oContext);
		g_uImrCount = g_uImrCullCount = 0;
		row.m_fDraw(renderer);
		EXPECT_EQ(g_uImrCount, row.m_uCount) << row.m_szWhy;
		EXPECT_EQ(g_uImrCullCount, row.m_uCulled) << row.m_szWhy;
		ASSERT_EQ(renderer.GetAccumulatorCount(), row.m_uBatches) << row.m_szWhy;
		if (row.m_uBatches)
		{
			EXPECT_EQ(renderer.GetAccumulator(0).GetSegments().GetSegmentCount(), row.m_uSegments) << row.m_szWhy;
			EXPECT_EQ(renderer.GetAccumulator(0).GetTriangles().GetNbTriangles(), row.m_uTriangles) << row.m_szWhy;
		}
	}
}

TEST_F(GlImRendererTest, FetchDrawsAndEmptiesEveryBatchKeepingItsMemory)
{
	oCImDrawOpt wire, solid, wide;
	solid.m_bWireframe = false;
	wide.m_fLineWidth = 4.f;
	auto frame = [&] {
		m_oRenderer.DrawAABox(oCVec3(-1.f), oCVec3(1.f), wire);
		m_oRenderer.DrawAABox(oCVec3(-1.f), oCVec3(1.f), solid);
		m_oRenderer.DrawLine(oCVec3(-2.f, 0.f, 0.f), oCVec3(2.f, 0.f, 0.f), wide);
		m_oRenderer.Fetch();
	};
	frame();
	ASSERT_EQ(m_oRenderer.GetAccumulatorCount(), 3u);
	unsigned capacity[3];
	for (unsigned i = 0; i < 3; ++i)
	{
		oCImAccumulator const& batch = m_oRenderer.GetAccumulator(i);
		EXPECT_TRUE(batch.IsEmpty()) << i;
		capacity[i] = batch.GetSegments().GetVertices().GetCapacity() + batch.GetTriangles().m_aVertices.GetCapacity();
		EXPECT_GT(capacity[i], 0u) << "batch " << i << " keeps its memory";
	}
	// The next frame reuses it all.
	uint64_t const bytes = oCBasicAllocator::GetTotalAlloc();
	frame();
	EXPECT_EQ(oCBasicAllocator::GetTotalAlloc(), bytes) << "a steady frame allocates nothing";
	EXPECT_EQ(m_oRenderer.GetAccumulatorCount(), 3u);
	for (unsigned i = 0; i < 3; ++i)
	{
		oCImAccumulator const& batch = m_oRenderer.GetAccumulator(i);
		EXPECT_EQ(batch.GetSegments().GetVertices().GetCapacity() + batch.GetTriangles().m_aVertices.GetCapacity(), capacity[i]) << i;
	}
}

TEST_F(GlImRendererTest, DrawOptionsAsGlReadsThemBack)
{
	struct
	{
		std::function<void(oCImDrawOpt&)> m_fSet;
		GLboolean m_bBlend;
		GLint m_iDst;
		GLboolean m_bCull, m_bDepthTest, m_bDepthMask;
		char const* m_szWhy;
	} const rows[] = {
		{[](oCImDrawOpt&) {}, GL_FALSE, -1, GL_FALSE, GL_TRUE, GL_TRUE, "defaults: opaque, depth tested and written"},
		{[](oCImDrawOpt& o) { o.m_bAlphaBlend = true; }, GL_TRUE, GL_ONE_MINUS_SRC_ALPHA, GL_FALSE, GL_TRUE, GL_TRUE, "alpha blending"},
		{[](oCImDrawOpt& o) { o.m_bAlphaBlend = o.m_bAdditive = true; }, GL_TRUE, GL_ONE, GL_FALSE, GL_TRUE, GL_TRUE,
			"additive wins over alpha"},
		{[](oCImDrawOpt& o) {
			 o.m_bDepthTest = false;
			 o.m_bDepthWrite = false;
			 o.m_uFaceCulling = 2;
		 },
			GL_FALSE, -1, GL_TRUE, GL_FALSE, GL_FALSE, "no depth, back faces culled"},
	};
	for (auto const& row : rows)
	{
		oCImDrawOpt options;
		options.m_fLineWidth = 3.f;
		row.m_fSet(options);
		oApplyDrawOptions(options);
		g_pCurrentGlStates->SendPending();
		EXPECT_EQ(g_oGl.IsEnabled(GL_BLEND), row.m_bBlend) << row.m_szWhy;
		if (row.m_iDst >= 0)
		{
			GLint dst = 0;
			g_oGl.GetIntegerv(GL_BLEND_DST_RGB, &dst);
			EXPECT_EQ(dst, row.m_iDst) << row.m_szWhy;
		}
		EXPECT_EQ(g_oGl.IsEnabled(GL_CULL_FACE), row.m_bCull) << row.m_szWhy;
		EXPECT_EQ(g_oGl.IsEnabled(GL_DEPTH_TEST), row.m_bDepthTest) << row.m_szWhy;
		GLint func = 0;
		g_oGl.GetIntegerv(GL_DEPTH_FUNC, &func);
		if (row.m_bDepthTest)
			EXPECT_EQ(func, GL_LEQUAL) << row.m_szWhy;
		GLboolean mask = GL_FALSE;
		g_oGl.GetBooleanv(GL_DEPTH_WRITEMASK, &mask);
		EXPECT_EQ(mask, row.m_bDepthMask) << row.m_szWhy;
		GLfloat width = 0.f, size = 0.f;
		g_oGl.GetFloatv(GL_LINE_WIDTH, &width);
		g_oGl.GetFloatv(GL_POINT_SIZE, &size);
		EXPECT_EQ(width, 1.f) << "wide lines are triangles";
		EXPECT_EQ(size, 3.f) << "the width is the point size";
		EXPECT_FALSE(g_pCurrentGlStates->IsTexture2dOn()) << "no texture";
		oUnApplyDrawOptions(options);
		EXPECT_TRUE(g_pCurrentGlStates->IsTexture2dOn());
	}
	oApplyDrawOptions(oCImDrawOpt());
}
