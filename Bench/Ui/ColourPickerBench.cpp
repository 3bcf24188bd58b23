// The colour pick window's palette: the 256 x 256 saturation/value image of
// one hue recomputed into the palette texture's pixels (lock, every pixel's
// HSV to 8-bit RGBA, unlock; the texture not installed, so no upload),
// beside a plain serial loop of the same conversions into a buffer. The
// upload of the palette to GL (Mesa llvmpipe, SDL's offscreen driver) is
// measured apart: the texture installed, its pixels marked changed and
// unlocked, then glFinish.
//
//     taskset -c 3 build/bench/Bench/BenchColourPicker --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "GlBenchContext.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Numbers/oColor.h"
#include "Render/Materials/oTexture.h"
#include "Ui/Editor/Colour/oUIColorPickWindow.h"

namespace
{
	constexpr unsigned c_uSide = 256;

	// Hues stepped so that no two consecutive runs share one.
	float oNextHue(unsigned& i) { return float((i++ * 37u) % 256u) / 255.f; }
} // namespace

static void BM_PaletteRecompute(benchmark::State& state)
{
	oCColorPickWindow* pick = oNew<oCColorPickWindow>();
	if (pick->GetPaletteTexture() == nullptr)
		return state.SkipWithError("no palette texture");
	unsigned i = 0;
	for (auto _ : state)
	{
		pick->SetCurrentHSV(oNextHue(i), 0.5f, 0.5f, false, false);
		pick->RecomputeColorPalette();
		benchmark::DoNotOptimize(pick->GetPaletteTexture()->GetRawPixels(32));
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * c_uSide * c_uSide);
	oDelete(pick);
}
BENCHMARK(BM_PaletteRecompute)->Unit(benchmark::kMicrosecond);

static void BM_PaletteSerialReference(benchmark::State& state)
{
	std::vector<uint8_t> pixels(size_t(c_uSide) * c_uSide * 4);
	unsigned i = 0;
	for (auto _ : state)
	{
		float const hue = oNextHue(i);
		uint8_t* p = pixels.data();
		for (unsigned y = 0; y < c_uSide; ++y)
			for (unsigned x = 0; x < c_uSide; ++x, p += 4)
			{
				oCColor c(0.f, 0.f, 0.f, 1.f);
				c.SetFromHSV(hue, float(x) / 255.f, 1.f - float(y) / 255.f);
				oCColor4u const u(c);
				p[0] = u.m_uR, p[1] = u.m_uG, p[2] = u.m_uB, p[3] = u.m_uA;
			}
		benchmark::DoNotOptimize(pixels.data());
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * c_uSide * c_uSide);
}
BENCHMARK(BM_PaletteSerialReference)->Unit(benchmark::kMicrosecond);

static void BM_PaletteUploadGl(benchmark::State& state)
{
	oCGlBenchContext gl;
	if (!gl.Open())
		return state.SkipWithError("no GL context");
	{
		oCColorPickWindow* pick = oNew<oCColorPickWindow>();
		oCTexture* texture = pick->GetPaletteTexture();
		if (texture != nullptr && !texture->IsInstalled())
			texture->InstallResource();
		if (texture == nullptr || !texture->IsInstalled())
		{
			oDelete(pick);
			gl.Close();
			return state.SkipWithError("the palette could not be installed");
		}
		for (auto _ : state)
		{
			texture->Lock();
			texture->InvalidateAllLockFlags();
			texture->Unlock();
			g_oGl.Finish();
		}
		state.SetBytesProcessed(int64_t(state.iterations()) * c_uSide * c_uSide * 4);
		oDelete(pick);
	}
	gl.Close();
}
BENCHMARK(BM_PaletteUploadGl)->Unit(benchmark::kMicrosecond)->UseRealTime();
