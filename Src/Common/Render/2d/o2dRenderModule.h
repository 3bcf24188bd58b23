#pragma once
// oI2dRenderModule ("2dRenderModule"): the engine module through which every
// 2D picture reaches the screen (menus, the HUD, debug windows, text). It
// batches textured screen quads, draws nine-slice bitmaps, plain rectangles
// (quads of the render module's white texture), line rectangles and strips,
// and lays text out through a font; its one concrete subclass (the GL 2D
// module, GlEngine/oGl2dRenderModule.h) draws the batch and implements lines,
// gradients, fans, clipping and the 2D matrix. Pixels, y downwards; UVs 0 to
// 1.
//
//     oI2dRenderModule* m = oI2dRenderModule::GetSingleton();
//     m->Draw2DTexure(icon, quad, true);          // batched
//     m->Draw2DTexure(icon, other, true);         // same texture and blend: same batch
//     m->Draw2DTexure(frame, quad, true);         // another texture: the batch is drawn first
//     m->Draw2DText(oCTStrLiteral<char>("Play"), oCVec2(10, 10), oColors::White, font, 1.f, nullptr);
//     m->Flush2DTextureBuffer();                   // the render module does this when the UI of a view ends
//
// Batching: quads of consecutive draws sharing a texture and a blending flag
// reach InternalDraw2DTextures in one call of up to c_uBatchSize quads. A draw
// of more quads than that draws what is batched first, then goes to the back
// end directly, so the order on screen is the order of the calls. A batch
// whose texture is not installed on the GPU is dropped when it is drawn.
//
// Nine-slice tile counts are computed from the border and middle sizes; a
// border or middle of 0 gives one tile, and counts are capped at
// c_uMaxSplitTiles per side so a wide area cannot make a huge quad list.
// Steady-state drawing allocates nothing: the text quad cache and the
// nine-slice quad buffer only grow. Main thread only.

#include "EngineModule/oIEngineModule.h"
#include "Kernel/Numbers/oColor.h"
#include "Kernel/Runtime/oSingleton.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oVec.h"
#include "Reflection/oRegisterClass.h"
#include "Render/Module/oRenderModule.h" // oC2dUvRect
#include "Resource/oLibrary.h"

class oCTexture;
class oCFont;
class oCGfxView;
class oCShader;
class oCShaderCompileParam;
class oCMatrix2;
class oCIntRect;
class oCFloatRect;
class oITextDrawRectModifier;
class oCFontDrawSettings;

// Four UV corners: top-left, top-right, bottom-right, bottom-left.
class oC2dQuadUv
{
public:
	// Texel positions × the texture's texel size (1 / width, 1 / height).
	void SetAsPixelUvs(oCInt2 const& topLeft, oCInt2 const& topRight, oCInt2 const& bottomRight, oCInt2 const& bottomLeft,
		oCTexture const& texture);
	// A texel rectangle (x, y, width, height).
	void SetAsPixelRect(oCIntRect const& rect, oCTexture const& texture);
	void SetAsPixelRect(oCInt2 const& topLeft, oCInt2 const& bottomRight, oCTexture const& texture);

	oCVec2 m_av2Uvs[4] = {oCVec2(0.f, 0.f), oCVec2(1.f, 0.f), oCVec2(1.f, 1.f), oCVec2(0.f, 1.f)};
};

// The corners of a rectangle (x, y, width, height) in the order
// (x, y + height), (x + width, y + height), (x + width, y), (x, y).
void oComputeUvs(oCFloatRect const& rect, oCVec2* out);

class oI2dRenderModule : public oIEngineModule, public oCTSingleton<oI2dRenderModule>
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oI2dRenderModule, 27251343)
	oREFLECTED_ABSTRACT
public:
	static constexpr unsigned c_uBatchSize = 1024;
	static constexpr unsigned c_uMaxSplitTiles = 64;

	// True: this module is the singleton (until it is destroyed).
	explicit oI2dRenderModule(bool registerInstance = true);
	~oI2dRenderModule() override;

	oCTStr<char> GetName() const override { return oCTStrLiteral<char>("2dRenderModule"); }

	// --- what the concrete module implements (nothing here) ---------------------------------
	virtual void HardwareContextLost() {}
	virtual void HardwareContextRestored() {}
	virtual void EnableCustomShader(oCShader&, oCShaderCompileParam const&) {}
	virtual void DisableCustomShader() {}
	// Draws count quads with the texture, alpha blended when bBlend is set.
	virtual void InternalDraw2DTextures(oCTexture& texture, oC2dUvRect const* quads, unsigned count, bool bBlend) {}
	virtual void Draw2DLine(oCVec2 const& from, oCVec2 const& to, float width, oCColor const& colour) {}
	// Corner colours top-left, top-right, bottom-right, bottom-left. Here
	// (a back end without corner colours) the rectangle of the first colour;
	// four equal colours are always Draw2DRect.
	virtual void Draw2DGradientRect(oCVec2 const& position, oCVec2 const& size, oCColor const* colours);
	// These three only flush the batch here; an override flushes through them
	// before it changes its state.
	virtual void Enable2dClipping(oCGfxView const* view, oCInt2 position, oCInt2 size);
	virtual void Disable2dClipping();
	virtual void SetMatrix(oCMatrix2 const& matrix);
	// One blended quad of the render module's white texture, batched, from
	// (int)position to (int)(position + size); nothing without that texture.
	virtual void Draw2DRect(oCVec2 const& position, oCVec2 const& size, oCColor const& colour);
	// Four lines: top, right, bottom and left edges.
	virtual void Draw2DLineRect(oCVec2 const& position, oCVec2 const& size, float width, oCColor const& colour);
	// count − 1 lines between consecutive points, through Draw2DLine.
	virtual void Draw2DLineStrip(oCVec2 const* points, unsigned count, float width, oCColor const& colour);
	// The same with every point mapped to p × scale + offset first.
	virtual void Draw2DLineStrip(oCVec2 const* points, unsigned count, float width, oCColor const& colour, float scale,
		oCVec2 const& offset);
	// A fan around points[0]: triangles (0, i, i + 1).
	virtual void Draw2DTriangleFan(oCVec2 const* points, unsigned count, float width, oCColor const& colour) {}
	// Three lines: from → to and the two sides of a head 2 × headSize long
	// (an arrow of length 0 draws them all from the same point).
	virtual void Draw2DArrow(oCVec2 const& from, oCVec2 const& to, float headSize, float width, oCColor const& colour);
	// Nine-slice in texels: a the picture's top-left, b its middle's top-left,
	// c its middle's bottom-right, d the picture's bottom-right. On screen the
	// picture covers topLeft..bottomRight; border is the size of the left
	// column and top row (and of the right and bottom ones), inner the offset
	// from topLeft to the right column and the bottom row. A tile count of 0
	// is computed from the natural proportion of the middle. One draw,
	// blended, of (tiles.x + 2) × (tiles.y + 2) quads.
	virtual void Draw2DSplitBitmap(oCTResourcePtr<oCTexture> const& texture, oCInt2 a, oCInt2 b, oCInt2 c, oCInt2 d, oCInt2 border,
		oCInt2 inner, oCInt2 topLeft, oCInt2 bottomRight, oCUInt2 tiles, oCColor const& colour);
	// Tiles (1, 1): the middle stretches once.
	virtual void Draw2DSplitStretchBitmap(oCTResourcePtr<oCTexture> const& texture, oCInt2 a, oCInt2 b, oCInt2 c, oCInt2 d, oCInt2 border,
		oCInt2 inner, oCInt2 topLeft, oCInt2 bottomRight, oCColor const& colour);
	// Nine cells whose border pieces keep their texel size on screen.
	virtual void Draw2DSplitStretchBitmap(oCTResourcePtr<oCTexture> const& texture, oCInt2 a, oCInt2 b, oCInt2 c, oCInt2 d,
		oCInt2 topLeft, oCInt2 bottomRight, oCColor const& colour);
	// Colour, scale, no wrapping, degrading fallback. An empty text draws
	// nothing and leaves the batch as it is; a null font is the render
	// module's default font.
	virtual void Draw2DText(oCTStr<char> const& text, oCVec2 const& position, oCColor const& colour, oCTResourcePtr<oCFont> const& font,
		float scale, oITextDrawRectModifier* modifier);

	// --- textured quads ---------------------------------------------------------------------
	void Draw2DTexures(oCTResourcePtr<oCTexture> const& texture, oC2dUvRect const* quads, unsigned count, bool bBlend);
	void Draw2DTexure(oCTResourcePtr<oCTexture> const& texture, oC2dUvRect const& quad, bool bBlend) { Draw2DTexures(texture, &quad, 1, bBlend); }
	// UV corners in texels (top-left, top-right, bottom-right, bottom-left).
	void Draw2DTexure(oCTResourcePtr<oCTexture> const& texture, oCVec2 const& uv0, oCVec2 const& uv1, oCVec2 const& uv2, oCVec2 const& uv3,
		oCVec2 const& topLeft, oCVec2 const& bottomRight, oCColor const& colour, bool bBlend);
	// Draws and empties the batch.
	void Flush2DTextureBuffer();
	// Empties the text quad cache (the engine does it when graphics stop).
	virtual void ClearCache();

	// --- text in a box ------------------------------------------------------------------------
	// Wrapped at size.x, every wrapped line spread over it, when bJustify is
	// set; the font places the block in the box position..position + size by
	// the two alignments.
	virtual void Draw2DTextInRect(oCTStr<char> const& text, oCVec2 const& position, oCVec2 const& size, oEGfxAlign::Type horizontal,
		oEGfxAlign::Type vertical, oCColor const& colour, oCTResourcePtr<oCFont> const& font, float scale, bool bJustify,
		oITextDrawRectModifier* modifier);
	virtual void Draw2DTextInRect(oCTStr<wchar_t> const& text, oCVec2 const& position, oCVec2 const& size, oEGfxAlign::Type horizontal,
		oEGfxAlign::Type vertical, oCColor const& colour, oCTResourcePtr<oCFont> const& font, float scale, bool bJustify,
		oITextDrawRectModifier* modifier);

	unsigned GetBatchCount() const { return m_uBatchCount; }
	oCTexture* GetBatchTexture() const { return m_pBatchTexture.Get(); }
	bool GetBatchBlending() const { return m_bBatchBlend; }
	oCTVector<oC2dUvRect> const& GetTextQuadCache() const { return m_aTextQuadCache; }

	// The tile count of one side of a split bitmap: given when not 0, else the
	// middle repeats of natural proportion, rounded, at least 1; at most
	// c_uMaxSplitTiles either way.
	static unsigned ComputeSplitTiles(unsigned given, int innerSize, int border, int middleTexels, int middleStart);
	// Whether the four corner colours of a gradient are one colour.
	static bool AreCornerColoursEqual(oCColor const* colours);

private:
	template <class C>
	void _DrawText(oCTStr<C> const& text, oCVec2 const& position, oCFont const* font, oCFontDrawSettings const& settings);
	template <class C>
	void _DrawTextInRect(oCTStr<C> const& text, oCVec2 const& position, oCVec2 const& size, oEGfxAlign::Type horizontal,
		oEGfxAlign::Type vertical, oCColor const& colour, oCTResourcePtr<oCFont> const& font, float scale, bool bJustify,
		oITextDrawRectModifier* modifier);
	// Dropped when the texture is not on the GPU.
	void _DrawNow(oCTexture* texture, oC2dUvRect const* quads, unsigned count, bool bBlend);

	oCTVector<oC2dUvRect> m_aTextQuadCache;
	oC2dUvRect m_aBatch[c_uBatchSize];
	unsigned m_uBatchCount = 0;
	oCTResourcePtr<oCTexture> m_pBatchTexture;
	bool m_bBatchBlend = true;
};
