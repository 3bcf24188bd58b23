// The debug renderer's GL back end: batching by options, culling and
// counting, what each shape adds, the flush, and draw options as GL reads
// them back.

#include <gtest/gtest.h>

#include <functional>

#include "Basis/oCamera.h"
#include "GlEngine/oGlImRenderer.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Numbers/oMath.h"
#include "Math/Geometry/oSolidShapes.h"
#include "Reflection/oMetaClass.h"
#include "Render/Materials/oTexture.h"
#include "Render/Module/oMetaItemIcons.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Module/oRenderContext.h"
#include "Support/GlTestContext.h"

namespace
{
	// A camera at (0, 0, 10) looking at the origin, 64 x 32 pixels.
	class GlImRendererTest : public GlContextTest
	{
	protected:
		// The view runs down the negative z axis from z = 10, so a shape well above that z is
		// behind the eye. The culling rows rely on this with boxes from z = 20 and spheres at z =
		// 30.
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
			// The renderer is given the address of the context, so the context is filled first. It
			// is also declared before the renderer and therefore destroyed after it.
			m_oRenderer.SetRenderContext(&m_oContext);
			// The counters are globals shared by every renderer, so a test has to zero them before
			// it can compare absolute values.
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

		// One draw on a fresh renderer: the counters, the batches and the
		// first batch's segments and triangles.
		struct oSShapeRow
		{
			// The renderer arrives const: the Draw methods can be called on it, and what they
			// collect is still read back through GetAccumulator.
			std::function<void(oCGlImRenderer const&)> m_fDraw;
			// A culled shape is in both figures: it is counted first and then rejected, so a row
			// behind the eye expects 1 and 1.
			uint32_t m_uCount, m_uCulled;
			// The segment and triangle figures are compared only when a batch is expected; in rows
			// with 0 batches they are placeholders.
			unsigned m_uBatches, m_uSegments, m_uTriangles;
			char const* m_szWhy;
		};
		void ExpectShape(oSShapeRow const& row)
		{
			// A renderer of its own for each row, because batches outlive a Fetch: with a shared
			// one, the batch count would include those of earlier rows.
			oCGlImRenderer renderer;
			renderer.SetRenderContext(&m_oContext);
			g_uImrCount = g_uImrCullCount = 0;
			row.m_fDraw(renderer);
			EXPECT_EQ(g_uImrCount, row.m_uCount) << row.m_szWhy;
			EXPECT_EQ(g_uImrCullCount, row.m_uCulled) << row.m_szWhy;
			// ASSERT leaves only this helper, so the caller's loop goes on with the next row. It
			// also guards the access to batch 0 below.
			ASSERT_EQ(renderer.GetAccumulatorCount(), row.m_uBatches) << row.m_szWhy;
			// Without a batch there is no accumulator 0 to look at.
			if (row.m_uBatches)
			{
				EXPECT_EQ(renderer.GetAccumulator(0).GetSegments().GetSegmentCount(), row.m_uSegments) << row.m_szWhy;
				EXPECT_EQ(renderer.GetAccumulator(0).GetTriangles().GetNbTriangles(), row.m_uTriangles) << row.m_szWhy;
			}
		}

		oCRenderContext m_oContext;
		oCGlImRenderer m_oRenderer;
	};
} // namespace

// Draws the same line twice, once with default options and once with a single option changed. One
// batch means the change does not split the drawing; two means it needs GL state of its own.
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
		// Only the second set is changed, so the first batch is opened with the defaults in each
		// row.
		row.m_fChange(second);
		renderer.DrawLine(oCVec3(0.f), oCVec3(1.f, 0.f, 0.f), first);
		renderer.DrawLine(oCVec3(0.f), oCVec3(1.f, 0.f, 0.f), second);
		EXPECT_EQ(renderer.GetAccumulatorCount(), row.m_uBatches) << row.m_szWhy;
		// A batch keeps the options of the draw that opened it. In the red row both lines share
		// batch 0, yet its options still say white; the red travels in the vertices.
		EXPECT_EQ(renderer.GetAccumulator(0).GetOptions().m_oColor, oColors::White) << row.m_szWhy;
	}
}

// Runs one draw per row through ExpectShape. The rows separate three outcomes: rejected before
// counting (0 counted), counted but empty or culled (1 counted, no batch), and collected.
TEST_F(GlImRendererTest, EachShapeIsCountedCulledAndCollected)
{
	// Default options draw in wire frame, which is why this set needs no change while the solid
	// one clears the flag.
	oCImDrawOpt const wire;
	oCImDrawOpt solid;
	solid.m_bWireframe = false;
	oCVec3 const x(1.f, 0.f, 0.f), z(0.f, 0.f, 1.f);
	oCVec3 const strip[3] = {oCVec3(0.f), x, z};
	// Five points make the pairs (0, x) and (z, x); the fifth has no partner. Hence two counted
	// draws and two segments.
	oCVec3 const pairs[5] = {oCVec3(0.f), x, z, x, z};
	// The circle rows fit 24 steps plus one for every 10 units of radius, held at 48: radius 100
	// gives 34, and radius 300 would give 54 and is cut to 48. The cylinder has 2 x 16 + 4 = 36
	// segments. The solid sphere has a cap of 24 triangles at each pole and 10 bands of 48 between
	// its 11 rings: 48 + 480 = 528. The arrow's 22 points form one strip, hence 21 segments. The
	// box corners give 8 x 3 = 24.
	oSShapeRow const rows[] = {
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
		{[&](auto& r) { r.DrawSphere(oCVec3(0.f), 1.f, wire); }, 1, 0, 1, 72, 0, "a wire sphere: three great circles of 24"},
		{[&](auto& r) { r.DrawSphere(oCVec3(0.f), 1.f, solid); }, 1, 0, 1, 0, 528, "a solid sphere: 24 around, 11 rings"},
		{[&](auto& r) { r.DrawSphere(oCVec3(0.f, 0.f, 30.f), 1.f, wire); }, 1, 1, 0, 0, 0, "a sphere behind the eye"},
		{[&](auto& r) { r.DrawSphere(oCVec3(0.f), 0.f, wire); }, 1, 0, 0, 0, 0, "radius 0: counted, nothing"},
		{[&](auto& r) { r.DrawAABoxCorners(oCVec3(-1.f), oCVec3(1.f), 0.2f, wire); }, 1, 0, 1, 24, 0, "three strokes a corner"},
	};
	for (oSShapeRow const& row : rows)
		ExpectShape(row);
}

// Continues the shape rows for arcs, pies, triangles, polygons and points, including the inputs
// that must produce nothing: zero or negative radius, an infinite angle, and corners that nearly
// coincide.
TEST_F(GlImRendererTest, ArcsTrianglesPolygonsAndPointsAreCollected)
{
	oCImDrawOpt const wire;
	oCImDrawOpt solid;
	solid.m_bWireframe = false;
	oCVec3 const x(1.f, 0.f, 0.f), y(0.f, 1.f, 0.f), z(0.f, 0.f, 1.f);
	// Each corner has its own texture coordinate, equal to its x and y.
	oCImVx const corners[3] = {{oCVec3(0.f), oCVec2(0.f, 0.f)}, {x, oCVec2(1.f, 0.f)}, {y, oCVec2(0.f, 1.f)}};
	// The first two corners are 0.001 apart, which the triangle draw turns away before it counts.
	oCImVx const close[3] = {{oCVec3(0.f), oCVec2()}, {oCVec3(1e-3f, 0.f, 0.f), oCVec2()}, {y, oCVec2()}};
	// Not const, because the polygon and point draws take a view of non-const elements. The rows
	// pass a length of 2 or 0 to view fewer than the four points.
	oCVec3 square[4] = {oCVec3(0.f), x, x + y, y};
	// An arc around the origin from angle 0 to the given end, in radians, with x as the cosine
	// axis and y as the sine axis.
	auto arc = [](float radius, float end) { return oCOArc3(oCVec3(0.f), oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f), radius, 0.f, end); };
	// Arc steps follow the angle at 24 a turn: a quarter takes 6, and a pie adds its two radii for
	// 8. Twenty turns would take 480 and are held at 4 x 24 = 96, while a zero angle still takes
	// one step. An infinite end has no usable step count and yields no batch. A solid polygon of n
	// points becomes n - 2 triangles, so the square gives 2; an outline of two points is not
	// closed back, or it would have 2 segments.
	oSShapeRow const rows[] = {
		{[&](auto& r) { r.DrawSemicircle(oCVec3(0.f), 1.f, x, z, wire); }, 1, 0, 1, 12, 0, "half the circle's 24 steps"},
		{[&](auto& r) { r.DrawSemicircle(oCVec3(0.f), 1.f, x, z, solid); }, 1, 0, 1, 0, 12, "a half disc: a fan of 12"},
		{[&](auto& r) { r.DrawSemicircle(oCVec3(0.f), 0.f, x, z, wire); }, 1, 0, 0, 0, 0, "radius 0: counted, nothing"},
		{[&](auto& r) { r.DrawSemicircle(oCVec3(0.f, 0.f, 30.f), 1.f, x, z, wire); }, 1, 1, 0, 0, 0, "behind the eye"},
		{[&](auto& r) { r.DrawArc(oSImDrawArc(arc(1.f, 0.5f * c_fPi), wire, false, 0.f)); }, 1, 0, 1, 6, 0, "a quarter: 6 steps"},
		{[&](auto& r) { r.DrawArc(oSImDrawArc(arc(1.f, 0.5f * c_fPi), solid, false, 0.f)); }, 1, 0, 1, 6, 0, "arcs are outlines"},
		{[&](auto& r) { r.DrawPie(oSImDrawArc(arc(1.f, 0.5f * c_fPi), solid, false, 0.f)); }, 1, 0, 1, 8, 0, "a pie adds both radii"},
		{[&](auto& r) { r.DrawArc(oSImDrawArc(arc(1.f, 0.f), wire, false, 0.f)); }, 1, 0, 1, 1, 0, "no angle: one step"},
		{[&](auto& r) { r.DrawArc(oSImDrawArc(arc(1.f, 20.f * c_f2Pi), wire, false, 0.f)); }, 1, 0, 1, 96, 0, "four turns at most"},
		{[&](auto& r) { r.DrawArc(oSImDrawArc(arc(1.f, INFINITY), wire, false, 0.f)); }, 1, 0, 0, 0, 0, "an endless arc: nothing"},
		{[&](auto& r) { r.DrawPie(oSImDrawArc(arc(-1.f, 1.f), wire, false, 0.f)); }, 1, 0, 0, 0, 0, "a negative radius: nothing"},
		{[&](auto& r) { r.DrawTriangle(corners[0], corners[1], corners[2], wire); }, 1, 0, 1, 3, 0, "a triangle's outline"},
		{[&](auto& r) { r.DrawTriangle(corners[0], corners[1], corners[2], solid); }, 1, 0, 1, 0, 1, "a solid triangle"},
		{[&](auto& r) { r.DrawTriangle(close[0], close[1], close[2], solid); }, 0, 0, 0, 0, 0, "two corners too close: not counted"},
		{[&](auto& r) { r.DrawPolygon(oCTBuffer<oCVec3>(square), wire); }, 1, 0, 1, 4, 0, "a closed outline"},
		{[&](auto& r) { r.DrawPolygon(oCTBuffer<oCVec3>(square), solid); }, 1, 0, 1, 0, 2, "a fan of two"},
		{[&](auto& r) { r.DrawPolygon(oCTBuffer<oCVec3>(square, 2), wire); }, 1, 0, 1, 1, 0, "two points: one segment"},
		{[&](auto& r) { r.DrawPolygon(oCTBuffer<oCVec3>(square, 2), solid); }, 1, 0, 0, 0, 0, "two points have no area"},
		{[&](auto& r) { r.DrawPoints(oCTBuffer<oCVec3>(square), wire); }, 1, 0, 1, 0, 0, "a batch of four points (where they lie: below)"},
		{[&](auto& r) { r.DrawPoints(oCTBuffer<oCVec3>(square, 0), wire); }, 1, 0, 0, 0, 0, "no point: counted only"},
	};
	for (oSShapeRow const& row : rows)
		ExpectShape(row);
}

// Checks positions where the row tests check counts. The options carry a translation, so a shape
// that ignored the matrix, or applied it twice, would land in the wrong place. The parts run in
// order on one renderer and depend on which batch each option set opened.
TEST_F(GlImRendererTest, ShapesLieWhereTheyAreAsked)
{
	oCVec3 const x(1.f, 0.f, 0.f), y(0.f, 1.f, 0.f), z(0.f, 0.f, 1.f);
	oCImDrawOpt placed(oColors::Red);
	placed.m_m4Matrix.SetTranslation(oCVec3(1.f, 2.f, 3.f));
	// Copied after the matrix is set, so the solid shapes have the same colour and placement as
	// the wire ones.
	oCImDrawOpt solid(placed);
	solid.m_bWireframe = false;
	// Where a shape's local origin ends up: (1, 2, 3).
	oCVec3 const at = placed.m_m4Matrix.GetTranslation();

	// A semicircle lies on its first axis' side, placed by the matrix.
	m_oRenderer.DrawSemicircle(oCVec3(0.f), 2.f, y, x, placed);
	for (oSVertex const& v : m_oRenderer.GetAccumulator(0).GetSegments().GetVertices())
	{
		// The two ends lie on the diameter, where the dot product is about zero, so rounding may
		// push it slightly below.
		EXPECT_GE((v.m_v3Position - at).Dot(y), -1e-5f);
		EXPECT_NEAR((v.m_v3Position - at).GetNorm(), 2.f, 1e-5f);
		EXPECT_EQ(v.m_oColor, oColors::Red);
	}
	// Empties the batch but does not remove it: index 0 stays the batch of the wire options for
	// the rest of the test.
	m_oRenderer.Fetch();

	// A pie starts and ends at its centre and reaches the arc's two ends.
	oCOArc3 const quarter(oCVec3(0.f), x, z, 1.f, 0.f, 0.5f * c_fPi);
	m_oRenderer.DrawPie(oSImDrawArc(quarter, placed, false, 0.f));
	oCTVector<oSVertex> const& pie = m_oRenderer.GetAccumulator(0).GetSegments().GetVertices();
	// Segments are stored as vertex pairs: 8 segments make 16 vertices. Vertices 0 and 1 are the
	// first radius, 2 to 13 the six arc steps, 14 and 15 the radius back. The check must stop the
	// test, since index 15 is read below.
	ASSERT_EQ(pie.GetLength(), 16u);
	EXPECT_EQ(pie[0].m_v3Position, at);
	EXPECT_LT((pie[1].m_v3Position - (at + x)).GetNorm(), 1e-5f) << "angle 0 on the cosine axis";
	EXPECT_LT((pie[14].m_v3Position - (at + z)).GetNorm(), 1e-5f) << "the end angle on the sine axis";
	EXPECT_EQ(pie[15].m_v3Position, at);
	// The pie reference looks into this batch, so it is read before the batch is emptied.
	m_oRenderer.Fetch();

	// A solid sphere is placed by the given matrix after the options'.
	oCMatrix4 given;
	// Together with the options' (1, 2, 3) this puts the centre at (1, 2, 1), the point used in
	// the loop below.
	given.SetTranslation(oCVec3(0.f, 0.f, -2.f));
	m_oRenderer.DrawSphere(given, 0.5f, solid);
	// Wire options hold batch 0, empty by now but still there, so the first solid shape opens
	// batch 1.
	oCImAccumulator const& spheres = m_oRenderer.GetAccumulator(1);
	// With no vertices the loop below would pass without checking anything.
	ASSERT_GT(spheres.GetTriangles().GetNbVertices(), 0u);
	for (oSVertex const& v : spheres.GetTriangles().m_aVertices)
	{
		EXPECT_NEAR((v.m_v3Position - oCVec3(1.f, 2.f, 1.f)).GetNorm(), 0.5f, 1e-5f);
		EXPECT_NEAR(v.m_v3Normal.GetNorm(), 1.f, 1e-5f);
	}

	// A solid triangle keeps its texture coordinates; points are placed.
	oCImVx const corners[3] = {{oCVec3(0.f), oCVec2(0.f, 0.f)}, {x, oCVec2(1.f, 0.f)}, {y, oCVec2(0.f, 1.f)}};
	// Same options as the sphere and no Fetch in between, so the triangle is appended to the
	// sphere's batch and is the last one in it.
	m_oRenderer.DrawTriangle(corners[0], corners[1], corners[2], solid);
	oSTriangleMesh const& triangles = spheres.GetTriangles();
	oSTriangle const& last = triangles.m_aTriangles[triangles.GetNbTriangles() - 1];
	for (unsigned k = 0; k < 3; ++k)
	{
		// The batch has one vertex list for all its shapes, so a corner is found through the
		// triangle's index, not through k itself.
		EXPECT_EQ(triangles.m_aVertices[last.m_auIndex[k]].m_v3Position, corners[k].m_v3Position + at) << k;
		EXPECT_EQ(triangles.m_aVertices[last.m_auIndex[k]].m_v2TexCoord, corners[k].m_v2TexCoord) << k;
	}
	oCVec3 const points[2] = {oCVec3(0.f), x};
	// The cast fits the const array to a view of non-const elements; it holds only as long as the
	// draw just reads them.
	m_oRenderer.DrawPoints(oCTBuffer<oCVec3>(const_cast<oCVec3*>(points), 2), placed);
	// The wire options again, so the points are in batch 0 and not in a third one.
	ASSERT_EQ(m_oRenderer.GetAccumulator(0).GetPoints().GetLength(), 2u);
	EXPECT_EQ(m_oRenderer.GetAccumulator(0).GetPoints()[1].m_v3Position, at + x);
	m_oRenderer.Fetch();
	EXPECT_TRUE(m_oRenderer.GetAccumulator(0).IsEmpty()) << "points are emptied too";
}

// Draws a meta class's icon before and after one is attached. The meta class is shared by the
// whole process, so what the test attaches must be taken off again at the end.
TEST_F(GlImRendererTest, AReflectedItemShowsItsIconOfTheAskedType)
{
	oIMetaClass* item = const_cast<oIMetaClass*>(oCTRegisterClass<oIRenderModule>::MetaClass());
	ASSERT_NE(item, nullptr);
	oCVec3 const position(0.f, 0.f, 0.f);
	// With no icon the call returns before counting, unlike a radius of 0, which is counted.
	m_oRenderer.DrawIcon(*item, position, 1.f, oEMetaIconType::Normal, true);
	EXPECT_EQ(g_uImrCount, 0u) << "no icon: nothing";
	EXPECT_EQ(m_oRenderer.GetAccumulatorCount(), 0u);

	oCTResourcePtr<oCTexture> icon = oCTexture::RequestEmpty(oCUInt2(2, 2), oCRscRequest(oCTexture::c_uRqKeepRamCopy));
	icon->Lock();
	// The pixels are allocated but not filled: the test looks at batches and counts, not at the
	// picture.
	icon->GetOrAllocPixelsRaw(4, 4);
	icon->Unlock();
	oCIconMetaItemUserDataApi::Grab().AddData(*item)->SetTexture(icon);
	m_oRenderer.DrawIcon(*item, position, 1.f, oEMetaIconType::Normal, true);
	// Only the icon type differs from the call above, so a second batch can only come from a
	// different texture.
	m_oRenderer.DrawIcon(*item, position, 1.f, oEMetaIconType::Disabled, true);
	EXPECT_EQ(g_uImrCount, 2u) << "each a quad";
	// Stops here if a batch is missing, as the loop reads both.
	ASSERT_EQ(m_oRenderer.GetAccumulatorCount(), 2u) << "the icon and its disabled variant are two textures";
	for (unsigned i = 0; i < 2; ++i)
	{
		oCImAccumulator const& batch = m_oRenderer.GetAccumulator(i);
		EXPECT_EQ(batch.GetTriangles().GetNbTriangles(), 2u) << i;
		// No options are passed to DrawIcon, so it turns the alpha test on itself.
		EXPECT_TRUE(batch.GetOptions().m_bAlphaTest) << i;
		EXPECT_EQ(batch.GetTriangles().m_aVertices[0].m_oColor, oColors::White) << "drawn white";
	}
	// Order matters: the batches are drawn and emptied while their textures still exist, then the
	// icon is detached from the shared meta class, the local handle is dropped, and the library is
	// cleared last.
	m_oRenderer.Fetch();
	item->RemoveUserDataValue(c_uIconTextureMetaItemUserDataId);
	icon.Clear();
	g_oTextureLibrary.Clear();
}

// Draws the same frame twice. The first opens the batches and grows their arrays; the second must
// find both in place, which shows that Fetch empties a batch without freeing it.
TEST_F(GlImRendererTest, FetchDrawsAndEmptiesEveryBatchKeepingItsMemory)
{
	// Three option sets that differ in wire frame or line width, hence three batches.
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
		// The solid batch holds triangles and the wire box segments, so the sum is above zero
		// whichever of the two arrays a batch uses.
		capacity[i] = batch.GetSegments().GetVertices().GetCapacity() + batch.GetTriangles().m_aVertices.GetCapacity();
		EXPECT_GT(capacity[i], 0u) << "batch " << i << " keeps its memory";
	}
	// The next frame reuses it all.
	uint64_t const bytes = oCBasicAllocator::GetTotalAlloc();
	// Nothing but the frame may run between the two readings of the total: an allocation by the
	// test itself through this allocator would be charged to the renderer.
	frame();
	EXPECT_EQ(oCBasicAllocator::GetTotalAlloc(), bytes) << "a steady frame allocates nothing";
	// Still 3 and not 6: the second frame's draws find the batches by their options.
	EXPECT_EQ(m_oRenderer.GetAccumulatorCount(), 3u);
	for (unsigned i = 0; i < 3; ++i)
	{
		oCImAccumulator const& batch = m_oRenderer.GetAccumulator(i);
		EXPECT_EQ(batch.GetSegments().GetVertices().GetCapacity() + batch.GetTriangles().m_aVertices.GetCapacity(), capacity[i]) << i;
	}
}

// Applies one option set per row, sends it to GL and reads the real state back, so the whole way
// from option to driver is covered.
TEST_F(GlImRendererTest, DrawOptionsAsGlReadsThemBack)
{
	struct
	{
		std::function<void(oCImDrawOpt&)> m_fSet;
		GLboolean m_bBlend;
		// -1 means the row expects no blending, and the factor is then not looked at.
		GLint m_iDst;
		GLboolean m_bCull, m_bDepthTest, m_bDepthMask;
		char const* m_szWhy;
	} const rows[] = {
		{[](oCImDrawOpt&) {}, GL_FALSE, -1, GL_FALSE, GL_TRUE, GL_TRUE, "defaults: opaque, depth tested and written"},
		{[](oCImDrawOpt& o) { o.m_bAlphaBlend = true; }, GL_TRUE, GL_ONE_MINUS_SRC_ALPHA, GL_FALSE, GL_TRUE, GL_TRUE, "alpha blending"},
		{[](oCImDrawOpt& o) { o.m_bAlphaBlend = o.m_bAdditive = true; }, GL_TRUE, GL_ONE, GL_FALSE, GL_TRUE, GL_TRUE,
			"additive wins over alpha"},
		{[](oCImDrawOpt& o) {
			 // Depth test and depth write are separate flags, so both are cleared to get both off
			 // in GL.
			 o.m_bDepthTest = false;
			 o.m_bDepthWrite = false;
			 o.m_uFaceCulling = 2;
		 },
			GL_FALSE, -1, GL_TRUE, GL_FALSE, GL_FALSE, "no depth, back faces culled"},
	};
	for (auto const& row : rows)
	{
		oCImDrawOpt options;
		// A width other than 1 in each row, so the point size and line width checks below can tell
		// the two apart.
		options.m_fLineWidth = 3.f;
		row.m_fSet(options);
		oApplyDrawOptions(options);
		// State changes may be held back until a draw. No draw follows here, so they are pushed
		// out now; otherwise the reads could still see the previous row's state.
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
		// The comparison has no effect while the test is off, so it is checked only for rows that
		// use it. GL_LEQUAL lets a shape at exactly the stored depth still show.
		if (row.m_bDepthTest)
		{
			EXPECT_EQ(func, GL_LEQUAL) << row.m_szWhy;
		}
		GLboolean mask = GL_FALSE;
		g_oGl.GetBooleanv(GL_DEPTH_WRITEMASK, &mask);
		EXPECT_EQ(mask, row.m_bDepthMask) << row.m_szWhy;
		GLfloat width = 0.f, size = 0.f;
		g_oGl.GetFloatv(GL_LINE_WIDTH, &width);
		g_oGl.GetFloatv(GL_POINT_SIZE, &size);
		EXPECT_EQ(width, 1.f) << "wide lines are triangles";
		EXPECT_EQ(size, 3.f) << "the width is the point size";
		EXPECT_FALSE(g_pCurrentGlStates->IsTexture2dOn()) << "no texture";
		// Takes back the one change that would upset other drawing: texturing is on again for the
		// next row.
		oUnApplyDrawOptions(options);
		EXPECT_TRUE(g_pCurrentGlStates->IsTexture2dOn());
	}
	// The last row leaves depth test and write off and culling on; applying the defaults keeps
	// that from reaching later drawing.
	oApplyDrawOptions(oCImDrawOpt());
}
