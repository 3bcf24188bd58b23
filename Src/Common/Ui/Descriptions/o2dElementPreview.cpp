// The previews of the element descriptions in the layout editor's 3D view:
// every description draws an approximation of its element with the
// immediate renderer, at 0.02 world units per screen pixel, screen y going
// down the view.

#include <algorithm>
#include <cmath>

#include "Math/Geometry/oImRenderer.h"
#include "Render/2d/oFont.h"
#include "Render/Materials/oTexture.h"
#include "Ui/Descriptions/o2dLabelDesc.h"
#include "Ui/Descriptions/oUIControlDescs.h"
#include "Ui/Descriptions/oUIFrameDescs.h"
#include "Ui/oUISkin.h"

namespace
{
	// The element's frame: its screen rectangle and the drawing options that
	// turn it about its centre.
	class oC2dPreviewFrame
	{
	public:
		// ComputeLocalRect answers relative to the parent window, so the parent's top-left is
		// added to get screen pixels. With a parent at (100, 50) and a local rectangle at (20, 10)
		// of 200 x 100, the frame starts at (120, 60) and its world centre is (4.4, -2.2).
		oC2dPreviewFrame(oC2dElementDesc const& desc, oCIntRect const& reference, oCIntRect const& parent)
		{
			oCIntRect rect;
			desc.ComputeLocalRect(reference, parent, rect);
			m_fLeft = float(rect.m_i2TopLeft.m_iX + parent.m_i2TopLeft.m_iX);
			m_fTop = float(rect.m_i2TopLeft.m_iY + parent.m_i2TopLeft.m_iY);
			m_fWidth = float(rect.m_i2Size.m_iX);
			m_fHeight = float(rect.m_i2Size.m_iY);
			float const z = oC2dElementDesc::c_f2dElementZoom;
			oCVec3 const centre((m_fLeft + m_fWidth * 0.5f) * z, -(m_fTop + m_fHeight * 0.5f) * z, 0.f);
			// World y runs opposite to screen y, which reverses the sense of an angle; the minus
			// sign makes the preview turn the way the same angle turns in y-down pixels.
			m_oOptions.m_m4Matrix.SetRotation(oCVec3(0.f, 0.f, -desc.m_fRotation), centre);
		}

		// Pixel (100, 50) becomes world (2, -1).
		static oCVec2 World(float x, float y) { return oCVec2(x * oC2dElementDesc::c_f2dElementZoom, -y * oC2dElementDesc::c_f2dElementZoom); }

		// Fractions of the rectangle: [fx0, fx1] x [fy0, fy1], y down.
		void Part(float fx0, float fy0, float fx1, float fy1, oCVec2& min, oCVec2& max) const
		{
			// The flipped y makes the bottom edge the smaller world value, so min takes fy1 and
			// max takes fy0. For a 200 x 100 frame at (120, 60), the whole rectangle gives min
			// (2.4, -3.2) and max (6.4, -1.2).
			min = World(m_fLeft + fx0 * m_fWidth, m_fTop + fy1 * m_fHeight);
			max = World(m_fLeft + fx1 * m_fWidth, m_fTop + fy0 * m_fHeight);
		}

		// The part of the texture between the two UV corners (u0, v0 top-left)
		// over the fractions of the rectangle.
		void Picture(oCImRenderer const& renderer, oCTResourcePtr<oCTexture> const& texture, oCColor const& colour, float fx0,
			float fy0, float fx1, float fy1, float u0, float v0, float u1, float v1) const
		{
			oCVec2 min, max;
			Part(fx0, fy0, fx1, fy1, min, max);
			// Corners (min.x, max.y), (max.x, max.y), (max.x, min.y), (min.x,
			// min.y): the top-left of the screen first.
			oCVec2 const uvs[4] = {oCVec2(u0, v0), oCVec2(u1, v0), oCVec2(u1, v1), oCVec2(u0, v1)};
			renderer.Draw2dPicture(min, max, texture, uvs, Options(colour));
		}
		void Picture(oCImRenderer const& renderer, oCTResourcePtr<oCTexture> const& texture, oCColor const& colour) const
		{
			Picture(renderer, texture, colour, 0.f, 0.f, 1.f, 1.f, 0.f, 0.f, 1.f, 1.f);
		}

		// Every draw of an element shares this one matrix, so separate parts such as gauge fills
		// or border slices turn together about the element's centre, not each about its own.
		oCImDrawOpt Options(oCColor const& colour) const { return oCImDrawOpt(m_oOptions, colour); }

		float m_fLeft = 0.f, m_fTop = 0.f, m_fWidth = 0.f, m_fHeight = 0.f;
		oCImDrawOpt m_oOptions;
	};

	// Requested once (user-interface request) while not loaded; usable once loaded.
	oCTResourcePtr<oCTexture> oPreviewTexture(oCTResourceRef<oCTexture>& reference)
	{
		o2dLoadUiTexture(reference);
		oCTexture* const texture = reference.Get();
		// An empty pointer stands for not ready yet: callers skip that part, and a later draw
		// tries again.
		return oUIIsTextureReady(texture) ? oCTResourcePtr<oCTexture>(texture) : oCTResourcePtr<oCTexture>();
	}

	// Stored values above 2 are held at 2, so 7 becomes 2 and the cast never yields a larger
	// number.
	oEGfxAlign::Type oPreviewAlign(uint32_t align) { return oEGfxAlign::Type(std::min(align, 2u)); }
} // namespace

// Needs no texture or font, so the outline appears even while the element's own resources are
// still loading.
void oC2dElementDesc::DebugDrawSelfLine(oCIntRect const& reference, oCIntRect const& parent, unsigned, oCColor const& colour,
	float lineWidth, oCImRenderer const& renderer, oCDebugDrawInfo const&) const
{
	oC2dPreviewFrame const frame(*this, reference, parent);
	oCVec2 min, max;
	frame.Part(0.f, 0.f, 1.f, 1.f, min, max);
	renderer.Draw2dLineRect(min, max, lineWidth, frame.Options(colour));
}

void oC2dLabelDesc::DebugDrawSelf(oCIntRect const& reference, oCIntRect const& parent, unsigned, oCImRenderer const& renderer,
	oCDebugDrawInfo const&)
{
	oCTextStyle const& style = GetCurrentTextStyle();
	oCFont const* const font = style._GetFont();
	if (font == nullptr)
		return;
	oC2dPreviewFrame const frame(*this, reference, parent);
	oCVec2 min, max;
	frame.Part(0.f, 0.f, 1.f, 1.f, min, max);
	// Text height is a fraction of the reference height, not of the element: with a reference of
	// 1080 and a style height of 0.05 it is 54 pixels, or 1.08 world units. Resizing the element
	// changes only the box the text is laid out in.
	float const height = float(reference.m_i2Size.m_iY) * style.m_fTextHeight * c_f2dElementZoom;
	renderer.Draw3dTextInBox(GetCurrentText(), oCVec3(min.m_fX, min.m_fY, 0.f), oCVec3(max.m_fX, max.m_fY, 0.f),
		oPreviewAlign(style.m_uHAlign), oPreviewAlign(style.m_uVAlign), style.m_bJustify, *font, height, false,
		frame.Options(style.m_cColor));
}

void oC2dPictureDesc::DebugDrawSelf(oCIntRect const& reference, oCIntRect const& parent, unsigned, oCImRenderer const& renderer,
	oCDebugDrawInfo const&)
{
	if (!m_oPicture.IsEmpty())
		_RequestTexture();
	// This test alone decides whether to draw; the request above may leave the texture still
	// loading.
	if (!oUIIsTextureReady(m_pTexture.Get()))
		return;
	oC2dPreviewFrame const frame(*this, reference, parent);
	frame.Picture(renderer, m_pTexture, m_cColor, 0.f, 0.f, 1.f, 1.f, m_oUvs.m_v2TopLeft.m_fX, m_oUvs.m_v2TopLeft.m_fY, m_oUvs.GetRight(),
		m_oUvs.GetBottom());
}

void oC2dAnimPictureDesc::DebugDrawSelf(oCIntRect const& reference, oCIntRect const& parent, unsigned, oCImRenderer const& renderer,
	oCDebugDrawInfo const&)
{
	if (!m_oPicture.IsEmpty())
		_RequestTexture();
	unsigned const columns = m_v2uGridSize.m_uX, rows = m_v2uGridSize.m_uY;
	// The zero tests must come before the divisions and remainders below, which would otherwise
	// divide by zero.
	if (!oUIIsTextureReady(m_pTexture.Get()) || columns == 0 || rows == 0)
		return;
	// Frames run along a row, then down, and wrap past the last cell. In a grid of 4 columns and 2
	// rows, frame 7 is column 3, row 1 (u 0.75 to 1, v 0.5 to 1), and frame 9 wraps to column 1,
	// row 0.
	unsigned const column = m_uDebugFrame % columns, row = (m_uDebugFrame / columns) % rows;
	float const w = 1.f / float(columns), h = 1.f / float(rows);
	oC2dPreviewFrame const frame(*this, reference, parent);
	frame.Picture(renderer, m_pTexture, m_cColor, 0.f, 0.f, 1.f, 1.f, float(column) * w, float(row) * h, float(column + 1) * w,
		float(row + 1) * h);
}

void oCUISplitPictureDesc::DebugDrawSelf(oCIntRect const& reference, oCIntRect const& parent, unsigned, oCImRenderer const& renderer,
	oCDebugDrawInfo const&)
{
	// The getter gives a const style, but requesting the texture needs a mutable reference to it;
	// nothing else in the style is changed here.
	oCUISplitPictureStyle& style = const_cast<oCUISplitPictureStyle&>(GetCurrentSplitPictureStyle());
	oCTResourcePtr<oCTexture> const texture = oPreviewTexture(style.m_oTexture);
	if (!texture)
		return;
	oC2dPreviewFrame const frame(*this, reference, parent);
	// The border fractions below divide by both sizes.
	if (frame.m_fWidth <= 0.f || frame.m_fHeight <= 0.f)
		return;
	oCVec2 const texels(texture->GetSize());
	// Texel cuts and on-screen cuts, both as fractions: corner, edge, corner.
	float const su = std::clamp(float(style.m_i2Split.m_iX) / texels.m_fX, 0.f, 0.5f);
	// The limit of 0.5 keeps opposite cuts from crossing. On a texture 64 texels wide, a split of
	// 16 gives 0.25, while 40 would give 0.625 and is held at 0.5, leaving a middle of no width.
	float const sv = std::clamp(float(style.m_i2Split.m_iY) / texels.m_fY, 0.f, 0.5f);
	// The reference is passed as both rectangles, so a fractional border is measured on the screen
	// and keeps its thickness whatever the element's size.
	oCInt2 const border = style.m_oBorder.ComputeLocalCoord(reference, reference);
	// A border of 24 pixels is 0.12 of a 200 pixel frame; on a 40 pixel frame it would be 0.6 and
	// is held at 0.5.
	float const bx = std::clamp(float(border.m_iX) / frame.m_fWidth, 0.f, 0.5f);
	float const by = std::clamp(float(border.m_iY) / frame.m_fHeight, 0.f, 0.5f);
	float const us[4] = {0.f, su, 1.f - su, 1.f}, vs[4] = {0.f, sv, 1.f - sv, 1.f};
	float const xs[4] = {0.f, bx, 1.f - bx, 1.f}, ys[4] = {0.f, by, 1.f - by, 1.f};
	// Repeat counts of 0 follow the sizes: as many texture middles as fit.
	auto repeats = [](unsigned count, float screen, float texelsMiddle) {
		if (count != 0)
			return count;
		// Rounds to the nearest count, so 152 pixels over a middle of 32 texels (4.75) gives 5
		// slightly squeezed copies. The result is at least 1 because the slice size is later
		// divided by it.
		return texelsMiddle > 0.f ? std::max(1u, unsigned(std::lround(screen / texelsMiddle))) : 1u;
	};
	// The cap of 256 bounds the drawing loops when a style asks for a huge count or a tiny middle
	// has to fill a large frame.
	unsigned const nx = std::min(repeats(style.m_u2Repeat.m_uX, (1.f - 2.f * bx) * frame.m_fWidth, (1.f - 2.f * su) * texels.m_fX), 256u);
	unsigned const ny = std::min(repeats(style.m_u2Repeat.m_uY, (1.f - 2.f * by) * frame.m_fHeight, (1.f - 2.f * sv) * texels.m_fY), 256u);
	for (int j = 0; j < 3; ++j)
		for (int i = 0; i < 3; ++i)
		{
			// Only the middle slice of an axis repeats: corners are drawn once, edges repeat along
			// their length, and the centre repeats both ways.
			unsigned const ci = i == 1 ? nx : 1u, cj = j == 1 ? ny : 1u;
			float const dx = (xs[i + 1] - xs[i]) / float(ci), dy = (ys[j + 1] - ys[j]) / float(cj);
			for (unsigned b = 0; b < cj; ++b)
				for (unsigned a = 0; a < ci; ++a)
					frame.Picture(renderer, texture, style.m_cColor, xs[i] + dx * float(a), ys[j] + dy * float(b), xs[i] + dx * float(a + 1),
						ys[j] + dy * float(b + 1), us[i], vs[j], us[i + 1], vs[j + 1]);
		}
}

void oCUIGaugeDesc::DebugDrawSelf(oCIntRect const& reference, oCIntRect const& parent, unsigned, oCImRenderer const& renderer,
	oCDebugDrawInfo const&)
{
	oC2dPreviewFrame const frame(*this, reference, parent);
	// The back over everything, the primary fill to one half, the secondary
	// from the half to three quarters, along the fill direction.
	float const spans[3][2] = {{0.f, 1.f}, {0.f, 0.5f}, {0.5f, 0.75f}};
	// The order matters: the back is drawn first so that the fills land over it. A texture that is
	// not ready skips only its own part.
	for (unsigned i = 0; i < 3; ++i)
	{
		oCTResourcePtr<oCTexture> const texture = oPreviewTexture(m_aoTextures[i]);
		if (!texture)
			continue;
		float a = spans[i][0], b = spans[i][1];
		// Directions 2 and 3 run along y, 1 and 3 start from the far end, and any other value
		// behaves like 0.
		bool const vertical = m_uDirection == 2 || m_uDirection == 3;
		if (m_uDirection == 1 || m_uDirection == 3)
		{
			// Mirrors the span: the secondary's 0.5 to 0.75 becomes 0.25 to 0.5, while the back's
			// 0 to 1 is unchanged. The new start is kept aside because b is overwritten before a
			// is set.
			float const from = 1.f - b;
			b = 1.f - a;
			a = from;
		}
		// Cut fills show the part of the texture they cover; others stretch it.
		float const ua = m_bCut ? a : 0.f, ub = m_bCut ? b : 1.f;
		if (vertical)
			frame.Picture(renderer, texture, m_acColors[i], 0.f, a, 1.f, b, 0.f, ua, 1.f, ub);
		else
			frame.Picture(renderer, texture, m_acColors[i], a, 0.f, b, 1.f, ua, 0.f, ub, 1.f);
	}
}

void oCUICircularGaugeDesc::DebugDrawSelf(oCIntRect const& reference, oCIntRect const& parent, unsigned, oCImRenderer const& renderer,
	oCDebugDrawInfo const&)
{
	// Each texture is stretched whole over its half of the width, 0 to 0.5 and 0.5 to 1; one that
	// is not ready leaves its half empty.
	oC2dPreviewFrame const frame(*this, reference, parent);
	// The two half circles side by side form the full ring.
	for (unsigned i = 0; i < 2; ++i)
		if (oCTResourcePtr<oCTexture> const texture = oPreviewTexture(m_aoTextures[i]))
			frame.Picture(renderer, texture, oColors::White, 0.5f * float(i), 0.f, 0.5f * float(i + 1), 1.f, 0.f, 0.f, 1.f, 1.f);
}

void oC2dButtonDesc::DebugDrawSelf(oCIntRect const& reference, oCIntRect const& parent, unsigned, oCImRenderer const& renderer,
	oCDebugDrawInfo const&)
{
	oC2dPreviewFrame const frame(*this, reference, parent);
	if (oCTResourcePtr<oCTexture> const texture = oPreviewTexture(m_oPic))
		frame.Picture(renderer, texture, m_oPictureColor, 0.f, 0.f, 1.f, 1.f, m_oPictureUvs.m_v2TopLeft.m_fX, m_oPictureUvs.m_v2TopLeft.m_fY,
			m_oPictureUvs.GetRight(), m_oPictureUvs.GetBottom());
	oCFont const* const font = m_oFont.Get();
	// The picture is already drawn by now, so a font still loading costs only the title.
	if (font == nullptr || font->GetResourceState() != oIResource::ELoadState::Loaded)
		return;
	oCVec2 min, max;
	frame.Part(0.f, 0.f, 1.f, 1.f, min, max);
	// Unlike a label, the title scales with the button: 80 pixels high with a zoom of 0.5 gives
	// 0.8 world units.
	renderer.Draw3dTextInBox(GetCurrentTitle(), oCVec3(min.m_fX, min.m_fY, 0.f), oCVec3(max.m_fX, max.m_fY, 0.f), oEGfxAlign::Center,
		oEGfxAlign::Center, false, *font, frame.m_fHeight * m_fTextZoom * c_f2dElementZoom, false, frame.Options(m_oTextColor));
}

void oC2dScrollBarDesc::DebugDrawSelf(oCIntRect const& reference, oCIntRect const& parent, unsigned, oCImRenderer const& renderer,
	oCDebugDrawInfo const&)
{
	oC2dPreviewFrame const frame(*this, reference, parent);
	if (oCTResourcePtr<oCTexture> const track = oPreviewTexture(m_aoTextures[0]))
		frame.Picture(renderer, track, oColors::White);
	oCTResourcePtr<oCTexture> const cursor = oPreviewTexture(m_aoTextures[1]);
	// The track and the cursor are independent: the cursor is drawn even when the track's texture
	// is not ready.
	if (!cursor)
		return;
	// Clamping lets a NaN through, since its comparisons are false, so non-finite ratios are
	// turned into 0 first.
	float const ratio = std::isfinite(m_fCursorSizeRatio) ? std::clamp(m_fCursorSizeRatio, 0.f, 1.f) : 0.f;
	// Direction 1 grows the cursor down from the top, any other value rightwards from the left
	// edge. A ratio of 0.3 on a 200 pixel wide bar covers 60 pixels.
	if (m_iDirection == 1)
		frame.Picture(renderer, cursor, oColors::White, 0.f, 0.f, 1.f, ratio, 0.f, 0.f, 1.f, 1.f);
	else
		frame.Picture(renderer, cursor, oColors::White, 0.f, 0.f, ratio, 1.f, 0.f, 0.f, 1.f, 1.f);
}

void oCUIScrollPanelDesc::DebugDrawSelf(oCIntRect const& reference, oCIntRect const& parent, unsigned, oCImRenderer const& renderer,
	oCDebugDrawInfo const&)
{
	oC2dPreviewFrame const frame(*this, reference, parent);
	oCUISplitScrollBarStyle const& style = GetCurrentSplitScrollBarStyle();
	// The bar's thickness as the built panel computes it.
	float const along = style.m_bScreenRelative ? float(reference.m_i2Size.m_iY) : (style.m_uDirection == 0 ? frame.m_fWidth : frame.m_fHeight);
	float const thickness = float(std::max(0, oCUISplitScrollBarStyle::ComputeSize(along, style.m_fThicknessRatio)));
	float const right = frame.m_fLeft + frame.m_fWidth, bottom = frame.m_fTop + frame.m_fHeight;
	// Along the bottom edge for a horizontal bar, the right edge otherwise.
	float const left = style.m_uDirection == 0 ? frame.m_fLeft : std::max(frame.m_fLeft, right - thickness);
	// The maximum keeps a bar thicker than the panel inside it. For a 200 x 100 frame at (120, 60)
	// and a thickness of 20, a horizontal bar spans (120, 140) to (320, 160), and a vertical one
	// starts at x 300.
	float const top = style.m_uDirection == 0 ? std::max(frame.m_fTop, bottom - thickness) : frame.m_fTop;
	oCVec2 const min = oC2dPreviewFrame::World(left, bottom), max = oC2dPreviewFrame::World(right, top);
	// Only the bar's outline is drawn, so no texture is requested; the frame's options turn it
	// with the panel, about the panel's centre.
	renderer.Draw2dLineRect(min, max, 1.f, frame.Options(oColors::Green));
}
