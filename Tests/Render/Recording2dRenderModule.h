#pragma once
// A 2D render module that records what reaches the back end: every
// InternalDraw2DTextures call (texture, a copy of the quads, blending) and
// every line; and, as text in m_asCalls, each call of the drawing operations
// a drawer forwards to (rectangles, gradients, strips, fans, arrows,
// nine-slice bitmaps, text, clipping), with its arguments, before the base
// behaviour runs. It is the 2D-module singleton while it lives; make it on
// the heap (its batch is large).
//
//     auto module = std::make_unique<oCRecording2dRenderModule>();
//     module->Draw2DTexure(texture, quad, true);
//     module->Flush2DTextureBuffer();
//     EXPECT_EQ(module->m_aDraws.size(), 1u);
//     module->Draw2DRect(oCVec2(12, 7), oCVec2(6, 8), colour);
//     EXPECT_EQ(module->m_asCalls.back(), "Rect 12,7 6,8");

#include <cstdio>
#include <string>
#include <vector>

#include "Render/2d/o2dRenderModule.h"

class oCRecording2dRenderModule : public oI2dRenderModule
{
public:
	struct oSDraw
	{
		oCTexture* m_pTexture = nullptr;
		std::vector<oC2dUvRect> m_aQuads;
		bool m_bBlend = false;
	};
	struct oSLine
	{
		oCVec2 m_v2From;
		oCVec2 m_v2To;
		float m_fWidth = 0.f;
	};

	// "x,y" with the shortest form of each number.
	static std::string Pt(float x, float y)
	{
		char text[64];
		std::snprintf(text, sizeof(text), "%g,%g", double(x), double(y));
		return text;
	}
	static std::string Pt(oCVec2 const& p) { return Pt(p.m_fX, p.m_fY); }
	static std::string Pt(oCInt2 const& p) { return Pt(float(p.m_iX), float(p.m_iY)); }
	static std::string Num(float f)
	{
		char text[32];
		std::snprintf(text, sizeof(text), "%g", double(f));
		return text;
	}

	using oI2dRenderModule::Draw2DSplitStretchBitmap;

	void InternalDraw2DTextures(oCTexture& texture, oC2dUvRect const* quads, unsigned count, bool bBlend) override
	{
		m_aDraws.push_back(oSDraw{&texture, std::vector<oC2dUvRect>(quads, quads + count), bBlend});
	}
	void Draw2DLine(oCVec2 const& from, oCVec2 const& to, float width, oCColor const&) override
	{
		m_aLines.push_back(oSLine{from, to, width});
	}
	void Draw2DRect(oCVec2 const& p, oCVec2 const& s, oCColor const& c) override
	{
		m_asCalls.push_back("Rect " + Pt(p) + " " + Pt(s));
		oI2dRenderModule::Draw2DRect(p, s, c);
	}
	void Draw2DGradientRect(oCVec2 const& p, oCVec2 const& s, oCColor const* c) override
	{
		m_asCalls.push_back("Gradient " + Pt(p) + " " + Pt(s));
		oI2dRenderModule::Draw2DGradientRect(p, s, c);
	}
	void Draw2DLineRect(oCVec2 const& p, oCVec2 const& s, float w, oCColor const& c) override
	{
		m_asCalls.push_back("LineRect " + Pt(p) + " " + Pt(s) + " w" + Num(w));
		oI2dRenderModule::Draw2DLineRect(p, s, w, c);
	}
	void Draw2DLineStrip(oCVec2 const* points, unsigned n, float w, oCColor const& c) override
	{
		m_asCalls.push_back("Strip n" + std::to_string(n) + " w" + Num(w));
		m_aStripPoints.assign(points, points + n);
		oI2dRenderModule::Draw2DLineStrip(points, n, w, c);
	}
	void Draw2DLineStrip(oCVec2 const* points, unsigned n, float w, oCColor const& c, float scale, oCVec2 const& offset) override
	{
		m_asCalls.push_back("ScaledStrip n" + std::to_string(n) + " w" + Num(w) + " s" + Num(scale) + " o" + Pt(offset));
		oI2dRenderModule::Draw2DLineStrip(points, n, w, c, scale, offset);
	}
	void Draw2DTriangleFan(oCVec2 const* points, unsigned n, float w, oCColor const&) override
	{
		m_asCalls.push_back("Fan n" + std::to_string(n));
		m_aStripPoints.assign(points, points + n);
	}
	void Draw2DArrow(oCVec2 const& a, oCVec2 const& b, float head, float w, oCColor const& c) override
	{
		m_asCalls.push_back("Arrow " + Pt(a) + " " + Pt(b) + " h" + Num(head) + " w" + Num(w));
		oI2dRenderModule::Draw2DArrow(a, b, head, w, c);
	}
	void Draw2DSplitBitmap(oCTResourcePtr<oCTexture> const& t, oCInt2 a, oCInt2 b, oCInt2 c, oCInt2 d, oCInt2 border, oCInt2 inner,
		oCInt2 topLeft, oCInt2 bottomRight, oCUInt2 tiles, oCColor const& colour) override
	{
		m_asCalls.push_back("Split " + Pt(a) + " " + Pt(d) + " " + Pt(border) + " " + Pt(inner) + " " + Pt(topLeft) + " " + Pt(bottomRight));
		oI2dRenderModule::Draw2DSplitBitmap(t, a, b, c, d, border, inner, topLeft, bottomRight, tiles, colour);
	}
	void Draw2DSplitStretchBitmap(oCTResourcePtr<oCTexture> const& t, oCInt2 a, oCInt2 b, oCInt2 c, oCInt2 d, oCInt2 topLeft,
		oCInt2 bottomRight, oCColor const& colour) override
	{
		m_asCalls.push_back("NineCells " + Pt(a) + " " + Pt(d) + " " + Pt(topLeft) + " " + Pt(bottomRight));
		oI2dRenderModule::Draw2DSplitStretchBitmap(t, a, b, c, d, topLeft, bottomRight, colour);
	}
	void Draw2DText(oCTStr<char> const& text, oCVec2 const& p, oCColor const& colour, oCTResourcePtr<oCFont> const& font, float scale,
		oITextDrawRectModifier* modifier) override
	{
		m_asCalls.push_back("Text " + std::string(text.GetPtr(), text.GetLength()) + " " + Pt(p) + " s" + Num(scale) +
							(font.Get() ? " font" : " default"));
		oI2dRenderModule::Draw2DText(text, p, colour, font, scale, modifier);
	}
	void Enable2dClipping(oCGfxView const* view, oCInt2 p, oCInt2 s) override
	{
		m_asCalls.push_back("Clip " + Pt(p) + " " + Pt(s));
		oI2dRenderModule::Enable2dClipping(view, p, s);
	}
	void Disable2dClipping() override
	{
		m_asCalls.push_back("NoClip");
		oI2dRenderModule::Disable2dClipping();
	}

	std::vector<oSDraw> m_aDraws;
	std::vector<oSLine> m_aLines;
	std::vector<std::string> m_asCalls;
	// The points of the last strip or fan.
	std::vector<oCVec2> m_aStripPoints;
};
