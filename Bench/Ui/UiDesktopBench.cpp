// A desktop of 256 widgets on one atlas (64 buttons, 64 labels, 64 check
// boxes, 64 pictures in a 16 x 16 grid over 1280 x 720), routed (the window
// updates and one mouse update moving over the buttons) and drawn through
// the GL 2D module on Mesa llvmpipe (SDL's offscreen driver) into a 1280 x
// 720 render target, beside the same quads and texts sent straight to the
// 2D module in one pass, positions computed once. The atlas holds the skin's
// cells and the font's glyphs, so the whole frame can go in a few GL draws
// when the windows' clip and matrix stay the same (the widgets leave their
// clip bit off, so all of them draw under the desktop's clip). Each frame
// ends with glFinish, so both figures include llvmpipe's rasterisation.
// Counters: GL draws per frame (both must be equal: the same quads in the
// same batches), and the allocations and allocator bytes of 100 steady UI
// frames (expected 0).
//
//     taskset -c 3 build/bench/Bench/BenchUiDesktop --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "GlBenchContext.h"
#include "GlEngine/oGl2dRenderModule.h"
#include "GlEngine/oGlFunctions.h"
#include "Kernel/Containers/oAlloc.h"
#include "Render/2d/oFont.h"
#include "Render/Module/oGfxView.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Support/CountingNew.h"
#include "Ui/oUIButton.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIPicture.h"
#include "Ui/oUISkin.h"
#include "Ui/oUIWindowMgr.h"

namespace
{
	constexpr unsigned c_uWidth = 1280, c_uHeight = 720;
	constexpr int c_iColumns = 16, c_iRows = 16, c_iCellW = 80, c_iCellH = 45;
	// The atlas: the skin's column of cells (196 x 326) at the top left, the
	// font's glyphs (10 x 16 cells, 16 a row) from y 336, a picture at (200, 0).
	constexpr unsigned c_uAtlas = 512;
	constexpr int c_iGlyphTop = 336;

	void oSetUvs(oC2dUvRect& q, float u0, float v0, float u1, float v1)
	{
		q.m_av2Uvs[0] = oCVec2(u0, v0), q.m_av2Uvs[1] = oCVec2(u1, v0), q.m_av2Uvs[2] = oCVec2(u1, v1), q.m_av2Uvs[3] = oCVec2(u0, v1);
	}

	void oClearClip(oCUIWindow& w)
	{
		w.SetClip(false);
		for (oCUIWindow* child : w.GetChildren())
			oClearClip(*child);
	}

	// What a widget sends to the 2D module, computed once for the reference.
	struct oSOp
	{
		enum EKind
		{
			Cell,
			Text,
			Quad
		} m_eKind;
		oCInt2 m_i2A, m_i2B;
		oCTString<char> m_sText;
		oEGfxAlign::Type m_eH = oEGfxAlign::Center;
		oC2dUvRect m_oQuad;
	};

	struct oSDesktop
	{
		oSDesktop()
		{
			m_bReady = m_oGl.Open();
			if (!m_bReady)
				return;
			m_pTarget = oGlBench2dTarget(oCUInt2(c_uWidth, c_uHeight));
			m_bReady = bool(m_pTarget);
			m_oView.SetSize(oCUInt2(c_uWidth, c_uHeight));
			m_pAtlas = oGlBenchFilledTexture(oCUInt2(c_uAtlas, c_uAtlas), oCColor(0.6f, 0.7f, 0.9f, 0.9f));
			m_pFont = oCFont::Request(c_rrDynamicResourceRef, oCRscRequest(0));
			oCBmFont& bm = m_pFont->GrabBmFont();
			bm.m_uLineHeight = 16;
			bm.m_uBase = 13;
			for (uint32_t c = 32; c < 127; ++c)
			{
				oCBmFontChar* g = bm.AddChar(c);
				g->m_fX = float(((c - 32) % 16) * 10);
				g->m_fY = float(c_iGlyphTop + int((c - 32) / 16) * 16);
				g->m_fWidth = 8.f;
				g->m_fHeight = 14.f;
				g->m_fXAdvance = 9.f;
			}
			m_pFont->SetPageTexture(m_pAtlas);
			m_pMgr = new oCUIWindowMgr();
			m_pDesktop = m_pMgr->_AddDesktop(nullptr, oCTStrLiteral<char>("Bench"));
			m_pDesktop->SetSize(int32_t(c_uWidth), int32_t(c_uHeight), true);
			m_pMgr->_LoadFonts(); // the bench's root has no skin: its atlas is set below
			m_pMgr->GrabSkin().SetUiTexture(m_pAtlas);
			m_pMgr->GrabSkin().SetFont(m_pFont);
			Build();
		}
		~oSDesktop()
		{
			if (m_oGl.m_pModule)
			{
				delete m_pMgr;
				m_pFont.Clear();
				m_pAtlas.Clear();
				g_oGl2dRenderModule.FreeModuleResources();
				m_pTarget.Clear();
			}
			m_oGl.Close();
		}

		// The 256 widgets, and what each draws, in the order the tree draws it.
		void Build()
		{
			oCTResourcePtr<oCFont> const font = m_pFont;
			for (int i = 0; i < c_iColumns * c_iRows; ++i)
			{
				oCInt2 const at((i % c_iColumns) * c_iCellW + 4, (i / c_iColumns) * c_iCellH + 6);
				oCInt2 const size(c_iCellW - 8, c_iCellH - 12);
				std::string const text = std::to_string(i);
				oCUIWindow* w = nullptr;
				switch (i % 4)
				{
				case 0:
				{
					w = m_pDesktop->AddButton(oCTStr<char>(text.c_str()));
					w->SetSize(size.m_iX, size.m_iY, true);
					oCInt2 const client = at + oCInt2(4, 2);
					m_aOps.push_back({oSOp::Cell, at, at + size});
					m_aOps.push_back({oSOp::Text, client, size - oCInt2(8, 4), oCTString<char>(text.c_str())});
					break;
				}
				case 1:
				{
					oCUILabel* label = m_pDesktop->AddLabel(oCTStr<char>(text.c_str()), false);
					label->SetSize(size.m_iX, size.m_iY, true);
					m_aOps.push_back({oSOp::Text, at, size, oCTString<char>(text.c_str()), oEGfxAlign::Left});
					w = label;
					break;
				}
				case 2:
				{
					oCUICheckBox* box = m_pDesktop->AddCheckBox(oCTStr<char>(text.c_str()), (i / 4) % 2);
					oC2dUvRect q;
					q.m_fLeft = float(at.m_iX), q.m_fTop = float(at.m_iY), q.m_fRight = q.m_fLeft + 15.f, q.m_fBottom = q.m_fTop + 15.f;
					float const u = (i / 4) % 2 != 0 ? 25.f : 0.f;
					oSetUvs(q, u / c_uAtlas, 301.f / c_uAtlas, (u + 25.f) / c_uAtlas, 326.f / c_uAtlas);
					m_aOps.push_back({oSOp::Quad, at, at, oCTString<char>(), oEGfxAlign::Left, q});
					w = box;
					break;
				}
				default:
				{
					oCUIPicture* picture = m_pDesktop->AddPicture(m_pAtlas);
					picture->SetSize(size.m_iX, size.m_iY, true);
					picture->SetPixelUVs(oCIntRect(200, 0, 64, 32), *m_pAtlas);
					oC2dUvRect q;
					q.m_fLeft = float(at.m_iX), q.m_fTop = float(at.m_iY);
					q.m_fRight = float(at.m_iX + size.m_iX), q.m_fBottom = float(at.m_iY + size.m_iY);
					oSetUvs(q, 200.f / c_uAtlas, 0.f, 264.f / c_uAtlas, 32.f / c_uAtlas);
					m_aOps.push_back({oSOp::Quad, at, at, oCTString<char>(), oEGfxAlign::Left, q});
					w = picture;
					break;
				}
				}
				w->SetPosition(at.m_iX, at.m_iY);
				oClearClip(*w);
				// The check box's label follows its 15-pixel box.
				if (i % 4 == 2)
				{
					oCUIWindow const& label = *static_cast<oCUICheckBox*>(w)->GetLabel();
					oCInt2 const p = at + label.GetPosition();
					m_aOps.push_back({oSOp::Text, p, label.GetSize(), oCTString<char>(text.c_str()), oEGfxAlign::Left});
				}
			}
		}

		void Begin()
		{
			m_oGl.m_pModule->BeginRenderingUiOnView(oCUInt2(c_uWidth, c_uHeight));
			m_oGl.m_pModule->SetRenderTarget(m_pTarget.Get());
		}
		void End()
		{
			m_oGl.m_pModule->EndRenderingUiOnView();
			m_oGl.m_pModule->SetRenderTarget(nullptr);
			g_oGl.Finish();
		}

		// One frame of the window manager: updates, the mouse over the next
		// button, the desktop drawn.
		void UiFrame()
		{
			m_oTime.Increment(1.f / 60.f);
			m_pMgr->CallWindowUpdates(m_oTime);
			int const button = int(m_uFrame++ % 64) * 4;
			oCInt2 const mouse((button % c_iColumns) * c_iCellW + 20, (button / c_iColumns) * c_iCellH + 20);
			m_pMgr->_InjectMouseInformation(*m_pDesktop, mouse, oCUIMouseBtnStatus());
			Begin();
			m_oDrawer.RenderDesktopToView(*m_pDesktop, m_oView, nullptr, nullptr, false);
			End();
		}

		// The same quads and texts straight to the 2D module.
		void DirectFrame()
		{
			Begin();
			g_oGl2dRenderModule.SetMatrix(oCMatrix2::Identity);
			m_oDirect.Enable2dClipping(&m_oView, oCIntRect(0, 0, int32_t(c_uWidth), int32_t(c_uHeight)));
			oCInt2 cell[4];
			oCUISkiningInfo::ComputeCell(oCUISkiningInfo::c_iButtonTop, cell);
			oCColor const white = oColors::White;
			for (oSOp const& op : m_aOps)
			{
				switch (op.m_eKind)
				{
				case oSOp::Cell:
					m_oDirect.Draw2DSplitStretchBitmap(m_pAtlas, cell[0], cell[1], cell[2], cell[3], op.m_i2A, op.m_i2B, white);
					break;
				case oSOp::Text:
					m_oDirect.Draw2DTextInRect(op.m_sText, oCVec2(op.m_i2A), oCVec2(op.m_i2B), op.m_eH, oEGfxAlign::Center, oColors::Black,
						m_pFont, 1.f, false, nullptr);
					break;
				case oSOp::Quad:
					m_oDirect.Draw2DTexures(m_pAtlas, &op.m_oQuad, 1, true);
					break;
				}
			}
			m_oDirect.Disable2dClipping();
			End();
		}

		oCGlBenchContext m_oGl;
		bool m_bReady = false;
		oCTResourcePtr<oCRenderTarget> m_pTarget;
		oCTResourcePtr<oCTexture> m_pAtlas;
		oCTResourcePtr<oCFont> m_pFont;
		oCUIWindowMgr* m_pMgr = nullptr;
		oCUIDesktop* m_pDesktop = nullptr;
		oCGfxView m_oView;
		oCUiDrawer m_oDrawer;
		oC2dDrawer m_oDirect;
		std::vector<oSOp> m_aOps;
		oSTime m_oTime;
		unsigned m_uFrame = 0;
	};

	oSDesktop& Desktop()
	{
		static oSDesktop s_oDesktop;
		return s_oDesktop;
	}

	double DrawsPerFrame(void (oSDesktop::*frame)(), oSDesktop& d, unsigned frames)
	{
		g_oGl.ResetCounts();
		for (unsigned i = 0; i < frames; ++i)
			(d.*frame)();
		return double(g_oGl.GetCount(oCGlFunctions::eDrawArrays)) / double(frames);
	}

	void BenchUi(benchmark::State& state)
	{
		oSDesktop& d = Desktop();
		if (!d.m_bReady)
			return state.SkipWithError("no GL context or no 2D programs");
		// The wrap buffers and the batch grow once; every button is hovered once.
		for (int i = 0; i < 70; ++i)
			d.UiFrame();
		double const draws = DrawsPerFrame(&oSDesktop::UiFrame, d, 64);
		uint64_t const bytes = oCBasicAllocator::GetTotalAlloc();
		oTestCountingNew::Start();
		for (int i = 0; i < 100; ++i)
			d.UiFrame();
		unsigned const allocs = oTestCountingNew::Stop();
		double const allocBytes = double(oCBasicAllocator::GetTotalAlloc() - bytes);
		for (auto _ : state)
			d.UiFrame();
		state.counters["draws"] = draws;
		state.counters["drawnWindows"] = d.m_oDrawer.GetDrawnWindowCount();
		state.counters["allocs100"] = allocs;
		state.counters["allocBytes100"] = allocBytes;
	}

	void BenchDirect(benchmark::State& state)
	{
		oSDesktop& d = Desktop();
		if (!d.m_bReady)
			return state.SkipWithError("no GL context or no 2D programs");
		d.DirectFrame();
		double const draws = DrawsPerFrame(&oSDesktop::DirectFrame, d, 16);
		for (auto _ : state)
			d.DirectFrame();
		state.counters["draws"] = draws;
	}
} // namespace

BENCHMARK(BenchUi)->Name("UiDesktop/256Widgets/WindowTree")->Unit(benchmark::kMicrosecond);
BENCHMARK(BenchDirect)->Name("UiDesktop/256Widgets/Direct2d")->Unit(benchmark::kMicrosecond);
