/*
 * Turns 2D draw calls into lists of textured screen quads and hands them to the back end in as few
 * calls as it can. Bitmaps, plain rectangles and text are built as oC2dUvRect quads and meet in
 * Draw2DTexures, which either appends them to the one pending batch or draws them at once through
 * _DrawNow. Lines, strips and arrows go to the virtual Draw2DLine instead and never enter that
 * batch here. The batch, its texture and its blend flag are shared by all callers, so a change of
 * clipping or matrix has to flush them first. Text and nine-slice quads are put together in
 * buffers kept between calls.
 */
#include "Render/2d/o2dRenderModule.h"

#include <cmath>

#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Kernel/Numbers/oMath.h"
#include "Kernel/Runtime/oThread.h"
#include "Math/Geometry/oRect.h"
#include "Render/2d/oFont.h"
#include "Render/Materials/oTexture.h"

void oI2dRenderModule::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oI2dRenderModule)

namespace
{
	// The quads of one split bitmap; it grows to the largest drawn and is
	// freed at shut-down (main thread only).
	oCTVector<oC2dUvRect>& SplitQuads()
	{
		// A function-local static is built on first use, so the order in which global objects are
		// constructed doesn't matter here.
		static oCTVector<oC2dUvRect> s_aQuads;
		return s_aQuads;
	}
	void FreeSplitQuads(bool start)
	{
		if (!start)
			SplitQuads().Clear();
	}
	oCGlobalFunction g_oFreeSplitQuadsHook(&FreeSplitQuads, oStartup::c_uServices, "oI2dRenderModule split-bitmap quads");

	oCVec2 TexelSize(oCTexture const& texture)
	{
		// Without a usable size the texel size is zero, which collapses every UV to (0, 0) instead
		// of dividing by zero.
		if (!texture.HasSize() || texture.GetWidth() == 0 || texture.GetHeight() == 0)
			return oCVec2(0.f, 0.f);
		return oCVec2(1.f / float(texture.GetWidth()), 1.f / float(texture.GetHeight()));
	}

	// Takes UVs in texels and scales them here, so callers pass plain picture positions. Corners
	// run clockwise from the top-left. In a texture 64 wide, u0 = 16 and u1 = 48 become 0.25 and
	// 0.75.
	void SetQuad(oC2dUvRect& q, oCVec2 const& texel, float u0, float v0, float u1, float v1, float left, float top, float right, float bottom,
		oCColor const& colour)
	{
		u0 *= texel.m_fX, u1 *= texel.m_fX, v0 *= texel.m_fY, v1 *= texel.m_fY;
		q.m_av2Uvs[0] = oCVec2(u0, v0);
		q.m_av2Uvs[1] = oCVec2(u1, v0);
		q.m_av2Uvs[2] = oCVec2(u1, v1);
		q.m_av2Uvs[3] = oCVec2(u0, v1);
		q.m_fLeft = left;
		q.m_fTop = top;
		q.m_fRight = right;
		q.m_fBottom = bottom;
		q.m_oColor = colour;
	}
}

// --- UV helpers ---------------------------------------------------------------------------------

void oC2dQuadUv::SetAsPixelUvs(oCInt2 const& topLeft, oCInt2 const& topRight, oCInt2 const& bottomRight, oCInt2 const& bottomLeft,
	oCTexture const& texture)
{
	oCVec2 const t = TexelSize(texture);
	oCInt2 const* const corners[4] = {&topLeft, &topRight, &bottomRight, &bottomLeft};
	for (unsigned i = 0; i < 4; ++i)
		m_av2Uvs[i] = oCVec2(float(corners[i]->m_iX) * t.m_fX, float(corners[i]->m_iY) * t.m_fY);
}

void oC2dQuadUv::SetAsPixelRect(oCIntRect const& rect, oCTexture const& texture)
{
	oCInt2 const& p = rect.m_i2TopLeft;
	oCInt2 const& s = rect.m_i2Size;
	SetAsPixelUvs(p, oCInt2(p.m_iX + s.m_iX, p.m_iY), oCInt2(p.m_iX + s.m_iX, p.m_iY + s.m_iY), oCInt2(p.m_iX, p.m_iY + s.m_iY), texture);
}

// bottomRight is the far edge and not the last texel inside: (8, 8) to (24, 16) gives a size of 16
// × 8.
void oC2dQuadUv::SetAsPixelRect(oCInt2 const& topLeft, oCInt2 const& bottomRight, oCTexture const& texture)
{
	SetAsPixelRect(oCIntRect(topLeft, oCInt2(bottomRight.m_iX - topLeft.m_iX, bottomRight.m_iY - topLeft.m_iY)), texture);
}

// Starts at the bottom-left, unlike oC2dQuadUv, which starts at the top-left; copied straight into
// m_av2Uvs the result would show the picture upside down. out needs room for four entries.
void oComputeUvs(oCFloatRect const& rect, oCVec2* out)
{
	float const x = rect.m_v2TopLeft.m_fX, y = rect.m_v2TopLeft.m_fY;
	float const r = rect.GetRight(), b = rect.GetBottom();
	out[0] = oCVec2(x, b);
	out[1] = oCVec2(r, b);
	out[2] = oCVec2(r, y);
	out[3] = oCVec2(x, y);
}

// --- module -----------------------------------------------------------------------------------

oI2dRenderModule::oI2dRenderModule(bool registerInstance)
{
	// Gives up the singleton place only if this object holds it, so making an unregistered module
	// leaves another registered one alone.
	if (!registerInstance && GetSingleton() == this)
		*_GrabPointer() = nullptr;
}

oI2dRenderModule::~oI2dRenderModule() = default;

// Waiting quads were issued under the old state and must be drawn with it. An override therefore
// calls these base versions before it touches its own clipping or matrix.
void oI2dRenderModule::Enable2dClipping(oCGfxView const*, oCInt2, oCInt2) { Flush2DTextureBuffer(); }
void oI2dRenderModule::Disable2dClipping() { Flush2DTextureBuffer(); }
void oI2dRenderModule::SetMatrix(oCMatrix2 const&) { Flush2DTextureBuffer(); }

void oI2dRenderModule::_DrawNow(oCTexture* texture, oC2dUvRect const* quads, unsigned count, bool bBlend)
{
	// A texture that is not on the GPU has nothing the back end could bind.
	if (count != 0 && texture && texture->IsInstalled())
		InternalDraw2DTextures(*texture, quads, count, bBlend);
}

void oI2dRenderModule::Draw2DTexures(oCTResourcePtr<oCTexture> const& texture, oC2dUvRect const* quads, unsigned count, bool bBlend)
{
	// Exactly c_uBatchSize quads still fit an empty batch; only more take the direct path. This
	// test also bounds the additions below, so m_uBatchCount + count stays at 2048 or less and
	// can't wrap.
	if (count > c_uBatchSize)
	{
		// Too many to batch: what waits is drawn first, so the order stays.
		Flush2DTextureBuffer();
		// The flush has left the batch empty and without a texture, so the next small draw starts
		// a new one.
		_DrawNow(texture.Get(), quads, count, bBlend);
		return;
	}
	// The room check comes before the copy, which keeps every index inside m_aBatch. With 1000
	// quads waiting, 30 more would make 1030, over 1024, so the 1000 are drawn and the 30 are
	// stored from index 0.
	if (texture.Get() != m_pBatchTexture.Get() || bBlend != m_bBatchBlend || m_uBatchCount + count > c_uBatchSize)
	{
		Flush2DTextureBuffer();
		// Has to follow the flush, which draws with the old texture and blend flag and then clears
		// m_pBatchTexture.
		m_pBatchTexture = texture;
		m_bBatchBlend = bBlend;
	}
	for (unsigned i = 0; i < count; ++i)
		m_aBatch[m_uBatchCount + i] = quads[i];
	m_uBatchCount += count;
}

void oI2dRenderModule::Draw2DTexure(oCTResourcePtr<oCTexture> const& texture, oCVec2 const& uv0, oCVec2 const& uv1, oCVec2 const& uv2,
	oCVec2 const& uv3, oCVec2 const& topLeft, oCVec2 const& bottomRight, oCColor const& colour, bool bBlend)
{
	// A null texture is tolerated: the quad gets zero UVs, is batched like others and is dropped
	// in _DrawNow.
	oCVec2 const t = texture.Get() ? TexelSize(*texture.Get()) : oCVec2(0.f, 0.f);
	oC2dUvRect q;
	oCVec2 const* const uvs[4] = {&uv0, &uv1, &uv2, &uv3};
	for (unsigned i = 0; i < 4; ++i)
		q.m_av2Uvs[i] = oCVec2(uvs[i]->m_fX * t.m_fX, uvs[i]->m_fY * t.m_fY);
	q.m_fLeft = topLeft.m_fX;
	q.m_fTop = topLeft.m_fY;
	q.m_fRight = bottomRight.m_fX;
	q.m_fBottom = bottomRight.m_fY;
	q.m_oColor = colour;
	Draw2DTexures(texture, &q, 1, bBlend);
}

void oI2dRenderModule::Flush2DTextureBuffer()
{
	// The count is reset only after the draw, so InternalDraw2DTextures must not lead back into a
	// flush: it would find the same quads still waiting. The reset happens even if _DrawNow
	// dropped the quads, so they aren't tried again later.
	if (m_uBatchCount != 0)
		_DrawNow(m_pBatchTexture.Get(), m_aBatch, m_uBatchCount, m_bBatchBlend);
	m_uBatchCount = 0;
	m_pBatchTexture.Clear();
}

// Affects only the text cache, not quads already copied into the batch; _DrawText grows the cache
// again on the next text.
void oI2dRenderModule::ClearCache() { m_aTextQuadCache.Clear(); }

// --- shapes -----------------------------------------------------------------------------------

void oI2dRenderModule::Draw2DLineStrip(oCVec2 const* points, unsigned count, float width, oCColor const& colour)
{
	// Starting at 1 means that 0 or 1 points draw nothing and points isn't read.
	for (unsigned i = 1; i < count; ++i)
		Draw2DLine(points[i - 1], points[i], width, colour);
}

void oI2dRenderModule::Draw2DLineStrip(oCVec2 const* points, unsigned count, float width, oCColor const& colour, float scale,
	oCVec2 const& offset)
{
	// Scale comes before offset: (10, 5) with scale 2 and offset (3, 4) becomes (23, 14). The line
	// width is not scaled.
	for (unsigned i = 1; i < count; ++i)
		Draw2DLine(points[i - 1] * scale + offset, points[i] * scale + offset, width, colour);
}

void oI2dRenderModule::Draw2DLineRect(oCVec2 const& position, oCVec2 const& size, float width, oCColor const& colour)
{
	float const x = position.m_fX, y = position.m_fY, r = x + size.m_fX, b = y + size.m_fY;
	Draw2DLine(oCVec2(x, y), oCVec2(r, y), width, colour);
	Draw2DLine(oCVec2(r, y), oCVec2(r, b), width, colour);
	Draw2DLine(oCVec2(r, b), oCVec2(x, b), width, colour);
	Draw2DLine(oCVec2(x, b), oCVec2(x, y), width, colour);
}

void oI2dRenderModule::Draw2DRect(oCVec2 const& position, oCVec2 const& size, oCColor const& colour)
{
	oIRenderModule const* render = oIRenderModule::GetSingleton();
	oCTexture* white = render ? render->GetConstantTexture(oSConstantTexture::White) : nullptr;
	if (!white)
		return;
	// Every texel corner at (0, 0): the white texel, whatever the filter.
	oC2dUvRect q;
	for (oCVec2& uv : q.m_av2Uvs)
		uv = oCVec2(0.f, 0.f);
	// The right and bottom edges are converted from the sum, not from a converted size, so
	// rectangles that touch share the same edge. x = 10.6 with width 5.6 covers 10 to 16, and a
	// neighbour starting at 16.2 begins at 16.
	q.m_fLeft = float(oFloatToInt32Saturated(position.m_fX));
	q.m_fTop = float(oFloatToInt32Saturated(position.m_fY));
	q.m_fRight = float(oFloatToInt32Saturated(position.m_fX + size.m_fX));
	q.m_fBottom = float(oFloatToInt32Saturated(position.m_fY + size.m_fY));
	q.m_oColor = colour;
	// The white texture counts as a texture change like any other, so mixing rectangles with
	// pictures splits the batch.
	Draw2DTexures(oCTResourcePtr<oCTexture>(white), &q, 1, true);
}

bool oI2dRenderModule::AreCornerColoursEqual(oCColor const* colours)
{
	return colours[1] == colours[0] && colours[2] == colours[0] && colours[3] == colours[0];
}

void oI2dRenderModule::Draw2DGradientRect(oCVec2 const& position, oCVec2 const& size, oCColor const* colours)
{
	if (colours)
		Draw2DRect(position, size, colours[0]);
}

void oI2dRenderModule::Draw2DArrow(oCVec2 const& from, oCVec2 const& to, float headSize, float width, oCColor const& colour)
{
	float dx = to.m_fX - from.m_fX, dy = to.m_fY - from.m_fY;
	float const length = std::sqrt(dx * dx + dy * dy);
	// A near-zero length skips the division; dx and dy then stay as tiny as they are.
	if (length > 0.0001f)
	{
		// Rescales the direction to the head's depth along the shaft, and (px, py) is half of that
		// turned by a right angle. From (0, 0) to (10, 0) with headSize 2, k is 0.4, the direction
		// (4, 0) and the offset (0, -2), so the sides end at (6, -2) and (6, 2).
		float const k = 2.f * headSize / length;
		dx *= k, dy *= k;
	}
	float const px = 0.5f * dy, py = -0.5f * dx;
	Draw2DLine(from, to, width, colour);
	Draw2DLine(to, oCVec2(to.m_fX - dx + px, to.m_fY - dy + py), width, colour);
	Draw2DLine(to, oCVec2(to.m_fX - dx - px, to.m_fY - dy - py), width, colour);
}

// --- split bitmaps ------------------------------------------------------------------------------

unsigned oI2dRenderModule::ComputeSplitTiles(unsigned given, int innerSize, int border, int middleTexels, int middleStart)
{
	unsigned tiles = given;
	if (tiles == 0)
	{
		// Middle repeats scaled like the border: 0 in any divisor (UI data
		// with no border) is one tile, not a division by zero.
		tiles = 1;
		if (border > 0 && middleStart > 0 && middleTexels > 0)
		{
			// Screen length of the middle in units of the border, divided by the same ratio in the
			// texture. innerSize 110, border 10, middleTexels 32 and middleStart 16 give 10 / 2 =
			// 5 tiles.
			float const repeats = float(innerSize - border) / float(border) / (float(middleTexels) / float(middleStart));
			if (std::isfinite(repeats))
				tiles = oRoundFloatToUInt(repeats);
		}
		// A middle shorter than half a repeat can round to 0, and callers divide by the result.
		tiles = tiles < 1 ? 1 : tiles;
	}
	return tiles > c_uMaxSplitTiles ? c_uMaxSplitTiles : tiles;
}

void oI2dRenderModule::Draw2DSplitBitmap(oCTResourcePtr<oCTexture> const& texture, oCInt2 a, oCInt2 b, oCInt2 c, oCInt2 d, oCInt2 border,
	oCInt2 inner, oCInt2 topLeft, oCInt2 bottomRight, oCUInt2 tiles, oCColor const& colour)
{
	// The quad buffer is shared by every caller.
	if (!oThread::IsMain())
		return;
	unsigned const tx = ComputeSplitTiles(tiles.m_uX, inner.m_iX, border.m_iX, c.m_iX - b.m_iX, b.m_iX);
	unsigned const ty = ComputeSplitTiles(tiles.m_uY, inner.m_iY, border.m_iY, c.m_iY - b.m_iY, b.m_iY);
	// The middle runs from border to inner, so inner 110, border 10 and 5 tiles make each tile 20
	// wide. tx and ty are at least 1.
	float const tw = float(inner.m_iX - border.m_iX) / float(tx);
	float const th = float(inner.m_iY - border.m_iY) / float(ty);
	oCVec2 const t = texture.Get() ? TexelSize(*texture.Get()) : oCVec2(0.f, 0.f);

	// 5 × 3 tiles make 7 × 5 = 35 quads. At the cap it is 66 × 66 = 4356, more than a batch holds,
	// so Draw2DTexures then draws them directly.
	unsigned const count = (tx + 2) * (ty + 2);
	oCTVector<oC2dUvRect>& quads = SplitQuads();
	if (quads.GetLength() < count)
		quads.SetLength(count);
	// Taken after SetLength, since growing may move the storage. The loops below must advance q
	// exactly count times.
	oC2dUvRect* q = &quads[0];

	float const ax = float(a.m_iX), ay = float(a.m_iY), bx = float(b.m_iX), by = float(b.m_iY);
	float const cx = float(c.m_iX), cy = float(c.m_iY), dx = float(d.m_iX), dy = float(d.m_iY);
	float const left = float(topLeft.m_iX), top = float(topLeft.m_iY);
	float const right = float(bottomRight.m_iX), bottom = float(bottomRight.m_iY);
	float const bw = float(border.m_iX), bh = float(border.m_iY);
	float const innerX = left + float(inner.m_iX), innerY = top + float(inner.m_iY);
	float const midX = left + bw, midY = top + bh;

	// Top row: corner, tiles, corner.
	SetQuad(*q++, t, ax, ay, bx, by, left, top, left + bw, top + bh, colour);
	// Each tile's right edge is computed by the same expression as the next one's left edge, so
	// rounding opens no gap between them.
	for (unsigned i = 0; i < tx; ++i)
		SetQuad(*q++, t, bx, ay, cx, by, midX + float(i) * tw, top, midX + float(i + 1) * tw, top + bh, colour);
	SetQuad(*q++, t, cx, ay, dx, by, innerX, top, right, top + bh, colour);
	// Left column, centre column by column, right column.
	for (unsigned j = 0; j < ty; ++j)
		SetQuad(*q++, t, ax, by, bx, cy, left, midY + float(j) * th, left + bw, midY + float(j + 1) * th, colour);
	for (unsigned i = 0; i < tx; ++i)
		for (unsigned j = 0; j < ty; ++j)
			SetQuad(*q++, t, bx, by, cx, cy, midX + float(i) * tw, midY + float(j) * th, midX + float(i + 1) * tw, midY + float(j + 1) * th,
				colour);
	// These tiles end at innerX + bw while the corner quads end at right; the two line up when
	// topLeft + inner + border equals bottomRight. The same goes for the bottom row.
	for (unsigned j = 0; j < ty; ++j)
		SetQuad(*q++, t, cx, by, dx, cy, innerX, midY + float(j) * th, innerX + bw, midY + float(j + 1) * th, colour);
	// Bottom row: corner, tiles, corner.
	SetQuad(*q++, t, ax, cy, bx, dy, left, innerY, left + bw, bottom, colour);
	for (unsigned i = 0; i < tx; ++i)
		SetQuad(*q++, t, bx, cy, cx, dy, midX + float(i) * tw, innerY, midX + float(i + 1) * tw, innerY + bh, colour);
	SetQuad(*q++, t, cx, cy, dx, dy, innerX, innerY, right, bottom, colour);

	// Passes count and not the buffer's length, as the buffer may still hold quads of a larger
	// bitmap.
	Draw2DTexures(texture, &quads[0], count, true);
}

void oI2dRenderModule::Draw2DSplitStretchBitmap(oCTResourcePtr<oCTexture> const& texture, oCInt2 a, oCInt2 b, oCInt2 c, oCInt2 d, oCInt2 border,
	oCInt2 inner, oCInt2 topLeft, oCInt2 bottomRight, oCColor const& colour)
{
	Draw2DSplitBitmap(texture, a, b, c, d, border, inner, topLeft, bottomRight, oCUInt2(1, 1), colour);
}

void oI2dRenderModule::Draw2DSplitStretchBitmap(oCTResourcePtr<oCTexture> const& texture, oCInt2 a, oCInt2 b, oCInt2 c, oCInt2 d,
	oCInt2 topLeft, oCInt2 bottomRight, oCColor const& colour)
{
	oCVec2 const t = texture.Get() ? TexelSize(*texture.Get()) : oCVec2(0.f, 0.f);
	float const u[4] = {float(a.m_iX), float(b.m_iX), float(c.m_iX), float(d.m_iX)};
	float const v[4] = {float(a.m_iY), float(b.m_iY), float(c.m_iY), float(d.m_iY)};
	// Borders keep their texel size and the middle takes the rest. With a, b, c, d at 0, 8, 24, 32
	// and a target from 100 to 200, the edges are 100, 108, 192, 200. The target should be at
	// least as wide as both borders together, or the middle edges cross.
	float const x[4] = {float(topLeft.m_iX), float(topLeft.m_iX + (b.m_iX - a.m_iX)), float(bottomRight.m_iX - (d.m_iX - c.m_iX)),
		float(bottomRight.m_iX)};
	float const y[4] = {float(topLeft.m_iY), float(topLeft.m_iY + (b.m_iY - a.m_iY)), float(bottomRight.m_iY - (d.m_iY - c.m_iY)),
		float(bottomRight.m_iY)};
	oC2dUvRect quads[9];
	for (unsigned row = 0; row < 3; ++row)
		for (unsigned col = 0; col < 3; ++col)
			SetQuad(quads[row * 3 + col], t, u[col], v[row], u[col + 1], v[row + 1], x[col], y[row], x[col + 1], y[row + 1], colour);
	// Nine quads always fit a batch and are copied there, so the local array may go out of scope.
	Draw2DTexures(texture, quads, 9, true);
}

// --- text ---------------------------------------------------------------------------------------

template <class C>
void oI2dRenderModule::_DrawText(oCTStr<C> const& text, oCVec2 const& position, oCFont const* font, oCFontDrawSettings const& settings)
{
	if (!font)
		return;
	// Makes room for one quad per character. The cache is never shrunk here, so a shorter text
	// reuses the space of a longer one.
	if (m_aTextQuadCache.GetLength() < text.GetLength())
		m_aTextQuadCache.SetLength(text.GetLength());
	oCTBuffer<oC2dUvRect> rects = m_aTextQuadCache.GetBuffer();
	unsigned count = 0;
	// BuildRects reports in count how many quads it wrote; only those are drawn, since later
	// entries may be left from an earlier text.
	font->BuildRects(rects, count, text, position.m_fX, position.m_fY, settings);
	Draw2DTexures(font->GetTexturePtr(), rects.GetData(), count, true);
}

namespace
{
	oCFont const* ResolveFont(oCTResourcePtr<oCFont> const& font)
	{
		// The caller's font wins; the result can still be null when there is no render module, so
		// users of it must check.
		if (font.Get())
			return font.Get();
		oIRenderModule const* render = oIRenderModule::GetSingleton();
		return render ? render->GetDefaultFont() : nullptr;
	}
}

void oI2dRenderModule::Draw2DText(oCTStr<char> const& text, oCVec2 const& position, oCColor const& colour, oCTResourcePtr<oCFont> const& font,
	float scale, oITextDrawRectModifier* modifier)
{
	if (text.IsEmpty())
		return;
	_DrawText(text, position, ResolveFont(font), oCFontDrawSettings(colour, scale, -1.f, oSFontCharacterFallback::Degrade, modifier));
}

template <class C>
void oI2dRenderModule::_DrawTextInRect(oCTStr<C> const& text, oCVec2 const& position, oCVec2 const& size, oEGfxAlign::Type horizontal,
	oEGfxAlign::Type vertical, oCColor const& colour, oCTResourcePtr<oCFont> const& font, float scale, bool bJustify,
	oITextDrawRectModifier* modifier)
{
	oCFont const* f = ResolveFont(font);
	if (text.IsEmpty() || !f)
		return;
	// The wrap width is the box width only when justifying; -1 turns wrapping off, so an
	// unjustified text may run past the box.
	oCFontDrawSettings const settings(colour, scale, bJustify ? size.m_fX : -1.f, oSFontCharacterFallback::Degrade, modifier);
	oCFont::oSTextDisplay display;
	// Only the start position is taken from display. Measuring and drawing share the same
	// settings, so the block placed is the block drawn.
	f->ComputeTextDisplaySettings(text, position.m_fX, position.m_fY, position.m_fX + size.m_fX, position.m_fY + size.m_fY, horizontal, vertical,
		settings, display);
	_DrawText(text, oCVec2(display.m_fX, display.m_fY), f, settings);
}

void oI2dRenderModule::Draw2DTextInRect(oCTStr<char> const& text, oCVec2 const& position, oCVec2 const& size, oEGfxAlign::Type horizontal,
	oEGfxAlign::Type vertical, oCColor const& colour, oCTResourcePtr<oCFont> const& font, float scale, bool bJustify,
	oITextDrawRectModifier* modifier)
{
	// Virtual methods can't be templates, so the char and wchar_t overloads both forward to one
	// template body.
	_DrawTextInRect(text, position, size, horizontal, vertical, colour, font, scale, bJustify, modifier);
}

void oI2dRenderModule::Draw2DTextInRect(oCTStr<wchar_t> const& text, oCVec2 const& position, oCVec2 const& size, oEGfxAlign::Type horizontal,
	oEGfxAlign::Type vertical, oCColor const& colour, oCTResourcePtr<oCFont> const& font, float scale, bool bJustify,
	oITextDrawRectModifier* modifier)
{
	_DrawTextInRect(text, position, size, horizontal, vertical, colour, font, scale, bJustify, modifier);
}
