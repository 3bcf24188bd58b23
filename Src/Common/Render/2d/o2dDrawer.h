#pragma once
// oC2dDrawer: the small object UI windows, loading screens and debug panels
// draw 2D primitives with. It holds a target 2D render module, a uniform
// scale and an offset that map the caller's coordinates to screen pixels,
// and the clip rectangle it last set. Positions become p × scale + offset,
// sizes, widths and font sizes are scaled, and every call is forwarded to
// the module:
//
//     oC2dDrawer drawer;                  // the 2D module singleton, scale 1, offset (0, 0)
//     drawer.SetScale(2.f);
//     drawer.SetOffset(oCVec2(10, 5));
//     drawer.Draw2DRect(oCVec2(1, 1), oCVec2(3, 4), colour); // the module draws (12, 7) size (6, 8)
//     drawer.Enable2dClipping(view, oCIntRect(0, 0, 64, 32)); // not mapped
//     drawer.Disable2dClipping();
//
// Integer points are mapped in float and truncated toward zero. What stays
// unmapped, as the module's own callers expect it: Draw2DLine's width,
// Draw2DTexures' rectangles, the source points of bitmaps, clip rectangles
// and circles (screen pixels). A drawer made without a module draws through
// whatever module is the 2D singleton when it draws (nothing when none is).
// The drawer owns nothing. Main thread only.
//
// oI2dDrawer is what debug overlays are handed (oCImRenderModule's 2D
// signal): text at a point, and the size of the desktop being drawn.

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Strings/oStr.h"
#include "Math/Geometry/oRect.h"
#include "Math/Vectors/oVec.h"
#include "Resource/oLibrary.h"

class oCFont;
class oCGfxView;
class oCMaterial;
class oCTexture;
class oC2dUvRect;
class oI2dRenderModule;
class oITextDrawRectModifier;

// Colours the editor offers by name (registered as "oSColor::EType").
struct oSColor
{
	enum EType : unsigned
	{
		Black = 0,
		White = 1,
	};
	static constexpr unsigned c_uClassId = 27251700;
};

class oI2dDrawer
{
public:
	virtual ~oI2dDrawer() = default;
	// The text in the default font at a point of the drawer's space.
	virtual void DrawDebug2dText(oCTStr<char> const& text, oCInt2 const& position, oCColor const& colour) = 0;
	// Pixels of the desktop being drawn; (0, 0) from a drawer that draws none.
	virtual oCUInt2 DrawDebug2dGetDesktopSize() const { return oCUInt2(0u, 0u); }
};

class oC2dDrawer : public oI2dDrawer
{
public:
	// The state without clipping.
	static constexpr oCIntRect c_oNoClipping = oCIntRect(2147483647, 2147483647, -2147483647 - 1, -2147483647 - 1);

	oC2dDrawer() = default;
	explicit oC2dDrawer(oI2dRenderModule* module) : m_pModule(module) {}

	// The module drawn through: the one given, else the current singleton.
	oI2dRenderModule* GetModule() const;
	void SetScale(float scale) { m_fScale = scale; }
	void SetOffset(oCVec2 const& offset) { m_v2Offset = offset; }
	float GetScale() const { return m_fScale; }
	oCVec2 const& GetOffset() const { return m_v2Offset; }
	oCIntRect const& GetClipRect() const { return m_oClipRect; }

	// --- the mapping ---------------------------------------------------------------------------
	oCVec2 _TransformFloatPoint(oCVec2 const& p) const { return p * m_fScale + m_v2Offset; }
	// In float, truncated toward zero (saturated).
	oCInt2 _TransformIntPoint(oCInt2 const& p) const;
	int _TransformIntSize(int s) const;
	oCVec2 _TransformSize(oCVec2 const& s) const { return s * m_fScale; }
	// The point of the drawer's space that maps to q.
	oCVec2 _InvTransformFloatPoint(oCVec2 const& q) const { return (q - m_v2Offset) * (1.f / m_fScale); }

	// --- text ----------------------------------------------------------------------------------
	// At the drawer's scale, in the render module's default font.
	void DrawDebug2dText(oCTStr<char> const& text, oCInt2 const& position, oCColor const& colour) override;
	void Draw2DText(oCTStr<char> const& text, oCVec2 const& position, oCColor const& colour, oCTResourcePtr<oCFont> const& font,
		float size, oITextDrawRectModifier* modifier);
	void Draw2DTextInRect(oCTStr<char> const& text, oCVec2 const& position, oCVec2 const& size, oEGfxAlign::Type horizontal,
		oEGfxAlign::Type vertical, oCColor const& colour, oCTResourcePtr<oCFont> const& font, float fontSize, bool bJustify,
		oITextDrawRectModifier* modifier);
	void Draw2DTextInRect(oCTStr<wchar_t> const& text, oCVec2 const& position, oCVec2 const& size, oEGfxAlign::Type horizontal,
		oEGfxAlign::Type vertical, oCColor const& colour, oCTResourcePtr<oCFont> const& font, float fontSize, bool bJustify,
		oITextDrawRectModifier* modifier);
	// The render module's default font (null before its resources).
	oCFont* GetFont() const;

	// --- shapes --------------------------------------------------------------------------------
	void Draw2DRect(oCVec2 const& position, oCVec2 const& size, oCColor const& colour);
	// Corner colours top-left, top-right, bottom-right, bottom-left.
	void Draw2DGradientRect(oCVec2 const& position, oCVec2 const& size, oCColor const* colours);
	void Draw2DLineRect(oCVec2 const& position, oCVec2 const& size, float width, oCColor const& colour);
	// The width is passed as it is.
	void Draw2DLine(oCVec2 const& from, oCVec2 const& to, float width, oCColor const& colour);
	// Mapped by the module (its strip with scale and offset).
	void Draw2DLineStrip(oCVec2 const* points, unsigned count, float width, oCColor const& colour);
	void Draw2DArrow(oCVec2 const& from, oCVec2 const& to, float headLength, float headWidth, oCColor const& colour);
	// Twelve segments around the centre, in screen pixels (not mapped): a
	// closed strip of 13 points; filled, a fan of the centre and those points.
	void Draw2DCircle(oCVec2 const& centre, float radius, float width, oCColor const& colour);
	void Draw2DCircleFilled(oCVec2 const& centre, float radius, float width, oCColor const& colour);
	static constexpr unsigned c_uCirclePoints = 13;
	// The 13 points of a circle.
	static void ComputeCirclePoints(oCVec2 const& centre, float radius, oCVec2 (&points)[c_uCirclePoints]);

	// --- bitmaps -------------------------------------------------------------------------------
	// Nine-slice bitmaps (oI2dRenderModule): only the destination is mapped.
	void Draw2DSplitBitmap(oCTResourcePtr<oCTexture> const& texture, oCInt2 a, oCInt2 b, oCInt2 c, oCInt2 d, oCInt2 border, oCInt2 inner,
		oCInt2 dest1, oCInt2 dest2, oCUInt2 tiles, oCColor const& colour);
	void Draw2DSplitStretchBitmap(oCTResourcePtr<oCTexture> const& texture, oCInt2 a, oCInt2 b, oCInt2 c, oCInt2 d, oCInt2 border,
		oCInt2 inner, oCInt2 dest1, oCInt2 dest2, oCColor const& colour);
	void Draw2DSplitStretchBitmap(oCTResourcePtr<oCTexture> const& texture, oCInt2 a, oCInt2 b, oCInt2 c, oCInt2 d, oCInt2 dest1,
		oCInt2 dest2, oCColor const& colour);
	// Texel corners top-left, top-right, bottom-right, bottom-left, into the
	// rectangle dest1-dest2.
	void Draw2DTexure(oCTResourcePtr<oCTexture> const& texture, oCVec2 const& c0, oCVec2 const& c1, oCVec2 const& c2, oCVec2 const& c3,
		oCInt2 const& dest1, oCInt2 const& dest2, oCColor const& colour, bool bBlend);
	void Draw2DTexure(oCTResourcePtr<oCTexture> const& texture, oCInt2 const& c0, oCInt2 const& c1, oCInt2 const& c2, oCInt2 const& c3,
		oCInt2 const& dest1, oCInt2 const& dest2, oCColor const& colour, bool bBlend);
	// The texel rectangle src1-src2.
	void Draw2DTexure(oCTResourcePtr<oCTexture> const& texture, oCInt2 const& src1, oCInt2 const& src2, oCInt2 const& dest1,
		oCInt2 const& dest2, oCColor const& colour, bool bBlend);
	void Draw2DTexure(oCTResourcePtr<oCTexture> const& texture, oCVec2 const& src1, oCVec2 const& src2, oCInt2 const& dest1,
		oCInt2 const& dest2, oCColor const& colour, bool bBlend);
	// The whole texture (nothing for a null texture or one without a size);
	// the float form maps its destination without truncating it.
	void Draw2DTexure(oCTResourcePtr<oCTexture> const& texture, oCInt2 const& dest1, oCInt2 const& dest2, oCColor const& colour, bool bBlend);
	void Draw2DTexure(oCTResourcePtr<oCTexture> const& texture, oCVec2 const& dest1, oCVec2 const& dest2, oCColor const& colour, bool bBlend);
	// The texture turned by angle (radians) about its centre, magnified by
	// size (1: the whole texture turned), always blended. The corners lie
	// along the texture's own diagonals, so a texture of any aspect samples
	// exactly itself at angle 0.
	void Draw2DTexureSizeRot(oCTResourcePtr<oCTexture> const& texture, float size, float angle, oCInt2 const& dest1, oCInt2 const& dest2,
		oCColor const& colour, bool bBlend);
	// The texel corners Draw2DTexureSizeRot samples, for a texture of that size.
	static void ComputeSizeRotCorners(oCUInt2 const& textureSize, float size, float angle, oCVec2 (&corners)[4]);
	// Not mapped.
	void Draw2DTexures(oCTResourcePtr<oCTexture> const& texture, oC2dUvRect const* rects, unsigned count, bool bBlend);
	// Through the render module (the first rectangle, clip-space corners).
	void Draw2DTexuresIn3d(oCTexture& texture, oC2dUvRect const* rects, unsigned count, oCMaterial& material);

	// --- clipping ------------------------------------------------------------------------------
	// Not mapped. The same rectangle as the last one calls the module once.
	void Enable2dClipping(oCGfxView const* view, oCInt2 const& position, oCInt2 const& size);
	void Enable2dClipping(oCGfxView const* view, oCIntRect const& rect);
	// Nothing while no clipping is on.
	void Disable2dClipping();

private:
	template <class C>
	void _Draw2DTextInRect(oCTStr<C> const& text, oCVec2 const& position, oCVec2 const& size, oEGfxAlign::Type horizontal,
		oEGfxAlign::Type vertical, oCColor const& colour, oCTResourcePtr<oCFont> const& font, float fontSize, bool bJustify,
		oITextDrawRectModifier* modifier);

	oI2dRenderModule* m_pModule = nullptr; // null: the singleton
	float m_fScale = 1.f;
	oCVec2 m_v2Offset{0.f, 0.f};
	oCIntRect m_oClipRect = c_oNoClipping;
};
