// oCFont::BuildRects of an ASCII paragraph (4,000 and 40,000 glyphs, one
// line per 80 characters) beside a reference loop that does the same table
// lookup and quad fill with none of the layout's bookkeeping (modifier
// state, fallback chain, justification checks): the cost of those is the
// difference. DrawString of the same text through a counting 2D module
// reports its allocations over 100 steady calls (must be 0).
#include <benchmark/benchmark.h>

#include <string>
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

	// Stands in for the back end: it draws nothing and only records what reaches it.
	class oCCounting2dModule : public oI2dRenderModule
	{
	public:
		void InternalDraw2DTextures(oCTexture&, oC2dUvRect const* quads, unsigned count, bool) override
		{
			m_uQuads += count;
			// Reads only the last quad, so count must be at least 1: count - 1 on an unsigned 0
			// would wrap. BenchDrawString passes the sum to DoNotOptimize, which keeps this read
			// live.
			m_fSum += quads[count - 1].m_fLeft;
		}
		unsigned m_uQuads = 0;
		float m_fSum = 0.f;
	};

	struct oSFontBench
	{
		// Members are constructed in declaration order, so both modules exist before the
		// constructor body requests the texture and the font.
		oCBenchRenderModule m_oRender;
		oCCounting2dModule m_o2d;
		oCTResourcePtr<oCTexture> m_pPage;
		oCTResourcePtr<oCFont> m_pFont;

		oSFontBench()
		{
			oCGlobalFunction::Sort();
			oCGlobalFunction::InvokeAll(true, oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
			m_pPage = oCTexture::RequestEmpty(oCUInt2(256, 256), oCRscRequest(0));
			m_pPage->InstallResource();
			m_pFont = oCFont::Request(c_rrDynamicResourceRef, oCRscRequest(0));
			oCBmFont& bm = m_pFont->GrabBmFont();
			bm.m_uLineHeight = 19;
			bm.m_uBase = 15;
			for (uint32_t c = 32; c < 127; ++c)
			{
				oCBmFontChar* g = bm.AddChar(c);
				// Glyphs sit in 16 x 19 cells, 16 to a row: 'A' (65) lands at x = 16, y = 76.
				g->m_fX = float((c % 16) * 16);
				g->m_fY = float((c / 16) * 19);
				// The space gets zero width but still advances the pen, by 11.
				g->m_fWidth = c == 32 ? 0.f : 10.f;
				g->m_fHeight = 14.f;
				g->m_fXOffset = 1.f;
				g->m_fYOffset = 2.f;
				g->m_fXAdvance = 9.f + float(c % 3);
			}
			m_pFont->SetPageTexture(m_pPage);
		}
	};

	// Built on the first call and shared by the three benchmarks. Each calls it ahead of its timed
	// loop, so the setup stays out of the figures.
	oSFontBench& Bench()
	{
		static oSFontBench* s_pBench = new oSFontBench(); // lives for the run
		return *s_pBench;
	}

	// Printable ASCII words with a newline every 80 characters.
	std::string const& Text(unsigned glyphs)
	{
		static std::string s_a[2];
		// One cached string per size class, so alternating between 4,000 and 40,000 does not
		// rebuild the text. Another size in the same class rewrites the string that earlier
		// callers hold by reference.
		std::string& s = s_a[glyphs > 4000 ? 1 : 0];
		if (s.size() != glyphs)
		{
			s.clear();
			char const* const words = "the quick brown fox jumps over the lazy dog, 0123456789 ~ ";
			// Index 79 of each 80 is the newline, so 4,000 characters hold 50 newlines and 3,950
			// others. The modulus 58 is the length of words and must change with it.
			for (unsigned i = 0; s.size() < glyphs; ++i)
				s += (s.size() % 80 == 79) ? '\n' : words[i % 58];
		}
		return s;
	}

	void BenchBuildRects(benchmark::State& state)
	{
		oCFont const& font = *Bench().m_pFont;
		std::string const& text = Text(unsigned(state.range(0)));
		std::vector<oC2dUvRect> rects(text.size());
		oCTBuffer<oC2dUvRect> buffer(rects.data(), unsigned(rects.size()));
		oCFontDrawSettings const settings;
		unsigned count = 0;
		for (auto _ : state)
		{
			font.BuildRects(buffer, count, oCTStr<char>(text.data(), unsigned(text.size())), 10.f, 10.f, settings);
			benchmark::DoNotOptimize(rects.data());
		}
		state.counters["quads"] = count;
		state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
	}

	// The same lookup and fill with none of the layout's bookkeeping.
	void BenchReferenceLoop(benchmark::State& state)
	{
		oCBmFont const& bm = Bench().m_pFont->GetBmFont();
		std::string const& text = Text(unsigned(state.range(0)));
		// One slot per character is enough, since each character fills at most one quad.
		std::vector<oC2dUvRect> rects(text.size());
		oCColor const colour(1.f, 1.f, 1.f, 1.f);
		unsigned count = 0;
		for (auto _ : state)
		{
			float x = 10.f, y = 10.f;
			// Reset in each pass, so the counter reports the quads of one pass and the index stays
			// inside rects.
			count = 0;
			for (char const c : text)
			{
				// The cast to unsigned char stops a negative char from sign-extending into a huge
				// code.
				uint32_t const u = (unsigned char)c;
				if (u == '\n')
				{
					x = 10.f;
					// Must match the m_uLineHeight set in oSFontBench for the two loops to lay out
					// the same lines.
					y += 19.f;
					continue;
				}
				// The length test comes first so the table is not read past its end. A code
				// without a glyph is skipped and does not move the pen.
				if (u >= bm.m_auCodeTable.GetLength() || bm.m_auCodeTable[u] == 0xFFFFFFFFu)
					continue;
				oCBmFontChar const& g = bm.m_aChars[bm.m_auCodeTable[u]];
				oC2dUvRect& r = rects[count++];
				r.m_av2Uvs[0] = oCVec2(g.m_fULeft, g.m_fVTop);
				r.m_av2Uvs[1] = oCVec2(g.m_fURight, g.m_fVTop);
				r.m_av2Uvs[2] = oCVec2(g.m_fURight, g.m_fVBottom);
				r.m_av2Uvs[3] = oCVec2(g.m_fULeft, g.m_fVBottom);
				// Offsets shift the quad, not the pen. The first 't' has the pen at 10, spans 11
				// to 21, and its advance of 11 moves the pen to 21.
				r.m_fLeft = x + g.m_fXOffset;
				r.m_fTop = y + g.m_fYOffset;
				r.m_fRight = r.m_fLeft + g.m_fWidth;
				r.m_fBottom = r.m_fTop + g.m_fHeight;
				r.m_oColor = colour;
				x += g.m_fXAdvance;
			}
			benchmark::DoNotOptimize(rects.data());
		}
		state.counters["quads"] = count;
		state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
	}

	void BenchDrawString(benchmark::State& state)
	{
		oSFontBench& b = Bench();
		std::string const& text = Text(unsigned(state.range(0)));
		oCTStr<char> const str(text.data(), unsigned(text.size()));
		oCFontDrawSettings const settings;
		b.m_pFont->DrawString(str, 10.f, 10.f, settings); // warm-up: the shared buffers grow once
		b.m_o2d.Flush2DTextureBuffer();
		// Two counters are watched, the allocator's running byte total and the counted calls to
		// new, because memory could be taken through either.
		uint64_t const bytes = oCBasicAllocator::GetTotalAlloc();
		oTestCountingNew::Start();
		for (int i = 0; i < 100; ++i)
		{
			b.m_pFont->DrawString(str, 10.f, 10.f, settings);
			b.m_o2d.Flush2DTextureBuffer();
		}
		unsigned const allocs = oTestCountingNew::Stop();
		uint64_t const allocBytes = oCBasicAllocator::GetTotalAlloc() - bytes;
		// An error set before the timed loop makes the benchmark library skip that loop, so an
		// allocating DrawString gets no timing.
		if (allocs != 0 || allocBytes != 0)
			state.SkipWithError("a steady DrawString allocated");
		for (auto _ : state)
		{
			b.m_pFont->DrawString(str, 10.f, 10.f, settings);
			b.m_o2d.Flush2DTextureBuffer();
			benchmark::DoNotOptimize(b.m_o2d.m_fSum);
		}
		state.counters["allocs100"] = allocs;
		state.counters["allocBytes100"] = double(allocBytes);
		state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
	}
} // namespace

// The arguments are character counts, newlines included, and fall on either side of the 4,000
// split in Text.
BENCHMARK(BenchBuildRects)->Name("Font/BuildRects")->Arg(4000)->Arg(40000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BenchReferenceLoop)->Name("Font/ReferenceLoop")->Arg(4000)->Arg(40000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BenchDrawString)->Name("Font/DrawString")->Arg(4000)->Arg(40000)->Unit(benchmark::kMicrosecond);
