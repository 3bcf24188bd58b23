/*
 * Draws debug and overlay shapes, icons and 3D text for one view. Most shapes are tested against
 * the frustum from SetRenderContext, then added to an accumulator chosen by their draw options,
 * and Fetch flushes the accumulators with the view projection. Mesh buffers bypass the
 * accumulators and go to the render module directly. SetRenderContext has to come before the
 * drawing calls, because culling and facing text depend on the view it stores. The drawing methods
 * are const yet change shared state: the accumulators, the text mesh and the global counters.
 */
#include "GlEngine/oGlImRenderer.h"

#include <cmath>

#include "GlEngine/oGlBuiltinPrograms.h"
#include "Kernel/Numbers/oMath.h"
#include "Math/Geometry/oBox.h"
#include "Math/Geometry/oPlane.h"
#include "Math/Geometry/oSolidShapes.h"
#include "Reflection/oMetaItem.h"
#include "Render/2d/oFont.h"
#include "Render/Draw/oDrawPrimitive.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Materials/oTexture.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Module/oMetaItemIcons.h"
#include "Render/Module/oRenderContext.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Module/oRenderStates.h"
#include "Render/Shaders/oShaderParamSet.h"

// Shapes submitted, including those culled afterwards. Nothing in this code resets either counter,
// so they keep adding up over all renderers.
uint32_t g_uImrCount = 0;
uint32_t g_uImrCullCount = 0;

namespace
{
	bool IsIdentity(oCMatrix4 const& m) { return m == oCMatrix4::Identity; }

	// Steps of a whole circle: 24, one more per 10 units of radius, at most 48.
	unsigned CircleSegments(float radius)
	{
		// The cast drops the fraction: radius 9 gives 24 steps, radius 100 gives 34, and from
		// radius 240 on the cap of 48 holds.
		int const steps = 24 + int(0.1f * radius);
		return unsigned(steps < 48 ? steps : 48);
	}

	// given, then the options' placement.
	oCMatrix4 Placed(oCMatrix4 const& given, oCImDrawOpt const& options)
	{
		oCMatrix4 out;
		// The operand order matters: swapping the two matrices would apply the options' placement
		// before the given one.
		out.Mul(options.m_m4Matrix, given);
		return out;
	}
} // namespace

oCGlImRenderer::oCGlImRenderer() = default;

oCGlImRenderer::~oCGlImRenderer()
{
	// The array holds raw pointers made in _FindAccumulator, and this renderer owns them.
	for (oCImAccumulator* accumulator : m_apAccumulators)
		delete accumulator;
	// Null if no mesh buffer got as far as setting its colour, which delete accepts. m_pColour was
	// handed out by this set and is not deleted separately.
	delete m_pColourParams;
}

void oCGlImRenderer::SetRenderContext(oCRenderContext const* context)
{
	// The context is kept by address, and the culling planes point inside it, so it must stay
	// alive until it is replaced or reset with null.
	m_pView = context;
	m_pCullingPlanes = context ? &context->m_oFrustum : nullptr;
	// A null context turns culling off, but the camera vectors keep their earlier values.
	if (!context)
		return;
	// The eye's world transform: rows right, up, back, position.
	m_v3CameraPosition = context->m_m4InvView.GetTranslation();
	// Facing text builds its axes from up and back, so both are brought to unit length; otherwise
	// a scale in the view matrix would alter the text size.
	m_v3CameraUp = context->m_m4InvView.GetUp().GetNormalized();
	m_v3CameraBack = context->m_m4InvView.GetAt().GetNormalized();
}

// Gives the batch that takes shapes with these options. The first accumulator to accept them wins,
// and a new one is made only if none does, so compatible shapes share a batch. The search is
// linear, so many different option sets make each draw slower.
oCImAccumulator& oCGlImRenderer::_FindAccumulator(oCImDrawOpt const& options) const
{
	for (oCImAccumulator* accumulator : m_apAccumulators)
		if (accumulator->Accepts(options))
			return *accumulator;
	oCImAccumulator* made = new oCImAccumulator(options);
	// The array stores pointers, so references returned earlier stay valid when it grows.
	m_apAccumulators.Add() = made;
	return *made;
}

// Counts the shape and tells whether it may be visible. Call it once per shape with a world space
// box, or the counters drift. Without culling planes everything passes.
bool oCGlImRenderer::_PassBox(oCBox3 const& box) const
{
	++g_uImrCount;
	if (m_pCullingPlanes && m_pCullingPlanes->IsBoxOutside(box))
	{
		++g_uImrCullCount;
		return false;
	}
	return true;
}

// Same contract as _PassBox, for a world space sphere.
bool oCGlImRenderer::_PassSphere(oCVec3 const& centre, float radius) const
{
	++g_uImrCount;
	if (m_pCullingPlanes && m_pCullingPlanes->IsSphereOutside(centre, radius))
	{
		++g_uImrCullCount;
		return false;
	}
	return true;
}

// --- shapes ---------------------------------------------------------------------------------

void oCGlImRenderer::DrawAABox(oCVec3 const& min, oCVec3 const& max, oCImDrawOpt const& options) const
{
	oCBox3 box;
	// The world box serves the culling test only. The accumulator gets the local corners together
	// with the options that hold the matrix.
	box.Transform(options.m_m4Matrix, min, max);
	if (_PassBox(box))
		_FindAccumulator(options).AddBox(min, max, options);
}

void oCGlImRenderer::DrawOBox(oCVec3 const& min, oCVec3 const& max, oCMatrix4 const& matrix, oCImDrawOpt const& options) const
{
	// Folding the matrix into a copy of the options lets DrawAABox use one combined placement for
	// both culling and drawing. The caller's options stay unchanged.
	oCImDrawOpt placed(options);
	placed.m_m4Matrix = Placed(matrix, options);
	DrawAABox(min, max, placed);
}

void oCGlImRenderer::DrawCylinder(oCCylinder const& cylinder, oCImDrawOpt const& options) const
{
	oCBox3 local;
	cylinder.ComputeBoudingBox(local);
	oCBox3 box;
	// The cylinder's local bounds are transformed as a box, so the tested volume may be larger
	// than the cylinder itself.
	box.Transform(options.m_m4Matrix, local.m_v3Min, local.m_v3Max);
	if (_PassBox(box))
		_FindAccumulator(options).AddCylinder(cylinder, options, 16, 1);
}

void oCGlImRenderer::DrawCylinder(oCCylinder const& cylinder, oCMatrix4 const& matrix, oCImDrawOpt const& options) const
{
	oCImDrawOpt placed(options);
	placed.m_m4Matrix = Placed(matrix, options);
	DrawCylinder(cylinder, placed);
}

void oCGlImRenderer::DrawCircle(oCVec3 const& centre, float radius, oCVec3 const& axisA, oCVec3 const& axisB,
	oCImDrawOpt const& options) const
{
	// Written as a negated comparison so that a NaN radius is rejected along with zero and
	// negative ones.
	if (!(radius > 0.f))
	{
		++g_uImrCount; // counted, nothing to draw
		return;
	}
	// The centre is moved to world space for the test, while AddCircle below receives the local
	// centre and the options.
	if (!_PassSphere(options.m_m4Matrix.TransformPoint(centre), radius))
		return;
	_FindAccumulator(options).AddCircle(centre, radius, axisA, axisB, options, CircleSegments(radius));
}

void oCGlImRenderer::DrawSphereCircle(oCVec3 const& centre, float radius, oCImDrawOpt const& options) const
{
	if (!(radius > 0.f))
	{
		++g_uImrCount; // counted, nothing to draw
		return;
	}
	// The sphere test comes first, so a sphere that is not wireframe is still counted although it
	// draws nothing.
	if (!_PassSphere(options.m_m4Matrix.TransformPoint(centre), radius) || !options.m_bWireframe)
		return;
	unsigned const segments = radius >= 10.f ? 24u : 48u;
	oCImAccumulator& accumulator = _FindAccumulator(options);
	oCVec3 const x(1.f, 0.f, 0.f), y(0.f, 1.f, 0.f), z(0.f, 0.f, 1.f);
	// Three circles in the YZ, XZ and XY planes outline the sphere, all in the same accumulator.
	accumulator.AddCircle(centre, radius, y, z, options, segments);
	accumulator.AddCircle(centre, radius, x, z, options, segments);
	accumulator.AddCircle(centre, radius, x, y, options, segments);
}

void oCGlImRenderer::DrawLine(oCVec3 const& from, oCVec3 const& to, oCImDrawOpt const& options) const
{
	oCBox3 box = oCBox3::Empty;
	box.Extend(from, to);
	if (_PassBox(box))
		_FindAccumulator(options).AddSegment(from, to, options);
}

void oCGlImRenderer::DrawLine(oCVec3 const& from, oCVec3 const& to, float width, oCColor const& colour, oCImDrawOpt const& options) const
{
	// Drawn like the options form, at that width and colour.
	oCImDrawOpt line(options, colour);
	// Changed on the copy before the call, because the width is part of the options by which the
	// accumulator is chosen.
	line.m_fLineWidth = width;
	DrawLine(from, to, line);
}

void oCGlImRenderer::DrawSegments(oCTBuffer<oCVec3 const> const& points, float width, oCColor const& colour,
	oCImDrawOpt const& options) const
{
	for (unsigned i = 0; i + 1 < points.GetLength(); i += 2)
		DrawLine(points[i], points[i + 1], width, colour, options);
}

// Draws a connected line through the points, counted and culled as a single shape. It needs
// wireframe options and at least two points; otherwise it returns without counting.
void oCGlImRenderer::DrawLine3d(oCTBuffer<oCVec3 const> const& points, oCImDrawOpt const& options) const
{
	unsigned const n = points.GetLength();
	if (!options.m_bWireframe || n < 2)
		return;
	// Skips the matrix work for every point when the placement is identity.
	bool const placed = !IsIdentity(options.m_m4Matrix);
	oCBox3 box = oCBox3::Empty;
	for (unsigned i = 0; i < n; ++i)
		box.Extend(placed ? options.m_m4Matrix.TransformPoint(points[i]) : points[i]);
	if (!_PassBox(box))
		return;
	// AddSegments gets no options here, so positions and colours must be written by hand, already
	// in world space. Each segment has two vertices: four points make three segments and six
	// vertices, with the inner points written twice.
	oSVertex* v = _FindAccumulator(options).AddSegments(n - 1);
	for (unsigned i = 0; i + 1 < n; ++i, v += 2)
	{
		v[0].m_v3Position = placed ? options.m_m4Matrix.TransformPoint(points[i]) : points[i];
		v[1].m_v3Position = placed ? options.m_m4Matrix.TransformPoint(points[i + 1]) : points[i + 1];
		v[0].m_oColor = v[1].m_oColor = options.m_oColor;
	}
}

void oCGlImRenderer::DrawArrow(oCVec3 const& from, oCVec3 const& to, float headScale, oCImDrawOpt const& options) const
{
	// A positive head scale uses the base class arrow. Zero, negative or NaN leaves just the
	// shaft, which goes through DrawLine3d and so appears only with wireframe options.
	if (headScale > 0.f)
	{
		oCImRenderer::DrawArrow(from, to, headScale, options);
		return;
	}
	oCVec3 const points[2] = {from, to};
	DrawLine3d(oCTBuffer<oCVec3 const>(points, 2), options);
}

void oCGlImRenderer::DrawTriangleMesh(oSTriangleMesh const& mesh, oCMatrix4 const& matrix, oCImDrawOpt const& options) const
{
	oCImDrawOpt placed(options);
	placed.m_m4Matrix = Placed(matrix, options);
	oCBox3 local;
	mesh.ComputeVerticesBoundingBox(local);
	oCBox3 box;
	// The bounds use the combined placement, the same one AddMesh receives, so culling matches
	// where the mesh is drawn.
	box.Transform(placed.m_m4Matrix, local.m_v3Min, local.m_v3Max);
	if (!_PassBox(box))
		return;
	if (options.m_pMaterial)
	{
		// Materials draw mesh buffers only.
		oApplyDrawOptions(options);
		oUnApplyDrawOptions(options);
		return;
	}
	_FindAccumulator(placed).AddMesh(mesh, placed);
}

void oCGlImRenderer::DrawQuad(oCImVx const& a, oCImVx const& b, oCImVx const& c, oCImVx const& d, oCImDrawOpt const& options) const
{
	// The box is built from the four transformed corners, which bound the quad wherever the matrix
	// puts it.
	oCBox3 box = oCBox3::Empty;
	for (oCImVx const* v : {&a, &b, &c, &d})
		box.Extend(options.m_m4Matrix.TransformPoint(v->m_v3Position));
	if (_PassBox(box))
		_FindAccumulator(options).AddQuad(a, b, c, d, options);
}

void oCGlImRenderer::DrawSphere(float radius, oCImDrawOpt const& options) const { _DrawSphere(options.m_m4Matrix, radius, options); }

void oCGlImRenderer::DrawSphere(oCMatrix4 const& matrix, float radius, oCImDrawOpt const& options) const
{
	_DrawSphere(Placed(matrix, options), radius, options);
}

// Common path of both DrawSphere forms. The sphere is centred on the placement's origin, so its
// translation is the centre for culling.
void oCGlImRenderer::_DrawSphere(oCMatrix4 const& placement, float radius, oCImDrawOpt const& options) const
{
	if (!(radius > 0.f))
	{
		++g_uImrCount; // counted, nothing to draw
		return;
	}
	if (_PassSphere(placement.GetTranslation(), radius))
		_FindAccumulator(options).AddSphere(placement, radius, options, CircleSegments(radius));
}

void oCGlImRenderer::DrawAABoxCorners(oCVec3 const& min, oCVec3 const& max, float length, oCImDrawOpt const& options) const
{
	oCBox3 box;
	box.Transform(options.m_m4Matrix, min, max);
	if (!_PassBox(box))
		return;
	oCImAccumulator& accumulator = _FindAccumulator(options);
	// Eight corners with three strokes each make 24 segments, or 48 vertices. The loops below must
	// fill exactly that many.
	oSVertex* v = accumulator.AddSegments(24);
	for (unsigned corner = 0; corner < 8; ++corner)
	{
		// Bits 0, 1 and 2 of the corner index choose max over min for x, y and z. Corner 5, binary
		// 101, is max x, min y, max z.
		oCVec3 const p((corner & 1) ? max.m_fX : min.m_fX, (corner & 2) ? max.m_fY : min.m_fY, (corner & 4) ? max.m_fZ : min.m_fZ);
		// Each stroke runs from the corner along one edge, inwards.
		for (unsigned axis = 0; axis < 3; ++axis, v += 2)
		{
			oCVec3 q = p;
			// Indexes the components from m_fX, which relies on x, y and z lying next to each
			// other in oCVec3. Corner 5 gets strokes towards -x, +y and -z. The length is not
			// limited, so strokes longer than half an edge overlap.
			float* const c = &q.m_fX + axis;
			*c += (corner & (1u << axis)) ? -length : length;
			v[0].m_v3Position = options.m_m4Matrix.TransformPoint(p);
			v[1].m_v3Position = options.m_m4Matrix.TransformPoint(q);
			v[0].m_oColor = v[1].m_oColor = options.m_oColor;
		}
	}
}

void oCGlImRenderer::DrawSemicircle(oCVec3 const& centre, float radius, oCVec3 const& axisA, oCVec3 const& axisB,
	oCImDrawOpt const& options) const
{
	// The first axis is reached half way: the half on its side.
	_DrawArc(oCOArc3(centre, axisB.GetNormalized(), axisA.GetNormalized(), radius, 0.f, c_fPi), options, false);
}

void oCGlImRenderer::DrawArc(oSImDrawArc const& arc) const
{
	// Works on a copy, as wireframe is forced on and the caller's options, or the shared defaults
	// used when none are given, must not change.
	oCImDrawOpt options(arc.m_pOptions ? *arc.m_pOptions : oCImDrawOpt::DefaultValues);
	options.m_bWireframe = true;
	_DrawArc(arc.m_oArc, options, false);
}

void oCGlImRenderer::DrawPie(oSImDrawArc const& arc) const
{
	oCImDrawOpt options(arc.m_pOptions ? *arc.m_pOptions : oCImDrawOpt::DefaultValues);
	// Wireframe is forced here too, so a pie is always an outline; only the last argument below
	// differs from DrawArc.
	options.m_bWireframe = true;
	_DrawArc(arc.m_oArc, options, true);
}

void oCGlImRenderer::_DrawArc(oCOArc3 const& arc, oCImDrawOpt const& options, bool pie) const
{
	if (!(arc.m_fRadius > 0.f))
	{
		++g_uImrCount; // counted, nothing to draw
		return;
	}
	// Tests the whole circle's sphere, not just the arc, so an arc may pass although its visible
	// part lies outside the view.
	if (!_PassSphere(options.m_m4Matrix.TransformPoint(arc.m_v3Center), arc.m_fRadius))
		return;
	// The circle's steps over the arc's share of a turn, at least one; arcs
	// of several turns are drawn at most four times round.
	float const turns = std::fabs(arc.m_fEndAngle - arc.m_fStartAngle) / c_f2Pi;
	// Infinite or NaN angles stop here, before they could reach the conversion to an integer. Such
	// an arc has already been counted.
	if (!std::isfinite(turns))
		return;
	unsigned const full = CircleSegments(arc.m_fRadius);
	// At radius 10 a full circle has 25 steps, so a quarter turn gives 6.25, rounded up to 7
	// segments.
	float const steps = std::ceil(turns * float(full));
	// The limits are applied while the value is still a float, since converting one too large for
	// unsigned is undefined. Equal start and end angles still give one segment, and at radius 10
	// the upper limit is 100.
	unsigned const segments = steps < 1.f ? 1u : (steps > float(4 * full) ? 4 * full : unsigned(steps));
	_FindAccumulator(options).AddArc(arc, options, segments, pie);
}

void oCGlImRenderer::DrawTriangle(oCImVx const& a, oCImVx const& b, oCImVx const& c, oCImDrawOpt const& options) const
{
	// A squared length, so triangles with an edge shorter than about 0.0017 units are dropped.
	// Edges are measured before the options' matrix is applied, and dropped triangles are not
	// counted.
	constexpr float c_fMinSq = 3e-6f;
	if ((a.m_v3Position - b.m_v3Position).GetSquareNorm() < c_fMinSq || (b.m_v3Position - c.m_v3Position).GetSquareNorm() < c_fMinSq ||
		(c.m_v3Position - a.m_v3Position).GetSquareNorm() < c_fMinSq)
		return;
	oCBox3 box = oCBox3::Empty;
	for (oCImVx const* v : {&a, &b, &c})
		box.Extend(options.m_m4Matrix.TransformPoint(v->m_v3Position));
	if (_PassBox(box))
		_FindAccumulator(options).AddTriangle(a, b, c, options);
}

// Points and polygons are counted, never culled.
void oCGlImRenderer::DrawPoints(oCTBuffer<oCVec3> const& points, oCImDrawOpt const& options) const
{
	// Counted before the length test, so an empty buffer counts as well.
	++g_uImrCount;
	if (points.GetLength())
		_FindAccumulator(options).AddPoints(points, options);
}

void oCGlImRenderer::DrawPolygon(oCTBuffer<oCVec3> const& points, oCImDrawOpt const& options) const
{
	++g_uImrCount;
	// An outline makes sense from two points, a filled polygon needs three. Fewer are counted but
	// not drawn.
	if (points.GetLength() >= (options.m_bWireframe ? 2u : 3u))
		_FindAccumulator(options).AddPolygon(points, options);
}

void oCGlImRenderer::DrawIcon(oCTStr<char> const& path, oCVec3 const& position, float size, oCColor const& colour, bool fixedSize) const
{
	if (path.IsEmpty())
		return;
	// Loads by path, then hands over to the base class form that takes a texture.
	oCTResourcePtr<oCTexture> const texture = oCTexture::RequestFromFilePath(path, oCRscRequest(oCTexture::RqUi));
	oCImRenderer::DrawIcon(texture, position, size, colour, fixedSize);
}

void oCGlImRenderer::DrawIcon(oIMetaItem const& item, oCVec3 const& position, float size, oEMetaIconType::Type type, bool fixedSize) const
{
	oCTResourcePtr<oCTexture> icon;
	// Both checks are needed: the lookup may report success while the pointer is still empty. An
	// item without an icon draws nothing.
	if (oGetMetaItemIconTexture(item, type, icon) && icon.Get())
		oCImRenderer::DrawIcon(icon, position, size, oColors::White, fixedSize);
}

// --- mesh buffers ---------------------------------------------------------------------------

void oCGlImRenderer::DrawMeshBuffer(oTImResourcePtr<oCMeshBuffer> const& mesh, oCMatrix4 const& matrix, oCImDrawOpt const& options) const
{
	oCMeshBuffer* buffer = mesh.Get();
	// Missing or empty buffers are not counted, since this returns before _PassBox.
	if (!buffer || buffer->GetVertexCount() == 0)
		return;
	oCBox3 box;
	box.Transform(matrix, buffer->GetBBox().m_v3Min, buffer->GetBBox().m_v3Max);
	if (!_PassBox(box))
		return;
	oIRenderModule* module = oIRenderModule::GetSingleton();
	oCRenderContext const* renderContext = GetRenderContext();
	if (!module || !renderContext)
		return;
	oCMaterial* material = options.m_pMaterial ? options.m_pMaterial->Get() : nullptr;
	// A material that is absent or not yet installed is replaced by the default white one, so the
	// mesh still shows up.
	if (!material || !material->IsInstalled())
		material = module->GetDefaultMaterial(oSDefaultMaterial::White);
	if (!material)
		return;
	// Every early return lies above this line, so the options applied here are always undone at
	// the end, even if no variant is found or binding fails.
	oApplyDrawOptions(options);
	// Static because the primitive is given its address. Frustum culling has already been done
	// above with the real box.
	static oCBox3 const s_oEverywhere{oCVec3(-5.134146e37f), oCVec3(5.134146e37f)};
	oCDrawPrimitiveEx primitive;
	primitive.m_pMeshBuffer = buffer;
	primitive.m_pGeometry = buffer;
	primitive.m_pMaterial = material;
	primitive.m_m4World = matrix;
	primitive.SetWorldBounds(&s_oEverywhere);
	oCRenderEffect effect;
	effect.m_pVariant = primitive.SelectShaderVariant(*renderContext, false, nullptr);
	oCRenderContext& context = const_cast<oCRenderContext&>(*renderContext);
	// The steps inside are nested: material, then primitive parameters, then the draw, undone in
	// reverse order before the effect is unbound.
	if (effect.m_pVariant && effect.Bind())
	{
		module->ApplyMaterial(*material, effect);
		// Built on first use and kept for later calls, so only the colour value changes from mesh
		// to mesh.
		if (!m_pColourParams)
		{
			m_pColourParams = new oCShaderParamSet;
			m_pColour = m_pColourParams->AddParamVec4(oCGfxId("u_color"));
		}
		m_pColour->SetValueColor(options.m_oColor);
		effect.ApplyParams(*m_pColourParams, oCRenderEffectApplyHint(0, true));
		module->ApplyPrimitiveParams(*material, primitive, context, effect);
		module->DrawPrimitive(primitive, &context, &effect);
		module->UnApplyPrimitiveParams(*material, primitive);
		module->UnApplyMaterial(*material);
		effect.Unbind();
	}
	oUnApplyDrawOptions(options);
}

// --- 3D text --------------------------------------------------------------------------------

void oCGlImRenderer::_DrawText(oCTStr<char> const& text, oCFont const& font, oCVec3 const& position, float size,
	oCImDrawOpt const& options) const
{
	if (text.IsEmpty())
		return;
	// The options store the address of this local, so it has to outlive the DrawTriangleMesh call
	// below.
	oCTResourcePtr<oCTexture> const page(font.GetTexture());
	oCImDrawOpt textOptions(options);
	textOptions.m_bWireframe = false;
	textOptions.m_fLineWidth = 1.f;
	textOptions.m_pTexture = &page;
	textOptions.m_bAlphaBlend = true;
	// Glyph quads are mostly transparent; writing depth would let their empty parts hide things
	// drawn later.
	textOptions.m_bDepthWrite = false;
	// m_oTextMesh is shared by all text drawing, so its contents last only until the next text is
	// built.
	font.BuildMesh(m_oTextMesh, text, oCFontDrawSettings(options.m_oColor, 1.f, -1.f, oSFontCharacterFallback::Degrade, nullptr));
	if (m_oTextMesh.GetNbTriangles() == 0)
		return;
	// Pixels to metres so that the text keeps its size on screen.
	float const m = (position - m_v3CameraPosition).Dot(m_v3CameraBack) * size * -0.0025f;
	// The camera looks along minus back, so the dot product is negative for text in front and the
	// negative factor makes m positive: 10 units ahead at size 16 gives -10 * 16 * -0.0025 = 0.4.
	// Up cross back, in this order, gives right; the reverse would mirror the text.
	oCVec3 const right = m_v3CameraUp.Cross(m_v3CameraBack);
	oCMatrix4 placement;
	placement.SetRow(0, right * m);
	placement.SetRow(1, m_v3CameraUp * m);
	placement.SetRow(2, m_v3CameraBack * m);
	oCBox3 local;
	m_oTextMesh.ComputeVerticesBoundingBox(local);
	// Done after the rows are set, as the mesh centre must be scaled and turned first. Subtracting
	// it puts the middle of the text, not its first letter, on the position.
	placement.SetTranslation(position - placement.TransformVector(local.GetCenter()));
	textOptions.m_oColor = oColors::White; // the mesh carries the colour
	DrawTriangleMesh(m_oTextMesh, placement, textOptions);
}

void oCGlImRenderer::DrawFacing3dText(oCTStr<char> const& text, oCFont const& font, oCVec3 const& position, float size,
	oCImDrawOpt const& options) const
{
	_DrawText(text, font, position, size, options);
}

void oCGlImRenderer::DrawFacing3dText(oCTStr<char> const& text, oTImResourcePtr<oCFont> const& font, oCVec3 const& position,
	float size, oCImDrawOpt const& options) const
{
	oIRenderModule* module = oIRenderModule::GetSingleton();
	// The given font wins, then the module's default. With neither, nothing is drawn.
	oCFont const* f = font.Get() ? font.Get() : (module ? module->GetDefaultFont() : nullptr);
	if (f)
		_DrawText(text, *f, position, size, options);
}

void oCGlImRenderer::DrawFacing3dText(oCTStr<char> const& text, oTImResourcePtr<oCFont> const& font, oCVec3 const& position,
	float size, oCColor const& colour) const
{
	DrawFacing3dText(text, font, position, size, oCImDrawOpt(colour));
}

void oCGlImRenderer::DrawFacing3dText(oCTStr<char> const& text, oCFont const& font, oCVec3 const& position, float size,
	oCColor const& colour) const
{
	_DrawText(text, font, position, size, oCImDrawOpt(colour));
}

void oCGlImRenderer::_DrawTextInBox(oCTStr<char> const& text, oCVec3 const& corner1, oCVec3 const& corner2, oEGfxAlign::Type horizontal,
	oEGfxAlign::Type vertical, oCFont const& font, float scale, bool justify, oCImDrawOpt const& options) const
{
	if (text.IsEmpty())
		return;
	// The corners may come in any order. Sorting them keeps the width from being negative and
	// tells the layout which edge is the top.
	float const left = corner1.m_fX < corner2.m_fX ? corner1.m_fX : corner2.m_fX;
	float const right = corner1.m_fX < corner2.m_fX ? corner2.m_fX : corner1.m_fX;
	float const low = corner1.m_fY < corner2.m_fY ? corner1.m_fY : corner2.m_fY;
	float const high = corner1.m_fY < corner2.m_fY ? corner2.m_fY : corner1.m_fY;
	oCTStr<char> laid = text;
	// Negative means no justification. Justified text passes the box width to the font settings,
	// while other text is wrapped to that width first.
	float justifyWidth = -1.f;
	if (justify)
		justifyWidth = right - left;
	else
		laid = font.ComputeWrappedText(text, m_sWrapped, right - left, scale);
	oCFontDrawSettings const settings(options.m_oColor, scale, justifyWidth, oSFontCharacterFallback::Degrade, nullptr);
	// Mesh and start position must come from the same laid out text and settings, or the alignment
	// would not match the glyphs.
	font.BuildMesh(m_oTextMesh, laid, settings);
	oCFont::oSTextDisplay start;
	font.ComputeTextDisplaySettings(laid, left, high, right, low, horizontal, vertical, settings, start);
	oCImDrawOpt textOptions(options);
	oCTResourcePtr<oCTexture> const page(font.GetTexture());
	textOptions.m_bWireframe = false;
	textOptions.m_fLineWidth = 1.f;
	textOptions.m_pTexture = &page;
	textOptions.m_bAlphaBlend = true;
	textOptions.m_bDepthWrite = false;
	// The colour already went into the mesh through the font settings, so white keeps it from
	// being applied twice.
	textOptions.m_oColor = oColors::White;
	oCMatrix4 placement;
	// The layout works in x and y only; depth comes from the first corner, and the second corner's
	// z is not used.
	placement.SetTranslation(oCVec3(start.m_fX, start.m_fY, corner1.m_fZ));
	DrawTriangleMesh(m_oTextMesh, placement, textOptions);
}

void oCGlImRenderer::Draw3dTextInBox(oCTStr<char> const& text, oCVec3 const& min, oCVec3 const& max, oEGfxAlign::Type horizontal,
	oEGfxAlign::Type vertical, bool, oCFont const& font, float scale, bool justify, oCImDrawOpt const& options) const
{
	// The unnamed bool is ignored, in this form and the next.
	_DrawTextInBox(text, min, max, horizontal, vertical, font, scale, justify, options);
}

void oCGlImRenderer::Draw3dTextInBox(oCTStr<char> const& text, oCVec3 const& min, oCVec3 const& max, oEGfxAlign::Type horizontal,
	oEGfxAlign::Type vertical, bool, oTImResourcePtr<oCFont> const& font, float scale, bool justify, oCImDrawOpt const& options) const
{
	oIRenderModule* module = oIRenderModule::GetSingleton();
	oCFont const* f = font.Get() ? font.Get() : (module ? module->GetDefaultFont() : nullptr);
	if (f)
		_DrawTextInBox(text, min, max, horizontal, vertical, *f, scale, justify, options);
}

// --- flush ----------------------------------------------------------------------------------

void oCGlImRenderer::Fetch() const
{
	oCRenderContext const* context = GetRenderContext();
	// Without a context the vertices are flushed with an identity matrix, so positions are taken
	// as clip space.
	oCMatrix4 const viewProjection = context ? context->m_m4ViewProjection : oCMatrix4::Identity;
	// Batches go out in the order their accumulators were first made, not in the order of the draw
	// calls. The scratch buffer is shared between them, so nothing in it may be relied on after
	// the next Flush.
	for (oCImAccumulator* accumulator : m_apAccumulators)
		accumulator->Flush(viewProjection, m_v3CameraBack, m_aScratch);
}
