// A menu-like 2D frame through oI2dRenderModule: a backdrop, eight
// nine-slice buttons each with an icon and a label, and a title, drawn in
// the order a window tree draws them (so the texture changes between
// widgets). Counters: back-end draws and the texture-and-blend runs of the
// calls (they must be equal: the batch merges exactly the runs), quads per
// frame, and the allocations and allocator bytes of 100 steady frames (both
// must be 0). The reference hands the same quads, already built, to the back
// end once per run: the cost of the batching and layout is the difference.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Render/2d/o2dRenderModule.h"
#include "Render/2d/oFont.h"
#include "Render/Materials/oTexture.h"
#include "Support/CountingNew.h"
#include "Kernel/Runtime/oStartupOrder.h"

namespace
{
	class oCBenchRenderModule : public oIRenderModule
	{
	public:
		oCTStr<char> GetName() const override { return oCTStrLiteral<char>("BenchRenderModule"); }
	};

	// Counts what reaches the back end and touches the quads as an upload would.
	class oCCounting2dModule : public oI2dRenderModule
	{
	public:
		void InternalDraw2DTextures(oCTexture&, oC2dUvRect const* quads, unsigned count, bool) override
		{
			++m_uDraws;
			m_uQuads += count;
			for (unsigned i = 0; i < count; ++i)
				m_fSum += quads[i].m_fLeft + quads[i].m_av2Uvs[2].m_fX;
		}
		unsigned m_uDraws = 0;
		unsigned m_uQuads = 0;
		float m_fSum = 0.f;
	};

	struct oSMenu
	{
		oCBenchRenderModule m_oRender;
		std::unique_ptr<oCCounting2dModule> m_p2d = std::make_unique<oCCounting2dModule>();
		oCTResourcePtr<oCTexture> m_pBackdrop, m_pFrame, m_pIcons, m_pPage;
		oCTResourcePtr<oCFont> m_pFont;

		oSMenu()
		{
			oCGlobalFunction::Sort();
			oCGlobalFunction::InvokeAll(true, oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
			m_pBackdrop = Make(512, 512);
			m_pFrame = Make(64, 64);
			m_pIcons = Make(256, 256);
			m_pPage = Make(256, 256);
			m_pFont = oCFont::Request(c_rrDynamicResourceRef, oCRscRequest(0));
			oCBmFont& bm = m_pFont->GrabBmFont();
			bm.m_uLineHeight = 20;
			bm.m_uBase = 16;
			for (uint32_t c = 32; c < 127; ++c)
			{
				oCBmFontChar* g = bm.AddChar(c);
				g->m_fX = float((c % 16) * 16);
				g->m_fY = float((c / 16) * 20);
				g->m_fWidth = 12.f;
				g->m_fHeight = 18.f;
				g->m_fXAdvance = 13.f;
			}
			m_pFont->SetPageTexture(m_pPage);
		}
		oCTResourcePtr<oCTexture> Make(unsigned w, unsigned h)
		{
			oCTResourcePtr<oCTexture> t = oCTexture::RequestEmpty(oCUInt2(w, h), oCRscRequest(0));
			t->InstallResource();
			return t;
		}
	};

	oSMenu& Menu()
	{
		static oSMenu* s_pMenu = new oSMenu(); // lives for the run
		return *s_pMenu;
	}

	char const* const c_aszLabels[8] = {"New game", "Continue", "Chapters", "Costumes", "Shop", "Options", "Credits", "Quit"};

	void DrawFrame(oSMenu& m, oI2dRenderModule& r)
	{
		oC2dUvRect backdrop;
		backdrop.m_fRight = 1280.f;
		backdrop.m_fBottom = 720.f;
		r.Draw2DTexure(m.m_pBackdrop, backdrop, false);
		r.Draw2DText(oCTStrLiteral<char>("TARN"), oCVec2(560, 60), oCColor(1, 1, 1, 1), m.m_pFont, 3.f, nullptr);
		for (int i = 0; i < 8; ++i)
		{
			int const y = 200 + i * 56;
			r.Draw2DSplitBitmap(m.m_pFrame, oCInt2(0, 0), oCInt2(16, 16), oCInt2(48, 48), oCInt2(64, 64), oCInt2(16, 16), oCInt2(304, 32),
				oCInt2(480, y), oCInt2(800, y + 48), oCUInt2(0, 1), oCColor(1, 1, 1, 1));
			oC2dUvRect icon;
			icon.m_fLeft = 490.f, icon.m_fTop = float(y + 8), icon.m_fRight = 522.f, icon.m_fBottom = float(y + 40);
			r.Draw2DTexure(m.m_pIcons, icon, true);
			r.Draw2DTextInRect(oCTStr<char>(c_aszLabels[i]), oCVec2(530, float(y)), oCVec2(260, 48), oEGfxAlign::Center, oEGfxAlign::Center,
				oCColor(1, 1, 1, 1), m.m_pFont, 1.f, false, nullptr);
		}
		r.Flush2DTextureBuffer();
	}

	// The reference: every quad of the frame, recorded once, handed to the
	// back end per run.
	struct oSRun
	{
		oCTexture* m_pTexture;
		bool m_bBlend;
		std::vector<oC2dUvRect> m_aQuads;
	};
	class oCRecordingRuns : public oI2dRenderModule
	{
	public:
		explicit oCRecordingRuns(bool registerInstance) : oI2dRenderModule(registerInstance) {}
		void InternalDraw2DTextures(oCTexture& t, oC2dUvRect const* q, unsigned n, bool b) override
		{
			m_aRuns.push_back(oSRun{&t, b, std::vector<oC2dUvRect>(q, q + n)});
		}
		std::vector<oSRun> m_aRuns;
	};

	std::vector<oSRun> const& FrameRuns()
	{
		static std::vector<oSRun> const s_aRuns = [] {
			oCRecordingRuns recorder(false);
			DrawFrame(Menu(), recorder);
			return std::move(recorder.m_aRuns);
		}();
		return s_aRuns;
	}

	void BenchMenuFrame(benchmark::State& state)
	{
		oSMenu& m = Menu();
		// Runs of consecutive quads sharing texture and blending, whatever
		// the draws that carried them.
		unsigned runs = 0;
		std::vector<oSRun> const& draws = FrameRuns();
		for (size_t i = 0; i < draws.size(); ++i)
			runs += i == 0 || draws[i].m_pTexture != draws[i - 1].m_pTexture || draws[i].m_bBlend != draws[i - 1].m_bBlend ? 1 : 0;
		DrawFrame(m, *m.m_p2d); // warm-up: the caches grow once
		m.m_p2d->m_uDraws = 0;
		m.m_p2d->m_uQuads = 0;
		uint64_t const bytes = oCBasicAllocator::GetTotalAlloc();
		oTestCountingNew::Start();
		for (int i = 0; i < 100; ++i)
			DrawFrame(m, *m.m_p2d);
		unsigned const allocs = oTestCountingNew::Stop();
		uint64_t const allocBytes = oCBasicAllocator::GetTotalAlloc() - bytes;
		unsigned const drawsPerFrame = m.m_p2d->m_uDraws / 100;
		unsigned const quadsPerFrame = m.m_p2d->m_uQuads / 100;
		if (drawsPerFrame != runs || allocs != 0 || allocBytes != 0)
			state.SkipWithError("draws differ from the runs, or the steady frame allocated");
		for (auto _ : state)
		{
			DrawFrame(m, *m.m_p2d);
			benchmark::DoNotOptimize(m.m_p2d->m_fSum);
		}
		state.counters["draws"] = drawsPerFrame;
		state.counters["runs"] = runs;
		state.counters["quads"] = quadsPerFrame;
		state.counters["allocs100"] = allocs;
		state.counters["allocBytes100"] = double(allocBytes);
	}

	void BenchHandedRuns(benchmark::State& state)
	{
		oSMenu& m = Menu();
		std::vector<oSRun> const& runs = FrameRuns();
		for (auto _ : state)
		{
			for (oSRun const& run : runs)
				m.m_p2d->InternalDraw2DTextures(*run.m_pTexture, run.m_aQuads.data(), unsigned(run.m_aQuads.size()), run.m_bBlend);
			benchmark::DoNotOptimize(m.m_p2d->m_fSum);
		}
		state.counters["runs"] = double(runs.size());
	}
} // namespace

BENCHMARK(BenchMenuFrame)->Name("Render2d/MenuFrame")->Unit(benchmark::kMicrosecond);
BENCHMARK(BenchHandedRuns)->Name("Render2d/HandedRunsReference")->Unit(benchmark::kMicrosecond);
