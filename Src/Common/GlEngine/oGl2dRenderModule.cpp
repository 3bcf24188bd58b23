/*
 * Turns batched screen quads, lines, gradients and fans into OpenGL triangle and line draws. Quads
 * arrive through InternalDraw2DTextures, which picks a program and hands chunks to
 * _RenderScreenQuads; the other shapes flush the batch, then draw with the built-in textured
 * program and a white texture. All of them expand their vertices into scratch arrays that later
 * draws reuse, and transform them by g_m2WorldViewProjMatrix2d, which SetViewSize and SetMatrix
 * maintain. Changes of program, matrix or clipping must come after a flush, or quads already
 * batched would be drawn with the new state. The programs have to be loaded, and a view size set,
 * before anything is drawn.
 */
#include "GlEngine/oGl2dRenderModule.h"

#include <cmath>
#include <cstdint>

#include "GlEngine/oGlBuffer.h"
#include "GlEngine/oGlStates.h"
#include "GlEngine/oGlsl.h"
#include "Kernel/Numbers/oMath.h"
#include "Kernel/Runtime/oConsole.h"
#include "Render/Materials/oTexture.h"
#include "Render/Module/oGfxView.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Module/oRenderStates.h"
#include "Render/Shaders/oShader.h"

void oCGl2dRenderModule::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCGl2dRenderModule)

oCGlInternalShader g_oShaderTextureColor;
oCGlInternalShader g_oShaderTextureColor_SplitAlphaChannelY;
oCGlInternalShader g_oShaderTextureColor_AlphaTest;
oCMatrix2 g_m2ProjMatrix2d;
oCMatrix2 g_m2WorldViewProjMatrix2d;

// Defined after the programs and matrices above, so they are constructed before it and destroyed
// after it; its constructor takes the address of g_oShaderTextureColor.
oCGl2dRenderModule g_oGl2dRenderModule;

namespace
{
	// Positions are supplied as two floats; GL fills the missing components with z 0 and w 1,
	// which lets the matrix's translation apply.
	char const* const c_szVertex2d = "#version 150\n"
									 "in vec4 vPosition;\n"
									 "in vec4 vColor;\n"
									 "in vec4 vTexCoord;\n"
									 "out vec4 pixelColor;\n"
									 "out vec4 pixelUvs;\n"
									 "uniform mat4 m4transform;"
									 "void main() {\n"
									 "  gl_Position = m4transform * vPosition;\n"
									 "  pixelColor = vColor;\n"
									 "  pixelUvs = vTexCoord;\n"
									 "}\n";

	// The vertex colour multiplies the texel, so a white texture leaves the plain colour. That is
	// how untextured shapes share this program.
	char const* const c_szFragmentTextureColor = "#version 150\n"
												 "uniform sampler2D Texture0;\n"
												 "in vec4 pixelColor;\n"
												 "in vec4 pixelUvs;\n"
												 "out vec4 fragColor;\n"
												 "void main() {\n"
												 "   fragColor = pixelColor * texture(Texture0, pixelUvs.xy);\n"
												 "}\n";

	// The test is on the product, not on the texel alone: a vertex alpha of 0.8 with a texel alpha
	// of 0.6 gives 0.48 and is discarded.
	char const* const c_szFragmentAlphaTest = "#version 150\n"
											  "uniform sampler2D Texture0;\n"
											  "in vec4 pixelColor;\n"
											  "in vec4 pixelUvs;\n"
											  "out vec4 fragColor;\n"
											  "void main() {\n"
											  "   vec4 colour = pixelColor * texture(Texture0, pixelUvs.xy);\n"
											  "   if (colour.a <= 0.5) discard;\n"
											  "   fragColor = colour;\n"
											  "}\n";

	// The colour from the upper half, the alpha from the red of the lower
	// half (where the cooking wrote it as grey). Each half is clamped short of
	// the other so that filtering does not bleed across the seam.
	char const* const c_szFragmentSplitAlpha =
		"#version 150\n"
		"uniform sampler2D Texture0;\n"
		"in vec4 pixelColor;\n"
		"in vec4 pixelUvs;\n"
		"out vec4 fragColor;\n"
		"void main() {\n"
		"   vec4 colour = texture(Texture0, clamp(pixelUvs.xy * vec2(1.0, 0.5), vec2(0.0, 0.0), vec2(1.0, 0.49)));\n"
		"   vec4 alpha = texture(Texture0, clamp(pixelUvs.xy * vec2(1.0, 0.51) + vec2(0.0, 0.5), vec2(0.0, 0.5), vec2(1.0, 1.0)));\n"
		"   fragColor = pixelColor * vec4(colour.rgb, alpha.r);\n"
		"}\n";

	// One draw call takes at most this many quads (a larger call is split):
	// its vertex bytes stay far from the 32-bit counts of the shared buffer.
	constexpr unsigned c_uMaxQuadsPerDraw = 65536;

	// The cast is unchecked and relies on the API data being a GL texture. It is null for a
	// texture without one, which callers must test.
	oCGlTexture const* GlTextureOf(oCTexture const& texture) { return static_cast<oCGlTexture const*>(texture.m_pApiData); }

	oCTexture* WhiteTexture()
	{
		oIRenderModule const* render = oIRenderModule::GetSingleton();
		return render ? render->GetConstantTexture(oSConstantTexture::White) : nullptr;
	}

	// Saturates instead of wrapping: a scissor x of INT32_MIN - 1 becomes INT32_MIN rather than a
	// large positive number.
	int ClampToInt(int64_t v) { return v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : int(v)); }

	// Lines, gradients and fans blend like the batched rectangles they sit among.
	void SetBlendedStates()
	{
		// Dereferenced without a test, so callers must have passed _CanDraw first.
		oCGlStates& gl = *g_pCurrentGlStates;
		gl.SetFaceCulling(oSFaceCulling::None);
		gl.EnableBlend(true);
		gl.BlendModeAlpha(0);
	}

	// The draws pass the address of the first float of an array of vectors or colours; padding in
	// either type would shift every later vertex.
	static_assert(sizeof(oCVec2) == 2 * sizeof(float) && sizeof(oCColor) == 4 * sizeof(float), "the vertex arrays are read as floats");

	// Makes room for at least count elements and never shrinks, so the array's length says nothing
	// about the current draw and the count must be passed along separately. The count must not be
	// 0, since the first element is addressed. The pointer holds only until the same array grows
	// again.
	template <class T>
	T* Grow(oCTVector<T>& array, unsigned count)
	{
		if (array.GetLength() < count)
			array.SetLength(count);
		return &array[0];
	}
}

bool glLoadInternal2dShaders()
{
	// Each result is stored before they are combined, so one failed build does not stop the others
	// from being tried.
	bool const textured = g_oShaderTextureColor.Load(c_szVertex2d, c_szFragmentTextureColor);
	bool const split = g_oShaderTextureColor_SplitAlphaChannelY.Load(c_szVertex2d, c_szFragmentSplitAlpha);
	bool const tested = g_oShaderTextureColor_AlphaTest.Load(c_szVertex2d, c_szFragmentAlphaTest);
	return textured && split && tested;
}

oCGl2dRenderModule::oCGl2dRenderModule(bool registerInstance) : oI2dRenderModule(registerInstance), m_pCurrentProgram(&g_oShaderTextureColor)
{
}

oCGl2dRenderModule::~oCGl2dRenderModule() = default;

oCGl2dRenderModule* oCGl2dRenderModule::GetGlSingleton()
{
	oI2dRenderModule* module = GetSingleton();
	// An exact comparison of class ids, not a test of the hierarchy: a derived class with its own
	// id would give null.
	return module && module->GetClassId() == c_uClassId ? static_cast<oCGl2dRenderModule*>(module) : nullptr;
}

// --- resources ----------------------------------------------------------------------------------

void oCGl2dRenderModule::LoadModuleResources()
{
	// Without a context there is nothing to build the programs in; the
	// module then draws nothing.
	if (!g_oGl.IsLoaded() || !g_pCurrentGlStates)
		return;
	if (!glLoadInternal2dShaders())
		oReportError("Gl2dRenderModule", "the built-in 2D programs do not build: 2D drawing is off");
	m_pCurrentProgram = &g_oShaderTextureColor;
}

void oCGl2dRenderModule::FreeModuleResources()
{
	// Comes before the programs are unloaded, because with a custom shader on it flushes quads
	// that still need their program.
	DisableCustomShader();
	if (g_oGl.IsLoaded() && g_pCurrentGlStates)
	{
		g_oShaderTextureColor.Unload();
		g_oShaderTextureColor_SplitAlphaChannelY.Unload();
		g_oShaderTextureColor_AlphaTest.Unload();
		// Its only user lets the shared buffer go with the context.
		oCGlInternalShader::FreeShared();
	}
	else
		HardwareContextLost(); // no context to delete them in: forget them
	m_pCurrentProgram = &g_oShaderTextureColor;
	m_aLineColours.Clear();
	m_aQuadPositions.Clear();
	m_aQuadColours.Clear();
	m_aQuadTexCoords.Clear();
}

void oCGl2dRenderModule::HardwareContextLost()
{
	g_oShaderTextureColor.HardwareContextLost();
	g_oShaderTextureColor_SplitAlphaChannelY.HardwareContextLost();
	g_oShaderTextureColor_AlphaTest.HardwareContextLost();
	oCGlInternalShader::HardwareContextLostShared();
	// The variant's program went with the context too.
	m_oCustomProgram.HardwareContextLost();
	// Reset by hand rather than through DisableCustomShader, whose flush would try to draw after
	// the context is gone.
	m_bCustomShader = false;
	m_pCurrentProgram = &g_oShaderTextureColor;
}

void oCGl2dRenderModule::HardwareContextRestored()
{
	// Only the built-in programs come back. The custom shader was dropped when the context was
	// lost, so its user has to enable it again.
	if (g_oGl.IsLoaded() && !glLoadInternal2dShaders())
		oReportError("Gl2dRenderModule", "the built-in 2D programs do not build again after the context came back");
	m_pCurrentProgram = &g_oShaderTextureColor;
}

// --- custom shader ------------------------------------------------------------------------------

void oCGl2dRenderModule::EnableCustomShader(oCShader& shader, oCShaderCompileParam const& word)
{
	oCShaderVariant* variant = shader.GetVariant(word).Get();
	oGlslShaderInfo const* info = variant ? oGlslShaderInfo::Of(*variant) : nullptr;
	// Tested before the flush, so a refused variant leaves the batch and the current program as
	// they were.
	if (!info || !info->m_uProgram)
		return;
	// Quads batched so far belong to the former program and must be drawn before it is replaced.
	Flush2DTextureBuffer();
	m_oCustomProgram.Unload(); // adopted: the former variant keeps its program
	if (!m_oCustomProgram.Load(*info))
	{
		// The former custom program is already unloaded at this point, so a failed load falls back
		// to the built-in one, not to the previous shader.
		m_bCustomShader = false;
		m_pCurrentProgram = &g_oShaderTextureColor;
		return;
	}
	m_pCurrentProgram = &m_oCustomProgram;
	m_bCustomShader = true;
}

void oCGl2dRenderModule::DisableCustomShader()
{
	// Without a custom shader nothing changes, so the batch is not broken up by a needless flush.
	if (!m_bCustomShader)
		return;
	Flush2DTextureBuffer();
	m_oCustomProgram.Unload();
	m_pCurrentProgram = &g_oShaderTextureColor;
	m_bCustomShader = false;
}

// --- view and matrix ----------------------------------------------------------------------------

void oCGl2dRenderModule::SetViewSize(oCUInt2 const& size)
{
	m_oViewSize = size;
	// Guards the divisions below. For an 800 x 600 view, x = 400 maps to 400 * 2 / 800 - 1 = 0,
	// and y = 600 maps to -2 + 1 = -1, the bottom edge.
	if (size.m_uX == 0 || size.m_uY == 0)
		g_m2ProjMatrix2d = oCMatrix2::Identity; // nothing draws in it anyway
	else
		g_m2ProjMatrix2d = oCMatrix2(2.f / float(size.m_uX), 0.f, 0.f, -2.f / float(size.m_uY), -1.f, 1.f);
	g_m2WorldViewProjMatrix2d = g_m2ProjMatrix2d;
}

void oCGl2dRenderModule::SetMatrix(oCMatrix2 const& matrix)
{
	// The base call comes first because quads already batched must be drawn with the old product,
	// which is overwritten below.
	oI2dRenderModule::SetMatrix(matrix);
	m_m2User = matrix;
	// The user matrix acts on pixels and the projection follows: with a shift of 10 pixels in an
	// 800 wide view, x = 0 lands at 10 * 2 / 800 - 1 = -0.975.
	g_m2WorldViewProjMatrix2d.Mul(g_m2ProjMatrix2d, matrix);
}

bool oCGl2dRenderModule::_CanDraw() const
{
	// Only the textured program is tested, as lines, gradients and fans use it.
	// InternalDraw2DTextures also tests the program it picks.
	return g_oGl.IsLoaded() && g_pCurrentGlStates && m_oViewSize.m_uX != 0 && m_oViewSize.m_uY != 0 && g_oShaderTextureColor.IsLoaded();
}

// --- clipping -----------------------------------------------------------------------------------

void oCGl2dRenderModule::Enable2dClipping(oCGfxView const* view, oCInt2 position, oCInt2 size)
{
	// First, so that quads batched earlier are drawn under the old clipping.
	oI2dRenderModule::Enable2dClipping(view, position, size);
	if (!g_oGl.IsLoaded() || !g_pCurrentGlStates)
		return;
	// GL counts rows from the bottom; 64 bits so that any rectangle maps.
	int64_t const height = view ? int64_t(view->GetSize().m_uY) : int64_t(m_oViewSize.m_uY);
	// With a view height of 600, position (10, 20) and size (100, 50), the box is x 9, y 600 - 20
	// - 50 - 1 = 529, width 101, height 51. Its rows 529 to 579 from the bottom are rows 70 to 20
	// from the top.
	int64_t const x = int64_t(position.m_iX) - 1;
	int64_t const y = height - int64_t(position.m_iY) - int64_t(size.m_iY) - 1;
	int64_t w = int64_t(size.m_iX) + 1, h = int64_t(size.m_iY) + 1;
	// GL rejects a scissor box with a negative width or height, which would leave the former box
	// in force.
	w = w < 0 ? 0 : w;
	h = h < 0 ? 0 : h;
	// A box of no width and no height would turn the test off: keep one row
	// so that an empty rectangle still clips everything.
	if (w == 0 && h == 0)
		h = 1;
	g_pCurrentGlStates->EnableScisors(ClampToInt(x), ClampToInt(y), ClampToInt(w), ClampToInt(h));
}

void oCGl2dRenderModule::Disable2dClipping()
{
	oI2dRenderModule::Disable2dClipping();
	if (g_oGl.IsLoaded() && g_pCurrentGlStates)
		g_pCurrentGlStates->DisableScisors();
}

// --- quads --------------------------------------------------------------------------------------

void oCGl2dRenderModule::InternalDraw2DTextures(oCTexture& texture, oC2dUvRect const* quads, unsigned count, bool bBlend)
{
	if (!quads || count == 0 || !_CanDraw() || !GlTextureOf(texture))
		return;
	oCGlStates& gl = *g_pCurrentGlStates;
	// A mirrored rectangle or matrix reverses the winding, and culling would then drop the quad.
	gl.SetFaceCulling(oSFaceCulling::None);
	if (bBlend)
	{
		gl.EnableBlend(true);
		gl.BlendModeAlpha(0);
	}
	else
		gl.EnableBlend(false);
	// The split layout takes precedence even over a custom shader, since another program would
	// show both halves as one picture. At v = 1 the colour is read at 0.5, clamped to 0.49, and
	// the alpha at 0.51 + 0.5 = 1.01, clamped to 1.
	oCGlInternalShader const& program = texture.HasSplitAlphaChannelY() ? g_oShaderTextureColor_SplitAlphaChannelY : *m_pCurrentProgram;
	if (!program.IsLoaded())
		return;
	// 150000 quads go out as 65536, 65536 and 18928, in order, so later quads still cover earlier
	// ones.
	for (unsigned first = 0; first < count; first += c_uMaxQuadsPerDraw)
		_RenderScreenQuads(program, quads + first, count - first < c_uMaxQuadsPerDraw ? count - first : c_uMaxQuadsPerDraw, texture);
}

void oCGl2dRenderModule::_RenderScreenQuads(oCGlInternalShader const& program, oC2dUvRect const* quads, unsigned count, oCTexture const& texture)
{
	oCGlTexture const* gl = GlTextureOf(texture);
	if (!gl || count == 0)
		return;
	// Bound before any uniform is set, since GL uniforms go to the program in use.
	program.Bind();
	gl->BindAndSet(0, program.GetTextureLocation());
	unsigned const vertices = 6 * count;
	// These pointers advance through the arrays as vertices are written, which is why the draw
	// below starts again from element 0.
	oCVec2* p = Grow(m_aQuadPositions, vertices);
	oCColor* c = Grow(m_aQuadColours, vertices);
	oCVec2* t = Grow(m_aQuadTexCoords, vertices);
	// A render target's rows run bottom-up: flipping v stands it upright.
	bool const flip = texture.GetKind() != oCTexture::KindTexture;
	// Corners run from top left to top right, bottom right and bottom left; the two triangles
	// share the diagonal from 0 to 2.
	static unsigned const c_auCorners[6] = {0, 1, 2, 0, 2, 3};
	for (unsigned i = 0; i < count; ++i)
	{
		oC2dUvRect const& q = quads[i];
		oCVec2 const corners[4] = {
			oCVec2(q.m_fLeft, q.m_fTop), oCVec2(q.m_fRight, q.m_fTop), oCVec2(q.m_fRight, q.m_fBottom), oCVec2(q.m_fLeft, q.m_fBottom)};
		for (unsigned k = 0; k < 6; ++k)
		{
			unsigned const corner = c_auCorners[k];
			*p++ = corners[corner];
			*c++ = q.m_oColor;
			// A copy, so the flip leaves the caller's quad alone: v = 0.25 becomes 0.75.
			oCVec2 uv = q.m_av2Uvs[corner];
			if (flip)
				uv.m_fY = 1.f - uv.m_fY;
			*t++ = uv;
		}
	}
	program.SetResolution(oCVec2(float(m_oViewSize.m_uX), float(m_oViewSize.m_uY)));
	program.SetTransformMatrix(g_m2WorldViewProjMatrix2d);
	// The count is in triangles, two per quad, matching the six vertices written for each.
	program.Draw2dUnindexedTriangles(2 * count, &m_aQuadPositions[0].m_fX, &m_aQuadColours[0].m_fR, &m_aQuadTexCoords[0].m_fX);
}

// --- lines, gradients, fans ---------------------------------------------------------------------

bool oCGl2dRenderModule::_BindWhiteTexture(oCGlInternalShader const& program) const
{
	oCTexture const* white = WhiteTexture();
	oCGlTexture const* gl = white ? GlTextureOf(*white) : nullptr;
	// Callers give up on false: drawing anyway would sample whatever texture was last left on unit
	// 0.
	if (!gl)
		return false;
	gl->BindAndSet(0, program.GetTextureLocation());
	return true;
}

void oCGl2dRenderModule::_RenderScreenLines(oCGlInternalShader const& program, unsigned count, oCVec2 const* points, oCColor const& colour)
{
	if (count == 0 || !program.IsLoaded())
		return;
	program.Bind();
	if (!_BindWhiteTexture(program))
		return;
	// GL takes a colour per vertex, so the single colour is repeated for both ends of each line.
	oCColor* c = Grow(m_aLineColours, 2 * count);
	for (unsigned i = 0; i < 2 * count; ++i)
		c[i] = colour;
	program.SetTransformMatrix(g_m2WorldViewProjMatrix2d);
	program.Draw2dUnindexedLines(count, &points[0].m_fX, &m_aLineColours[0].m_fR, nullptr);
}

void oCGl2dRenderModule::_RenderColouredTriangles(unsigned count, oCVec2 const* points, oCColor const* colours)
{
	// Needs no loaded test of its own because its callers have passed _CanDraw. Both arrays must
	// hold three entries per triangle.
	oCGlInternalShader const& program = g_oShaderTextureColor;
	program.Bind();
	if (!_BindWhiteTexture(program))
		return;
	program.SetResolution(oCVec2(float(m_oViewSize.m_uX), float(m_oViewSize.m_uY)));
	program.SetTransformMatrix(g_m2WorldViewProjMatrix2d);
	program.Draw2dUnindexedTriangles(count, &points[0].m_fX, &colours[0].m_fR, nullptr);
}

void oCGl2dRenderModule::Draw2DLine(oCVec2 const& from, oCVec2 const& to, float width, oCColor const& colour)
{
	if (!_CanDraw())
		return;
	// What was batched before the line lies under it.
	Flush2DTextureBuffer();
	SetBlendedStates();
	// Written as a negation so that a NaN width also takes the thin line path.
	if (!(width > 1.f))
	{
		oCVec2 const points[2] = {from, to};
		_RenderScreenLines(g_oShaderTextureColor, 1, points, colour);
		return;
	}
	// A core context draws no line wider than 1: two triangles along it.
	float const dx = to.m_fX - from.m_fX, dy = to.m_fY - from.m_fY;
	float const length = std::sqrt(dx * dx + dy * dy);
	// A segment of no length has no direction to widen, and dividing by it would fail. Values that
	// are not finite would spread into every corner.
	if (!(length > 0.f) || !std::isfinite(length) || !std::isfinite(width))
		return;
	// Half the width along the normal. From (0, 0) to (10, 0) with width 4, k is 0.5 * 4 / 10 =
	// 0.2 and n is (0, 2), so the corners are (0, 2), (10, 2), (10, -2) and (0, -2).
	float const k = 0.5f * width / length;
	oCVec2 const n(-dy * k, dx * k);
	oCVec2 const a = from + n, b = to + n, c = to - n, d = from - n;
	// Borrows the quads' scratch arrays, so the flush has to be over before they are filled:
	// drawing the batch writes to the same arrays.
	oCVec2* p = Grow(m_aQuadPositions, 6);
	oCColor* col = Grow(m_aQuadColours, 6);
	oCVec2 const corners[6] = {a, b, c, a, c, d};
	for (unsigned i = 0; i < 6; ++i)
		p[i] = corners[i], col[i] = colour;
	_RenderColouredTriangles(2, p, col);
}

void oCGl2dRenderModule::Draw2DGradientRect(oCVec2 const& position, oCVec2 const& size, oCColor const* colours)
{
	if (!colours)
		return;
	// The four colours follow the corner order top left, top right, bottom right, bottom left.
	if (AreCornerColoursEqual(colours))
	{
		Draw2DRect(position, size, colours[0]);
		return;
	}
	if (!_CanDraw())
		return;
	Flush2DTextureBuffer();
	SetBlendedStates();
	// The same truncated corners as Draw2DRect's.
	float const l = float(oFloatToInt32Saturated(position.m_fX)), t = float(oFloatToInt32Saturated(position.m_fY));
	// The sum is truncated, not the size: 10.6 + 5.6 = 16.2 ends at 16, and a neighbour starting
	// at 16.2 begins at 16 as well, leaving no gap.
	float const r = float(oFloatToInt32Saturated(position.m_fX + size.m_fX)), b = float(oFloatToInt32Saturated(position.m_fY + size.m_fY));
	oCVec2 const corners[4] = {oCVec2(l, t), oCVec2(r, t), oCVec2(r, b), oCVec2(l, b)};
	static unsigned const c_auCorners[6] = {0, 1, 2, 0, 2, 3};
	oCVec2* p = Grow(m_aQuadPositions, 6);
	oCColor* c = Grow(m_aQuadColours, 6);
	// One index picks both position and colour, so the two corners on the shared diagonal get the
	// same colour in both triangles.
	for (unsigned i = 0; i < 6; ++i)
		p[i] = corners[c_auCorners[i]], c[i] = colours[c_auCorners[i]];
	_RenderColouredTriangles(2, p, c);
}

void oCGl2dRenderModule::Draw2DTriangleFan(oCVec2 const* points, unsigned count, float, oCColor const& colour)
{
	// The minimum of 3 also keeps the unsigned count - 2 below from wrapping.
	if (!points || count < 3 || !_CanDraw())
		return;
	Flush2DTextureBuffer();
	SetBlendedStates();
	unsigned const triangles = count - 2;
	// At most 196608 triangles, which also keeps 3 * triangles well within 32 bits.
	if (triangles > 3 * c_uMaxQuadsPerDraw)
		return; // not a fan anything draws
	oCVec2* p = Grow(m_aQuadPositions, 3 * triangles);
	oCColor* c = Grow(m_aQuadColours, 3 * triangles);
	// Five points give (0, 1, 2), (0, 2, 3) and (0, 3, 4). Every triangle starts at the first
	// point, so the outline must be fully visible from it, as any convex one is, for the fan to
	// fill just its inside.
	for (unsigned i = 0; i < triangles; ++i)
	{
		p[3 * i] = points[0];
		p[3 * i + 1] = points[i + 1];
		p[3 * i + 2] = points[i + 2];
		c[3 * i] = c[3 * i + 1] = c[3 * i + 2] = colour;
	}
	_RenderColouredTriangles(triangles, p, c);
}
