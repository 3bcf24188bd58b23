#pragma once
// Test support for what UI windows draw: a 2D render module that writes one
// ordered log of the calls that reach it, and a fixture with a window
// manager, one 800 x 600 desktop, a skin texture and a font filled in code.
//
// Log lines (numbers in their shortest form, points "x,y"):
//   "Quads <texture> n<count>"             a drawn batch; then one line per quad:
//   "  <l>,<t> <r>,<b> uv <u0>,<v0> <u2>,<v2> a<alpha>"
//   "Rect <x>,<y> <w>,<h> a<alpha>"       Draw2DRect (its quad follows as a "white" batch)
//   "LineRect <x>,<y> <w>,<h> w<width>"   "Line <a> <b> w<width>"
//   "NineCells <texture> <a> <b> <c> <d> <topLeft> <bottomRight> a<alpha>"
//   "Split <texture> <a> <b> <c> <d> <border> <inner> <topLeft> <bottomRight> t<tiles>"
//   "TextInRect <text> <x>,<y> <w>,<h> h<align> v<align> z<zoom> j<0|1>"   '\n' shows as '|'
//   "Text <text> <x>,<y>"
//   "Clip <x>,<y> <w>,<h>"  "NoClip"  "Matrix <m00> <m01> <m10> <m11> <tx> <ty>"
// Textures are named by the test (Name); unnamed ones show as "?".
//
//     class MyTest : public oCUiDrawTest {};
//     TEST_F(MyTest, X)
//     {
//         oCUILabel* label = m_pDesktop->AddLabel(oCTStrLiteral<char>("Hi"), false);
//         Render();
//         EXPECT_EQ(Count("TextInRect Hi"), 1);
//     }

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Kernel/Platform/oPlatform.h"
#include "Render/2d/o2dRenderModule.h"
#include "Render/2d/oFont.h"
#include "Render/Module/oGfxView.h"
#include "Render/RecordingRenderModule.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUISkin.h"
#include "Ui/oUIWindow.h"
#include "Ui/oUIWindowMgr.h"

class oCUiRecording2dModule : public oI2dRenderModule
{
public:
	static std::string Num(float f)
	{
		char text[32];
		std::snprintf(text, sizeof(text), "%g", double(f) + 0.0);
		return text;
	}
	static std::string Pt(float x, float y) { return Num(x) + "," + Num(y); }
	static std::string Pt(oCVec2 const& p) { return Pt(p.m_fX, p.m_fY); }
	static std::string Pt(oCInt2 const& p) { return Pt(float(p.m_iX), float(p.m_iY)); }
	// UVs at three decimals.
	static std::string Uv(oCVec2 const& p)
	{
		return Pt(float(int(p.m_fX * 1000.f + (p.m_fX < 0 ? -0.5f : 0.5f))) / 1000.f,
			float(int(p.m_fY * 1000.f + (p.m_fY < 0 ? -0.5f : 0.5f))) / 1000.f);
	}

	void Name(oCTexture const* texture, std::string const& name) { m_oNames[texture] = name; }
	std::string NameOf(oCTexture const* texture) const
	{
		auto it = m_oNames.find(texture);
		return it == m_oNames.end() ? std::string("?") : it->second;
	}

	void InternalDraw2DTextures(oCTexture& texture, oC2dUvRect const* quads, unsigned count, bool) override
	{
		m_asLog.push_back("Quads " + NameOf(&texture) + " n" + std::to_string(count));
		for (unsigned i = 0; i < count; ++i)
		{
			oC2dUvRect const& q = quads[i];
			m_asLog.push_back("  " + Pt(q.m_fLeft, q.m_fTop) + " " + Pt(q.m_fRight, q.m_fBottom) + " uv " + Uv(q.m_av2Uvs[0]) + " " +
							  Uv(q.m_av2Uvs[2]) + " a" + Num(q.m_oColor.m_fA));
		}
	}
	void Draw2DLine(oCVec2 const& from, oCVec2 const& to, float width, oCColor const& c) override
	{
		m_asColours.push_back("Line " + Pt(from) + " " + Pt(to) + " " + Rgba(c));
		m_asLog.push_back("Line " + Pt(from) + " " + Pt(to) + " w" + Num(width));
	}
	static std::string Rgba(oCColor const& c) { return Num(c.m_fR) + "," + Num(c.m_fG) + "," + Num(c.m_fB) + "," + Num(c.m_fA); }
	void Draw2DGradientRect(oCVec2 const& p, oCVec2 const& s, oCColor const* c) override
	{
		m_asColours.push_back("Gradient " + Pt(p) + " " + Pt(s) + " " + Rgba(c[0]) + " " + Rgba(c[1]) + " " + Rgba(c[2]) + " " + Rgba(c[3]));
	}
	void Draw2DRect(oCVec2 const& p, oCVec2 const& s, oCColor const& c) override
	{
		m_asColours.push_back("Rect " + Pt(p) + " " + Pt(s) + " " + Rgba(c));
		m_asLog.push_back("Rect " + Pt(p) + " " + Pt(s) + " a" + Num(c.m_fA));
		oI2dRenderModule::Draw2DRect(p, s, c);
	}
	void Draw2DLineRect(oCVec2 const& p, oCVec2 const& s, float w, oCColor const& c) override
	{
		m_asLog.push_back("LineRect " + Pt(p) + " " + Pt(s) + " w" + Num(w));
		m_asColours.push_back("LineRect " + Pt(p) + " " + Pt(s) + " " + Rgba(c));
		m_aoLineRectColours.push_back(c);
	}
	void Draw2DSplitBitmap(oCTResourcePtr<oCTexture> const& t, oCInt2 a, oCInt2 b, oCInt2 c, oCInt2 d, oCInt2 border, oCInt2 inner,
		oCInt2 topLeft, oCInt2 bottomRight, oCUInt2 tiles, oCColor const& colour) override
	{
		m_asLog.push_back("Split " + NameOf(t.Get()) + " " + Pt(a) + " " + Pt(b) + " " + Pt(c) + " " + Pt(d) + " " + Pt(border) + " " +
						  Pt(inner) + " " + Pt(topLeft) + " " + Pt(bottomRight) + " t" + Pt(float(tiles.m_uX), float(tiles.m_uY)));
		oI2dRenderModule::Draw2DSplitBitmap(t, a, b, c, d, border, inner, topLeft, bottomRight, tiles, colour);
	}
	using oI2dRenderModule::Draw2DSplitStretchBitmap;
	void Draw2DSplitStretchBitmap(oCTResourcePtr<oCTexture> const& t, oCInt2 a, oCInt2 b, oCInt2 c, oCInt2 d, oCInt2 topLeft,
		oCInt2 bottomRight, oCColor const& colour) override
	{
		m_asLog.push_back("NineCells " + NameOf(t.Get()) + " " + Pt(a) + " " + Pt(b) + " " + Pt(c) + " " + Pt(d) + " " + Pt(topLeft) +
						  " " + Pt(bottomRight) + " a" + Num(colour.m_fA));
	}
	void Draw2DText(oCTStr<char> const& text, oCVec2 const& p, oCColor const&, oCTResourcePtr<oCFont> const&, float,
		oITextDrawRectModifier*) override
	{
		m_asLog.push_back("Text " + std::string(text.GetPtr(), text.GetLength()) + " " + Pt(p));
	}
	void Draw2DTextInRect(oCTStr<char> const& text, oCVec2 const& p, oCVec2 const& s, oEGfxAlign::Type h, oEGfxAlign::Type v,
		oCColor const& colour, oCTResourcePtr<oCFont> const&, float zoom, bool justify, oITextDrawRectModifier*) override
	{
		std::string t(text.GetPtr(), text.GetLength());
		for (char& c : t)
			if (c == '\n')
				c = '|';
		m_asLog.push_back("TextInRect " + t + " " + Pt(p) + " " + Pt(s) + " h" + std::to_string(h) + " v" + std::to_string(v) + " z" +
						  Num(zoom) + " j" + (justify ? "1" : "0") + " a" + Num(colour.m_fA));
	}
	void Draw2DTextInRect(oCTStr<wchar_t> const& text, oCVec2 const& p, oCVec2 const& s, oEGfxAlign::Type h, oEGfxAlign::Type v,
		oCColor const& colour, oCTResourcePtr<oCFont> const&, float zoom, bool justify, oITextDrawRectModifier*) override
	{
		std::string t;
		for (unsigned i = 0; i < text.GetLength(); ++i)
			t += text.GetPtr()[i] == L'\n' ? '|' : char(text.GetPtr()[i]);
		m_asLog.push_back("WideTextInRect " + t + " " + Pt(p) + " " + Pt(s) + " h" + std::to_string(h) + " v" + std::to_string(v) + " z" +
						  Num(zoom) + " j" + (justify ? "1" : "0") + " a" + Num(colour.m_fA));
	}
	void Enable2dClipping(oCGfxView const* view, oCInt2 p, oCInt2 s) override
	{
		oI2dRenderModule::Enable2dClipping(view, p, s);
		m_asLog.push_back("Clip " + Pt(p) + " " + Pt(s));
	}
	void Disable2dClipping() override
	{
		oI2dRenderModule::Disable2dClipping();
		m_asLog.push_back("NoClip");
	}
	void SetMatrix(oCMatrix2 const& m) override
	{
		oI2dRenderModule::SetMatrix(m);
		m_asLog.push_back("Matrix " + Num(m.m_f00) + " " + Num(m.m_f01) + " " + Num(m.m_f10) + " " + Num(m.m_f11) + " " + Num(m.m_fTx) +
						  " " + Num(m.m_fTy));
	}

	std::vector<std::string> m_asLog;
	std::vector<oCColor> m_aoLineRectColours;
	// Rect, LineRect, Line and Gradient calls with their colours "r,g,b,a"
	// (a gradient's corners: top-left, top-right, bottom-right, bottom-left),
	// in order; the tests that read it clear it.
	std::vector<std::string> m_asColours;
	std::map<oCTexture const*, std::string> m_oNames;
};

// A manager with one 800 x 600 desktop, ready, its skin a named 196 x 326
// texture ("skin") and a font filled in code: line height 10, every glyph 8
// wide with an advance of 10, the space an advance of 5.
class oCUiDrawTest : public oCGraphicResourceTest
{
protected:
	void SetUp() override
	{
		bool const saved = oPlatform::IsCommandLineMode();
		oPlatform::SetCommandLineMode(true);
		testing::internal::CaptureStderr();
		m_oRender.LoadModuleResources(); // the white texture and the default font
		testing::internal::GetCapturedStderr();
		oPlatform::SetCommandLineMode(saved);
		m_p2d = std::make_unique<oCUiRecording2dModule>();
		m_p2d->Name(m_oRender.GetConstantTexture(oSConstantTexture::White), "white");
		m_p2d->Name(m_oRender.GetConstantTexture(oSConstantTexture::MidGrey), "grey");
		m_pMgr = std::make_unique<oCUIWindowMgr>();
		m_pDesktop = m_pMgr->_AddDesktop(nullptr, oCTStrLiteral<char>("Main"));
		m_pDesktop->SetSize(800, 600, true);
		testing::internal::CaptureStderr();
		m_pMgr->_LoadFonts();
		testing::internal::GetCapturedStderr();
		m_pSkin = MakeTexture(196, 326, "skin");
		m_pMgr->GrabSkin().SetUiTexture(m_pSkin);
		m_pFont = MakeFont();
		m_pMgr->GrabSkin().SetFont(m_pFont);
	}
	void TearDown() override
	{
		m_pMgr.reset();
		m_p2d.reset();
		m_apTextures.clear();
		m_pSkin.Clear();
		m_pFont.Clear();
		m_oRender.FreeModuleResources();
		g_oFontLibrary.Clear();
		g_oTextureLibrary.Clear();
		oCGraphicResourceTest::TearDown();
	}
	oCTResourcePtr<oCTexture> MakeTexture(unsigned w, unsigned h, std::string const& name, bool install = true)
	{
		oCTResourcePtr<oCTexture> t = oCTexture::RequestEmpty(oCUInt2(w, h), oCRscRequest(0));
		if (install)
		{
			EXPECT_TRUE(t->InstallResource());
		}
		m_apTextures.push_back(t);
		m_p2d->Name(t.Get(), name);
		return t;
	}
	static oCTResourcePtr<oCFont> MakeFont()
	{
		oCTResourcePtr<oCFont> font = oCFont::Request(c_rrDynamicResourceRef, oCRscRequest(0));
		oCBmFont& bm = font->GrabBmFont();
		bm.m_uLineHeight = 10;
		bm.m_uBase = 8;
		for (uint32_t c = 33; c < 127; ++c)
			AddGlyph(*font, c, 10.f, 8.f);
		AddGlyph(*font, ' ', 5.f, 0.f);
		return font;
	}
	static void AddGlyph(oCFont& font, uint32_t code, float advance, float width)
	{
		oCBmFontChar* c = font.GrabBmFont().AddChar(code);
		c->m_fWidth = width;
		c->m_fHeight = 10.f;
		c->m_fXAdvance = advance;
	}
	// Draws the desktop and flushes the batch; returns the log and clears it.
	std::vector<std::string> Render()
	{
		m_p2d->m_asLog.clear();
		m_oDrawer.RenderDesktopToView(*m_pDesktop, m_oView, nullptr, nullptr, false);
		m_p2d->Flush2DTextureBuffer();
		std::vector<std::string> log;
		log.swap(m_p2d->m_asLog);
		return log;
	}
	// Lines of the log that start with the prefix.
	static std::vector<std::string> Matching(std::vector<std::string> const& log, std::string const& prefix)
	{
		std::vector<std::string> out;
		for (std::string const& line : log)
			if (line.compare(0, prefix.size(), prefix) == 0)
				out.push_back(line);
		return out;
	}
	// The quad lines after the first batch of the texture.
	static std::vector<std::string> QuadsOf(std::vector<std::string> const& log, std::string const& texture)
	{
		std::vector<std::string> out;
		bool in = false;
		for (std::string const& line : log)
		{
			if (line.compare(0, 6, "Quads ") == 0)
				in = line.compare(6, texture.size() + 1, texture + " ") == 0;
			else if (in && line.compare(0, 2, "  ") == 0)
				out.push_back(line.substr(2));
		}
		return out;
	}

	oCRecordingRenderModule m_oRender;
	std::unique_ptr<oCUiRecording2dModule> m_p2d;
	std::unique_ptr<oCUIWindowMgr> m_pMgr;
	oCUIDesktop* m_pDesktop = nullptr;
	oCUiDrawer m_oDrawer;
	oCGfxView m_oView;
	oCTResourcePtr<oCTexture> m_pSkin;
	oCTResourcePtr<oCFont> m_pFont;
	std::vector<oCTResourcePtr<oCTexture>> m_apTextures;
};
