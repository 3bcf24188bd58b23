#pragma once
// oCGlImRenderer: the OpenGL back end of the immediate-mode debug renderer
// (Math/Geometry/oImRenderer.h). Each call is counted in g_uImrCount, tested
// against the renderer's culling planes (a shape wholly outside is counted
// in g_uImrCullCount and dropped) and collected in an oCImAccumulator, one
// per set of options equal for accumulation (and per texture), so that a
// frame of debug drawing is drawn by Fetch with one state change per batch:
//
//     oCGlImRenderer renderer;                          // or module.CreateNewRenderer()
//     renderer.SetRenderContext(&context);              // camera, planes, view-projection
//     renderer.DrawAABox(min, max, oCImDrawOpt(oColors::Red));  // wire by default
//     renderer.DrawCircle(centre, 2.f, oCVec3(1, 0, 0), oCVec3(0, 0, 1), options);
//     renderer.Fetch();                                 // drawn; batches emptied, memory kept
//
// What is drawn: line segments (boxes, box corners, cylinders, circles,
// semicircles, arcs and pies, lines, line strips, polygon and triangle
// outlines, sphere circles, wire spheres as three great circles, arrows),
// as GL lines at width 1 or less and as two triangles across the segment on
// screen when wider (a core context draws no wide GL line); points of the
// line width's size; accumulated triangles (solid boxes, cylinders, discs,
// half discs, spheres, triangles, convex polygons, triangle meshes),
// flat-shaded by their facing; textured triangles (the font page of 3D
// text, icons, textured quads and triangles) with their texture; mesh
// buffers through their material. All with the 2D module's built-in
// textured program, the accumulator's blending, depth and culling states.
// Arcs and pies are outlines only. The legacy alpha test and 2D texturing
// are flags of the state record; alpha-tested triangles (icons) are drawn
// with the built-in program that drops fragments of alpha 0.5 or less.
//
// Accumulators live as long as the renderer and only grow, so a steady
// frame of debug drawing allocates nothing. Main thread only, with the
// render window's context current for Fetch and DrawMeshBuffer.

#include <cstdint>

#include "Kernel/Containers/oVector.h"
#include "Math/Geometry/oImRenderer.h"
#include "Resource/oLibrary.h"
#include "Spatial/oTriangleMesh.h"

class oCRenderContext;
class oCShaderParamSet;
class oCVec4ShaderParam;
struct oCGlInternal3dData;

// Immediate draw calls of this frame and those culled; the GL engine resets
// both at the start of every frame.
extern uint32_t g_uImrCount;
extern uint32_t g_uImrCullCount;

// Options to the current state record: blending (additive before alpha),
// the alpha-test and wire-frame flags, face culling, depth test (less or
// equal) and writes, line width (1 at most: core GL) and point size, and
// the texture on unit 0 when installed (2D-texturing flag on), else the
// 2D-texturing flag off. Nothing without a state record.
void oApplyDrawOptions(oCImDrawOpt const& options);
// The 2D-texturing flag on again.
void oUnApplyDrawOptions(oCImDrawOpt const& options);

// Line segments, two vertices each (position and colour only).
class oCWireMesh
{
public:
	void AddSegment(oCVec3 const& a, oCVec3 const& b, oCColor const& colour);
	void AddSegment(oCVec3 const& a, oCVec3 const& b, oCImDrawOpt const& options) { AddSegment(a, b, options.m_oColor); }
	// 2n vertices appended, for the caller to fill.
	oSVertex* AddSegments(unsigned n);
	// Segments carry no triangles.
	void AddMesh(oSTriangleMesh const&) {}
	// The 12 edges of the box placed by the matrix.
	void AddBox(oCMatrix4 const& matrix, oCVec3 const& min, oCVec3 const& max, oCColor const& colour);
	// A ring of min(slices, 48) segments at each end and 4 joining segments.
	void AddCylinder(oCMatrix4 const& matrix, oCCylinder const& cylinder, oCColor const& colour, unsigned slices);
	void AddLine3d(oCTBuffer<oCVec3 const> const& points, oCColor const& colour);
	void AddLine3d(oCMatrix4 const& matrix, oCTBuffer<oCVec3 const> const& points, oCColor const& colour);
	// The closed outline a, b, c, d.
	void AddQuad(oCImVx const& a, oCImVx const& b, oCImVx const& c, oCImVx const& d, oCColor const& colour);
	// segments steps at centre + a·r·sin θ + b·r·cos θ (axes normalised).
	void AddCircle(oCVec3 const& centre, float radius, oCVec3 const& axisA, oCVec3 const& axisB, oCColor const& colour,
		unsigned segments);
	void Clear() { m_aVertices.Clear(); }
	void ClearContentKeepAlloc() { m_aVertices.Truncate(0); }
	unsigned GetSegmentCount() const { return m_aVertices.GetLength() / 2; }
	oCTVector<oSVertex> const& GetVertices() const { return m_aVertices; }

private:
	oCTVector<oSVertex> m_aVertices;
};

// One batch: the options it stands for (material none, matrix identity,
// colour white), its triangles and its segments. The texture of textured
// triangles is held from the draw to the flush only; the batch keeps its
// identity to find it again.
class oCImAccumulator
{
public:
	explicit oCImAccumulator(oCImDrawOpt const& options);

	bool Accepts(oCImDrawOpt const& options) const;
	void AddSegment(oCVec3 const& a, oCVec3 const& b, oCImDrawOpt const& options) { m_oSegments.AddSegment(a, b, options); }
	oSVertex* AddSegments(unsigned n) { return m_oSegments.AddSegments(n); }
	// The mesh placed by the options' matrix, in their colour unless white.
	void AddMesh(oSTriangleMesh const& mesh, oCImDrawOpt const& options);
	// Edges when wire-frame, else the solid box; by the options' matrix.
	void AddBox(oCVec3 const& min, oCVec3 const& max, oCImDrawOpt const& options);
	void AddCylinder(oCCylinder const& cylinder, oCImDrawOpt const& options, unsigned slices, unsigned);
	void AddQuad(oCImVx const& a, oCImVx const& b, oCImVx const& c, oCImVx const& d, oCImDrawOpt const& options);
	// Outline when wire-frame, else a fan of segments + 2 vertices.
	void AddCircle(oCVec3 const& centre, float radius, oCVec3 const& axisA, oCVec3 const& axisB, oCImDrawOpt const& options,
		unsigned segments);
	// The arc in segments steps, by the options' matrix: when wire-frame its
	// outline (a pie's with both radii), else the sector as a fan.
	void AddArc(oCOArc3 const& arc, oCImDrawOpt const& options, unsigned segments, bool pie);
	// Placed by the matrix (the options' not applied): three great circles
	// in its axis planes when wire-frame, else a sphere of segments around
	// and segments / 2 - 1 rings.
	void AddSphere(oCMatrix4 const& placement, float radius, oCImDrawOpt const& options, unsigned segments);
	// The outline when wire-frame, else one triangle with the corners'
	// texture coordinates in the options' colour.
	void AddTriangle(oCImVx const& a, oCImVx const& b, oCImVx const& c, oCImDrawOpt const& options);
	// The closed outline when wire-frame, else a fan from the first point
	// (convex polygons).
	void AddPolygon(oCTBuffer<oCVec3> const& points, oCImDrawOpt const& options);
	// Points of the line width's size, by the options' matrix.
	void AddPoints(oCTBuffer<oCVec3> const& points, oCImDrawOpt const& options);

	// Draws (context current) and empties, keeping the memory.
	void Flush(oCMatrix4 const& viewProjection, oCVec3 const& cameraBack, oCTVector<oCGlInternal3dData>& scratch);

	oCImDrawOpt const& GetOptions() const { return m_oOptions; }
	oSTriangleMesh const& GetTriangles() const { return m_oTriangles; }
	oCWireMesh const& GetSegments() const { return m_oSegments; }
	oCTVector<oSVertex> const& GetPoints() const { return m_aPoints; }
	bool IsEmpty() const
	{
		return m_oTriangles.GetNbTriangles() == 0 && m_oSegments.GetSegmentCount() == 0 && m_aPoints.GetLength() == 0;
	}

private:
	// The textured triangles' texture, held until the flush.
	void _HoldTexture();

	oCImDrawOpt m_oOptions;
	oSTriangleMesh m_oTriangles;
	oCWireMesh m_oSegments;
	oCTVector<oSVertex> m_aPoints;
	oCTexture const* m_pTextureKey = nullptr;
	oCTResourcePtr<oCTexture> m_pTexture;
};

class oCGlImRenderer : public oCImRenderer
{
public:
	using oCImRenderer::DrawAABox;
	using oCImRenderer::DrawAABoxCorners;
	using oCImRenderer::DrawCircle;
	using oCImRenderer::DrawCylinder;
	using oCImRenderer::DrawFacing3dText;
	using oCImRenderer::DrawIcon;
	using oCImRenderer::DrawLine3d;
	using oCImRenderer::DrawMeshBuffer;
	using oCImRenderer::DrawOBox;
	using oCImRenderer::DrawQuad;
	using oCImRenderer::DrawSemicircle;
	using oCImRenderer::DrawSphere;
	using oCImRenderer::DrawTriangle;
	using oCImRenderer::DrawTriangleMesh;

	// Out of line: the draw scratch's vertex type is only declared here.
	oCGlImRenderer();
	~oCGlImRenderer() override;

	// The pass's camera bundle (oCRenderContext, kept in m_pView): camera
	// position and axes, culling planes (its frustum) and the view-projection
	// Fetch draws with. Null keeps the camera fields and culls nothing.
	void SetRenderContext(oCRenderContext const* context);
	oCRenderContext const* GetRenderContext() const { return static_cast<oCRenderContext const*>(m_pView); }

	void DrawSphere(float radius, oCImDrawOpt const& options) const override;
	void DrawSphere(oCMatrix4 const& matrix, float radius, oCImDrawOpt const& options) const override;
	void DrawTriangleMesh(oSTriangleMesh const& mesh, oCMatrix4 const& matrix, oCImDrawOpt const& options) const override;
	void DrawMeshBuffer(oTImResourcePtr<oCMeshBuffer> const& mesh, oCMatrix4 const& matrix, oCImDrawOpt const& options) const override;
	void DrawCircle(oCVec3 const& centre, float radius, oCVec3 const& axisA, oCVec3 const& axisB, oCImDrawOpt const& options) const override;
	void DrawSemicircle(oCVec3 const& centre, float radius, oCVec3 const& axisA, oCVec3 const& axisB,
		oCImDrawOpt const& options) const override;
	void DrawArc(oSImDrawArc const& arc) const override;
	void DrawPie(oSImDrawArc const& arc) const override;
	void DrawCylinder(oCCylinder const& cylinder, oCImDrawOpt const& options) const override;
	void DrawCylinder(oCCylinder const& cylinder, oCMatrix4 const& matrix, oCImDrawOpt const& options) const override;
	void DrawQuad(oCImVx const& a, oCImVx const& b, oCImVx const& c, oCImVx const& d, oCImDrawOpt const& options) const override;
	void DrawTriangle(oCImVx const& a, oCImVx const& b, oCImVx const& c, oCImDrawOpt const& options) const override;
	void DrawPolygon(oCTBuffer<oCVec3> const& points, oCImDrawOpt const& options) const override;
	void DrawIcon(oIMetaItem const& item, oCVec3 const& position, float size, oEMetaIconType::Type type, bool fixedSize) const override;
	void DrawIcon(oCTStr<char> const& path, oCVec3 const& position, float size, oCColor const& colour, bool fixedSize) const override;
	void DrawLine(oCVec3 const& from, oCVec3 const& to, float width, oCColor const& colour, oCImDrawOpt const& options) const override;
	void DrawLine(oCVec3 const& from, oCVec3 const& to, oCImDrawOpt const& options) const override;
	void DrawPoints(oCTBuffer<oCVec3> const& points, oCImDrawOpt const& options) const override;
	void DrawOBox(oCVec3 const& min, oCVec3 const& max, oCMatrix4 const& matrix, oCImDrawOpt const& options) const override;
	void DrawAABox(oCVec3 const& min, oCVec3 const& max, oCImDrawOpt const& options) const override;
	void DrawAABoxCorners(oCVec3 const& min, oCVec3 const& max, float length, oCImDrawOpt const& options) const override;
	void DrawFacing3dText(oCTStr<char> const& text, oTImResourcePtr<oCFont> const& font, oCVec3 const& position, float size,
		oCColor const& colour) const override;
	void DrawFacing3dText(oCTStr<char> const& text, oCFont const& font, oCVec3 const& position, float size,
		oCColor const& colour) const override;
	void DrawFacing3dText(oCTStr<char> const& text, oTImResourcePtr<oCFont> const& font, oCVec3 const& position, float size,
		oCImDrawOpt const& options) const override;
	void DrawFacing3dText(oCTStr<char> const& text, oCFont const& font, oCVec3 const& position, float size,
		oCImDrawOpt const& options) const override;
	void Draw3dTextInBox(oCTStr<char> const& text, oCVec3 const& min, oCVec3 const& max, oEGfxAlign::Type horizontal,
		oEGfxAlign::Type vertical, bool wrap, oTImResourcePtr<oCFont> const& font, float scale, bool justify,
		oCImDrawOpt const& options) const override;
	void Draw3dTextInBox(oCTStr<char> const& text, oCVec3 const& min, oCVec3 const& max, oEGfxAlign::Type horizontal,
		oEGfxAlign::Type vertical, bool wrap, oCFont const& font, float scale, bool justify, oCImDrawOpt const& options) const override;
	// Size 0 or less: the segment alone.
	void DrawArrow(oCVec3 const& from, oCVec3 const& to, float headScale, oCImDrawOpt const& options) const override;
	// Only with the wire-frame flag and 2 points or more.
	void DrawLine3d(oCTBuffer<oCVec3 const> const& points, oCImDrawOpt const& options) const override;
	// Each pair culled on its own.
	void DrawSegments(oCTBuffer<oCVec3 const> const& points, float width, oCColor const& colour,
		oCImDrawOpt const& options) const override;
	// Wire-frame only: three circles of 48 segments (24 from radius 10).
	void DrawSphereCircle(oCVec3 const& centre, float radius, oCImDrawOpt const& options) const override;
	// Every batch drawn in creation order, then emptied (memory kept).
	void Fetch() const override;

	unsigned GetAccumulatorCount() const { return m_apAccumulators.GetLength(); }
	oCImAccumulator const& GetAccumulator(unsigned i) const { return *m_apAccumulators[i]; }

private:
	oCImAccumulator& _FindAccumulator(oCImDrawOpt const& options) const;
	// Counts the call; false (and counted as culled) when outside.
	bool _PassBox(oCBox3 const& box) const;
	bool _PassSphere(oCVec3 const& centre, float radius) const;
	void _DrawSphere(oCMatrix4 const& placement, float radius, oCImDrawOpt const& options) const;
	void _DrawArc(oCOArc3 const& arc, oCImDrawOpt const& options, bool pie) const;
	void _DrawText(oCTStr<char> const& text, oCFont const& font, oCVec3 const& position, float size, oCImDrawOpt const& options) const;
	void _DrawTextInBox(oCTStr<char> const& text, oCVec3 const& min, oCVec3 const& max, oEGfxAlign::Type horizontal,
		oEGfxAlign::Type vertical, oCFont const& font, float scale, bool justify, oCImDrawOpt const& options) const;

	// Batches, their draw scratch and the text mesh: owned, grow only.
	mutable oCTVector<oCImAccumulator*> m_apAccumulators;
	mutable oCTVector<oCGlInternal3dData> m_aScratch;
	mutable oSTriangleMesh m_oTextMesh;
	mutable oCTString<char> m_sWrapped;
	// "u_color" of mesh buffers, made at the first.
	mutable oCShaderParamSet* m_pColourParams = nullptr;
	mutable oCVec4ShaderParam* m_pColour = nullptr;
};
