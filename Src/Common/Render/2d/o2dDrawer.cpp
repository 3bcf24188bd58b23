/*
 * Maps the caller's coordinates with the drawer's scale and offset and hands the results to a
 * render module, which does the drawing. Methods that draw through the 2D module fetch it at the
 * time of the call and do nothing when there is none. The bitmap overloads taking integer texels
 * or a texel rectangle widen their input step by step into the form with four float corners.
 * Scale, offset and the last clip rectangle are the state kept between calls, so a new scale or
 * offset affects only later drawing.
 */
#include "Render/2d/o2dDrawer.h"

#include <cmath>

#include "Kernel/Numbers/oMath.h"
#include "Reflection/oMetaEnum.h"
#include "Render/2d/o2dRenderModule.h"
#include "Render/2d/oFont.h"
#include "Render/Materials/oTexture.h"
#include "Render/Module/oRenderModule.h"

oDECLARE_ENUM(oSColor::EType, oSColor::c_uClassId)

void oEnumStaticConstructor(oCEnumMetaClass& meta, oSColor::EType*)
{
	meta.SetName(oCTStrLiteral<char>("oSColor::EType"));
	// The first argument counts up from the class id while the second is the enum value itself, so
	// Black is registered as 27251701 with value 0.
	meta.AddEnumValue(oSColor::c_uClassId + 1, oSColor::Black, oCTStrLiteral<char>("oSColor::Black"), oCTStrLiteral<char>("Black"));
	meta.AddEnumValue(oSColor::c_uClassId + 2, oSColor::White, oCTStrLiteral<char>("oSColor::White"), oCTStrLiteral<char>("White"));
}
oREGISTER_ENUM(oSColor::EType)

namespace
{

	// A float holds whole numbers exactly up to 16777216; larger coordinates may be rounded here.
	oCVec2 ToVec(oCInt2 const& p) { return oCVec2(float(p.m_iX), float(p.m_iY)); }
}

// The singleton is looked up on each call and not stored, so a drawer built before the 2D module
// exists starts drawing once there is one.
oI2dRenderModule* oC2dDrawer::GetModule() const { return m_pModule ? m_pModule : oI2dRenderModule::GetSingleton(); }

oCInt2 oC2dDrawer::_TransformIntPoint(oCInt2 const& p) const
{
	// Truncation comes after scale and offset are applied. With scale 1.5 and offset (10, 5), the
	// point (3, 3) becomes (14.5, 9.5) and then (14, 9).
	oCVec2 const q = _TransformFloatPoint(ToVec(p));
	return oCInt2(oFloatToInt32Saturated(q.m_fX), oFloatToInt32Saturated(q.m_fY));
}

// A size takes no offset, only the scale: 3 at scale 1.5 is 4.5, which gives 4.
int oC2dDrawer::_TransformIntSize(int s) const { return oFloatToInt32Saturated(float(s) * m_fScale); }

// --- text ---------------------------------------------------------------------------------------

void oC2dDrawer::DrawDebug2dText(oCTStr<char> const& text, oCInt2 const& position, oCColor const& colour)
{
	// The scale itself is passed as the font size, which equals a size of 1 in Draw2DText; the
	// empty font pointer selects the default font.
	if (oI2dRenderModule* module = GetModule())
		module->Draw2DText(text, _TransformFloatPoint(ToVec(position)), colour, oCTResourcePtr<oCFont>(), m_fScale, nullptr);
}

void oC2dDrawer::Draw2DText(oCTStr<char> const& text, oCVec2 const& position, oCColor const& colour, oCTResourcePtr<oCFont> const& font,
	float size, oITextDrawRectModifier* modifier)
{
	if (oI2dRenderModule* module = GetModule())
		module->Draw2DText(text, _TransformFloatPoint(position), colour, font, size * m_fScale, modifier);
}

// Shared body of the char and wchar_t overloads below. It is defined in this source file, so it
// can only be instantiated implicitly from here.
template <class C>
void oC2dDrawer::_Draw2DTextInRect(oCTStr<C> const& text, oCVec2 const& position, oCVec2 const& size, oEGfxAlign::Type horizontal,
	oEGfxAlign::Type vertical, oCColor const& colour, oCTResourcePtr<oCFont> const& font, float fontSize, bool bJustify,
	oITextDrawRectModifier* modifier)
{
	if (oI2dRenderModule* module = GetModule())
		module->Draw2DTextInRect(text, _TransformFloatPoint(position), _TransformSize(size), horizontal, vertical, colour, font,
			fontSize * m_fScale, bJustify, modifier);
}

void oC2dDrawer::Draw2DTextInRect(oCTStr<char> const& text, oCVec2 const& position, oCVec2 const& size, oEGfxAlign::Type horizontal,
	oEGfxAlign::Type vertical, oCColor const& colour, oCTResourcePtr<oCFont> const& font, float fontSize, bool bJustify,
	oITextDrawRectModifier* modifier)
{
	_Draw2DTextInRect(text, position, size, horizontal, vertical, colour, font, fontSize, bJustify, modifier);
}

void oC2dDrawer::Draw2DTextInRect(oCTStr<wchar_t> const& text, oCVec2 const& position, oCVec2 const& size, oEGfxAlign::Type horizontal,
	oEGfxAlign::Type vertical, oCColor const& colour, oCTResourcePtr<oCFont> const& font, float fontSize, bool bJustify,
	oITextDrawRectModifier* modifier)
{
	_Draw2DTextInRect(text, position, size, horizontal, vertical, colour, font, fontSize, bJustify, modifier);
}

oCFont* oC2dDrawer::GetFont() const
{
	// The font comes from the main render module's singleton, not from the 2D module this drawer
	// may have been given.
	oIRenderModule const* render = oIRenderModule::GetSingleton();
	return render ? render->GetDefaultFont() : nullptr;
}

// --- shapes -------------------------------------------------------------------------------------

void oC2dDrawer::Draw2DRect(oCVec2 const& position, oCVec2 const& size, oCColor const& colour)
{
	if (oI2dRenderModule* module = GetModule())
		module->Draw2DRect(_TransformFloatPoint(position), _TransformSize(size), colour);
}

void oC2dDrawer::Draw2DGradientRect(oCVec2 const& position, oCVec2 const& size, oCColor const* colours)
{
	// The colours are passed on as a bare pointer without a count, so the caller must supply one
	// for each of the four corners.
	if (oI2dRenderModule* module = GetModule(); module && colours)
		module->Draw2DGradientRect(_TransformFloatPoint(position), _TransformSize(size), colours);
}

void oC2dDrawer::Draw2DLineRect(oCVec2 const& position, oCVec2 const& size, float width, oCColor const& colour)
{
	// The outline width is scaled here, unlike the width of Draw2DLine, so an outline grows with
	// its rectangle.
	if (oI2dRenderModule* module = GetModule())
		module->Draw2DLineRect(_TransformFloatPoint(position), _TransformSize(size), width * m_fScale, colour);
}

void oC2dDrawer::Draw2DLine(oCVec2 const& from, oCVec2 const& to, float width, oCColor const& colour)
{
	if (oI2dRenderModule* module = GetModule())
		module->Draw2DLine(_TransformFloatPoint(from), _TransformFloatPoint(to), width, colour);
}

void oC2dDrawer::Draw2DLineStrip(oCVec2 const* points, unsigned count, float width, oCColor const& colour)
{
	// The points go out untouched together with scale and offset, and the module maps them.
	// Mapping them here as well would apply both twice. The width, by contrast, is already scaled
	// when it is passed.
	if (oI2dRenderModule* module = GetModule(); module && points)
		module->Draw2DLineStrip(points, count, width * m_fScale, colour, m_fScale, m_v2Offset);
}

void oC2dDrawer::Draw2DArrow(oCVec2 const& from, oCVec2 const& to, float headLength, float headWidth, oCColor const& colour)
{
	if (oI2dRenderModule* module = GetModule())
		module->Draw2DArrow(_TransformFloatPoint(from), _TransformFloatPoint(to), headLength * m_fScale, headWidth * m_fScale, colour);
}

void oC2dDrawer::ComputeCirclePoints(oCVec2 const& centre, float radius, oCVec2 (&points)[c_uCirclePoints])
{
	// Fills indices 0 to 11; the last slot is left for the closing point.
	for (unsigned i = 0; i + 1 < c_uCirclePoints; ++i)
	{
		// Steps of π/6 are 30° each, so i = 3 is 90° and lands at (centre x, centre y + radius).
		float const a = float(i) * (c_fPi / 6.f);
		points[i] = oCVec2(centre.m_fX + radius * std::cos(a), centre.m_fY + radius * std::sin(a));
	}
	// Copying the first point closes the outline exactly; computing it again at 2π could miss by a
	// rounding error.
	points[c_uCirclePoints - 1] = points[0];
}

void oC2dDrawer::Draw2DCircle(oCVec2 const& centre, float radius, float width, oCColor const& colour)
{
	oI2dRenderModule* module = GetModule();
	if (!module)
		return;
	oCVec2 points[c_uCirclePoints];
	ComputeCirclePoints(centre, radius, points);
	// This call passes no scale or offset, which keeps the circle in screen pixels even on a
	// scaled drawer.
	module->Draw2DLineStrip(points, c_uCirclePoints, width, colour);
}

void oC2dDrawer::Draw2DCircleFilled(oCVec2 const& centre, float radius, float width, oCColor const& colour)
{
	oI2dRenderModule* module = GetModule();
	if (!module)
		return;
	oCVec2 rim[c_uCirclePoints];
	ComputeCirclePoints(centre, radius, rim);
	// Fourteen points: the centre, then the 13 rim points. Since the last rim point repeats the
	// first, the fan's final triangle closes the disc.
	oCVec2 fan[c_uCirclePoints + 1];
	fan[0] = centre;
	for (unsigned i = 0; i < c_uCirclePoints; ++i)
		fan[i + 1] = rim[i];
	module->Draw2DTriangleFan(fan, c_uCirclePoints + 1, width, colour);
}

// --- bitmaps ------------------------------------------------------------------------------------

void oC2dDrawer::Draw2DSplitBitmap(oCTResourcePtr<oCTexture> const& texture, oCInt2 a, oCInt2 b, oCInt2 c, oCInt2 d, oCInt2 border,
	oCInt2 inner, oCInt2 dest1, oCInt2 dest2, oCUInt2 tiles, oCColor const& colour)
{
	// Only the two destination points are mapped, and they are truncated to whole pixels; the
	// remaining points refer to the source bitmap and must not follow the drawer's scale.
	if (oI2dRenderModule* module = GetModule())
		module->Draw2DSplitBitmap(texture, a, b, c, d, border, inner, _TransformIntPoint(dest1), _TransformIntPoint(dest2), tiles, colour);
}

void oC2dDrawer::Draw2DSplitStretchBitmap(oCTResourcePtr<oCTexture> const& texture, oCInt2 a, oCInt2 b, oCInt2 c, oCInt2 d,
	oCInt2 border, oCInt2 inner, oCInt2 dest1, oCInt2 dest2, oCColor const& colour)
{
	if (oI2dRenderModule* module = GetModule())
		module->Draw2DSplitStretchBitmap(texture, a, b, c, d, border, inner, _TransformIntPoint(dest1), _TransformIntPoint(dest2), colour);
}

void oC2dDrawer::Draw2DSplitStretchBitmap(oCTResourcePtr<oCTexture> const& texture, oCInt2 a, oCInt2 b, oCInt2 c, oCInt2 d,
	oCInt2 dest1, oCInt2 dest2, oCColor const& colour)
{
	if (oI2dRenderModule* module = GetModule())
		module->Draw2DSplitStretchBitmap(texture, a, b, c, d, _TransformIntPoint(dest1), _TransformIntPoint(dest2), colour);
}

void oC2dDrawer::Draw2DTexure(oCTResourcePtr<oCTexture> const& texture, oCVec2 const& c0, oCVec2 const& c1, oCVec2 const& c2,
	oCVec2 const& c3, oCInt2 const& dest1, oCInt2 const& dest2, oCColor const& colour, bool bBlend)
{
	// The destination is mapped as integers and then widened to float, so its corners fall on
	// whole pixels. The overload with float destinations skips that truncation.
	if (oI2dRenderModule* module = GetModule())
		module->Draw2DTexure(texture, c0, c1, c2, c3, ToVec(_TransformIntPoint(dest1)), ToVec(_TransformIntPoint(dest2)), colour, bBlend);
}

void oC2dDrawer::Draw2DTexure(oCTResourcePtr<oCTexture> const& texture, oCInt2 const& c0, oCInt2 const& c1, oCInt2 const& c2,
	oCInt2 const& c3, oCInt2 const& dest1, oCInt2 const& dest2, oCColor const& colour, bool bBlend)
{
	Draw2DTexure(texture, ToVec(c0), ToVec(c1), ToVec(c2), ToVec(c3), dest1, dest2, colour, bBlend);
}

void oC2dDrawer::Draw2DTexure(oCTResourcePtr<oCTexture> const& texture, oCInt2 const& src1, oCInt2 const& src2, oCInt2 const& dest1,
	oCInt2 const& dest2, oCColor const& colour, bool bBlend)
{
	Draw2DTexure(texture, ToVec(src1), ToVec(src2), dest1, dest2, colour, bBlend);
}

void oC2dDrawer::Draw2DTexure(oCTResourcePtr<oCTexture> const& texture, oCVec2 const& src1, oCVec2 const& src2, oCInt2 const& dest1,
	oCInt2 const& dest2, oCColor const& colour, bool bBlend)
{
	// Expands two opposite corners into four, clockwise from the top left: (0, 0) and (64, 32)
	// become (0, 0), (64, 0), (64, 32), (0, 32).
	Draw2DTexure(texture, src1, oCVec2(src2.m_fX, src1.m_fY), src2, oCVec2(src1.m_fX, src2.m_fY), dest1, dest2, colour, bBlend);
}

namespace
{
	// The texel size of a texture that has one.
	bool TextureSize(oCTexture const* texture, oCVec2& size)
	{
		// On failure the size is left unset, so callers must test the result before using it.
		if (!texture || !texture->HasSize())
			return false;
		size = oCVec2(float(texture->GetWidth()), float(texture->GetHeight()));
		return true;
	}
}

void oC2dDrawer::Draw2DTexure(oCTResourcePtr<oCTexture> const& texture, oCInt2 const& dest1, oCInt2 const& dest2, oCColor const& colour,
	bool bBlend)
{
	oCVec2 size;
	if (TextureSize(texture.Get(), size))
		Draw2DTexure(texture, oCVec2(0.f, 0.f), size, dest1, dest2, colour, bBlend);
}

void oC2dDrawer::Draw2DTexure(oCTResourcePtr<oCTexture> const& texture, oCVec2 const& dest1, oCVec2 const& dest2, oCColor const& colour,
	bool bBlend)
{
	oI2dRenderModule* module = GetModule();
	oCVec2 size;
	// Calls the module directly, because the other overloads take integer destinations and would
	// lose the fraction. At scale 1.5, a destination x of 3 stays 4.5 here instead of becoming 4.
	if (module && TextureSize(texture.Get(), size))
		module->Draw2DTexure(texture, oCVec2(0.f, 0.f), oCVec2(size.m_fX, 0.f), size, oCVec2(0.f, size.m_fY), _TransformFloatPoint(dest1),
			_TransformFloatPoint(dest2), colour, bBlend);
}

void oC2dDrawer::ComputeSizeRotCorners(oCUInt2 const& textureSize, float size, float angle, oCVec2 (&corners)[4])
{
	float const hw = float(textureSize.m_uX) * 0.5f, hh = float(textureSize.m_uY) * 0.5f;
	// Half the diagonal divided by size: a larger size samples a smaller part of the texture,
	// which magnifies it. For a 64×64 texture r is about 45.25 at size 1, and half of that at size
	// 2, which samples (16, 16) to (48, 48) at angle 0.
	float const r = std::sqrt(hw * hw + hh * hh) / size;
	// The half-angle of the texture's diagonal: π/4 for a square, so its
	// corners sit at ±45° and ±135°; another aspect keeps its own corners.
	float const diagonal = std::atan2(hh, hw);
	// In the order top-left, top-right, bottom-right, bottom-left, with y pointing down. For a
	// square these are -135°, -45°, 45° and 135°, giving (0, 0), (64, 0), (64, 64), (0, 64) on a
	// 64×64 texture at size 1 and angle 0.
	float const turns[4] = {-c_fPi + diagonal, -diagonal, diagonal, c_fPi - diagonal};
	for (unsigned i = 0; i < 4; ++i)
	{
		float const theta = angle + turns[i];
		corners[i] = oCVec2(hw + r * std::cos(theta), hh + r * std::sin(theta));
	}
}

void oC2dDrawer::Draw2DTexureSizeRot(oCTResourcePtr<oCTexture> const& texture, float size, float angle, oCInt2 const& dest1,
	oCInt2 const& dest2, oCColor const& colour, bool)
{
	oCTexture const* t = texture.Get();
	// Written as a negated comparison so that NaN is rejected along with zero and negative sizes;
	// ComputeSizeRotCorners divides by size.
	if (!t || !t->HasSize() || !(size > 0.f))
		return;
	oCVec2 corners[4];
	ComputeSizeRotCorners(t->GetSize(), size, angle, corners);
	// The caller's blend flag is unnamed and ignored; true is passed in its place.
	Draw2DTexure(texture, corners[0], corners[1], corners[2], corners[3], dest1, dest2, colour, true);
}

void oC2dDrawer::Draw2DTexures(oCTResourcePtr<oCTexture> const& texture, oC2dUvRect const* rects, unsigned count, bool bBlend)
{
	// The rectangles are forwarded as they are, so callers must already have them in the module's
	// own coordinates.
	if (oI2dRenderModule* module = GetModule(); module && rects)
		module->Draw2DTexures(texture, rects, count, bBlend);
}

void oC2dDrawer::Draw2DTexuresIn3d(oCTexture& texture, oC2dUvRect const* rects, unsigned count, oCMaterial& material)
{
	// Goes through the main render module, so neither the drawer's own 2D module nor its scale and
	// offset play a part.
	if (oIRenderModule* render = oIRenderModule::GetSingleton())
		render->Draw2DTexuresIn3d(texture, rects, count, material);
}

// --- clipping -----------------------------------------------------------------------------------

void oC2dDrawer::Enable2dClipping(oCGfxView const* view, oCInt2 const& position, oCInt2 const& size)
{
	Enable2dClipping(view, oCIntRect(position, size));
}

void oC2dDrawer::Enable2dClipping(oCGfxView const* view, oCIntRect const& rect)
{
	// The stored rectangle acts as a cache that spares the module repeated calls with the same
	// clipping.
	if (rect == m_oClipRect)
		return;
	m_oClipRect = rect;
	if (oI2dRenderModule* module = GetModule())
		module->Enable2dClipping(view, rect.m_i2TopLeft, rect.m_i2Size);
}

void oC2dDrawer::Disable2dClipping()
{
	// A negative size marks the state without clipping, which is also the initial one. A rectangle
	// of size zero still counts as clipping and is switched off normally.
	if (m_oClipRect.m_i2Size.m_iX < 0 || m_oClipRect.m_i2Size.m_iY < 0)
		return;
	if (oI2dRenderModule* module = GetModule())
		module->Disable2dClipping();
	// Resetting the cache matters: otherwise enabling the same rectangle again would look
	// unchanged and never reach the module.
	m_oClipRect = c_oNoClipping;
}
