// Textures: reading a cooked 2048 × 2048 RGBA8 texture with its full mip
// chain from the binary object form, against one read of the same bytes into
// a fresh block; oImage::DownScaleHalf of 2048 × 2048, against a plain
// integer 2 × 2 average of the same pixels; and the GL install of a 2048²
// texture against a bare glTexImage2D (SDL_VIDEODRIVER=offscreen).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "Files/oStream.h"
#include "GlEngine/oGlFunctions.h"
#include "GlEngine/oGlRenderModule.h"
#include "GlEngine/oGlRenderWindow.h"
#include "Kernel/Platform/oMac.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Render/Materials/oImage.h"
#include "Render/Materials/oTexture.h"
#include "Serialization/oSerializer.h"
#include "Kernel/Runtime/oStartupOrder.h"

namespace
{
	constexpr uint32_t c_uSide = 2048;

	void StartRegistry()
	{
		static bool const s_bStarted = [] {
			oCGlobalFunction::Sort();
			oCGlobalFunction::InvokeAll(true, oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
			return true;
		}();
		(void)s_bStarted;
	}

	void FillImage(oCImage& image, uint32_t side)
	{
		image.SetSize(oCUInt2(side, side));
		uint32_t seed = 12345;
		for (uint64_t i = 0, n = uint64_t(side) * side; i < n; ++i)
		{
			seed = seed * 1664525u + 1013904223u;
			image.GetData()[i] = oCColor4u(seed);
		}
	}

	// The stored bytes of a 2048² texture with mips down to 1 × 1.
	oCMemoryBinaryStream const& CookedTexture()
	{
		static std::unique_ptr<oCMemoryBinaryStream> s_pStream = [] {
			StartRegistry();
			oCImage image;
			FillImage(image, c_uSide);
			oCTexture texture;
			texture._SetDimensions(oCUInt2(c_uSide, c_uSide));
			std::memcpy(texture.GetOrAllocPixelsRaw(4, 4), image.GetData(), size_t(c_uSide) * c_uSide * 4);
			oCTBuffer2<oCColor4u const> level = image.GetPixels();
			while (level.m_uWidth >= 2)
			{
				oCTextureMip& mip = texture.GrabMips().Add();
				mip = oCTextureMip(level.m_uWidth / 2 * (level.m_uHeight / 2) * 4);
				oCTBuffer2<oCColor4u> const out(static_cast<oCColor4u*>(mip.m_pData), level.m_uWidth / 2, level.m_uHeight / 2);
				oImage::DownScaleHalf(level, out);
				level = out;
			}
			auto stream = std::make_unique<oCMemoryBinaryStream>();
			oISerializable::SaveContentToBinaryStream(texture, *stream);
			return stream;
		}();
		return *s_pStream;
	}
} // namespace

static void BM_TextureReadCooked(benchmark::State& state)
{
	oCMemoryBinaryStream stream;
	oCMemoryBinaryStream const& cooked = CookedTexture();
	stream.Write(cooked.GetContent().GetData(), cooked.GetContent().GetLength());
	for (auto _ : state)
	{
		stream.SeekToBeginning();
		oCTexture texture;
		if (!oISerializable::LoadContentFromBinaryStream(texture, stream))
			state.SkipWithError("the cooked texture did not read");
		benchmark::DoNotOptimize(texture.GetRawPixels());
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * cooked.GetContent().GetLength());
}
BENCHMARK(BM_TextureReadCooked)->Unit(benchmark::kMillisecond);

// The reference: the same bytes read once into a block allocated for them.
static void BM_TextureReadBytesReference(benchmark::State& state)
{
	oCMemoryBinaryStream const& cooked = CookedTexture();
	size_t const size = cooked.GetContent().GetLength();
	for (auto _ : state)
	{
		std::unique_ptr<uint8_t[]> block(new uint8_t[size]);
		std::memcpy(block.get(), cooked.GetContent().GetData(), size);
		benchmark::DoNotOptimize(block.get());
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}
BENCHMARK(BM_TextureReadBytesReference)->Unit(benchmark::kMillisecond);

static void BM_DownScaleHalf(benchmark::State& state)
{
	oCImage source, half;
	FillImage(source, c_uSide);
	half.SetSize(oCUInt2(c_uSide / 2, c_uSide / 2));
	for (auto _ : state)
	{
		oImage::DownScaleHalf(source.GetPixels(), half.GetPixels());
		benchmark::DoNotOptimize(half.GetData());
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * c_uSide * c_uSide / 4);
}
BENCHMARK(BM_DownScaleHalf)->Unit(benchmark::kMillisecond);

// The reference: (a + b + c + d) / 4 per channel in integers.
static void BM_DownScaleHalfIntegerReference(benchmark::State& state)
{
	oCImage source, half;
	FillImage(source, c_uSide);
	half.SetSize(oCUInt2(c_uSide / 2, c_uSide / 2));
	uint32_t const w = c_uSide / 2;
	for (auto _ : state)
	{
		uint8_t const* in = reinterpret_cast<uint8_t const*>(source.GetData());
		uint8_t* out = reinterpret_cast<uint8_t*>(half.GetData());
		for (uint32_t y = 0; y < w; ++y)
		{
			uint8_t const* r0 = in + size_t(2 * y) * c_uSide * 4;
			uint8_t const* r1 = r0 + size_t(c_uSide) * 4;
			uint8_t* o = out + size_t(y) * w * 4;
			for (uint32_t x = 0; x < w * 4; ++x)
			{
				uint32_t const c = x & 3, p = (x >> 2) * 8 + c;
				o[x] = uint8_t((r0[p] + r0[p + 4] + r1[p] + r1[p + 4]) >> 2);
			}
		}
		benchmark::DoNotOptimize(half.GetData());
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * c_uSide * c_uSide / 4);
}
BENCHMARK(BM_DownScaleHalfIntegerReference)->Unit(benchmark::kMillisecond);

// --- GL install ---------------------------------------------------------------------------------
// A 2048² RGBA8 install through the render module (no mips asked, so it is
// the level-0 upload with its parameters) and its uninstall, against a bare
// glGenTextures, glTexImage2D of the same pixels and glDeleteTextures on the
// headless Mesa context. Both finish the GL queue each iteration.

namespace
{
	struct oSBenchGlContext
	{
		oSBenchGlContext()
		{
			setenv("SDL_VIDEODRIVER", "offscreen", 0);
			StartRegistry();
			oMac::PreMain();
			m_pWindow = new oCGlRenderWindow();
			if (!m_pWindow->Create(nullptr, oCUInt2(64, 64), false, oCTStr<char>(), false, false)) return;
			m_pWindow->SetCurrent();
			m_oModule.InitializeModule();
			m_bReady = true;
		}
		oCGlRenderWindow* m_pWindow = nullptr; // lives for the run: the context outlasts the benchmarks
		oIGlRenderModule m_oModule;
		bool m_bReady = false;
	};

	oSBenchGlContext& BenchGl()
	{
		static oSBenchGlContext* s_pContext = new oSBenchGlContext();
		return *s_pContext;
	}

	std::vector<uint8_t> const& BenchPixels()
	{
		static std::vector<uint8_t> const s_aPixels = [] {
			oCImage image;
			FillImage(image, c_uSide);
			uint8_t const* p = reinterpret_cast<uint8_t const*>(image.GetData());
			return std::vector<uint8_t>(p, p + size_t(c_uSide) * c_uSide * 4);
		}();
		return s_aPixels;
	}
} // namespace

static void BM_GlInstallTextureRgba8(benchmark::State& state)
{
	oSBenchGlContext& gl = BenchGl();
	if (!gl.m_bReady) return state.SkipWithError("no GL context");
	std::vector<uint8_t> const& pixels = BenchPixels();
	oCTexture texture;
	texture.m_oRequest = oCRscRequest(oCTexture::c_uRqNoMips);
	texture._SetDimensions(oCUInt2(c_uSide, c_uSide));
	texture._SetLockedPixels(const_cast<uint8_t*>(pixels.data()), pixels.size());
	texture.InvalidateAllLockFlags();
	for (auto _ : state)
	{
		if (!gl.m_oModule.InstallTexture(texture)) return state.SkipWithError("the install failed");
		g_oGl.Finish();
		gl.m_oModule.UninstallTexture(texture);
	}
	texture._SetLockedPixels(nullptr, 0);
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pixels.size()));
}
BENCHMARK(BM_GlInstallTextureRgba8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: the bare upload of the same bytes.
static void BM_GlTexImage2DReference(benchmark::State& state)
{
	oSBenchGlContext& gl = BenchGl();
	if (!gl.m_bReady) return state.SkipWithError("no GL context");
	std::vector<uint8_t> const& pixels = BenchPixels();
	for (auto _ : state)
	{
		GLuint name = 0;
		g_oGl.GenTextures(1, &name);
		g_oGl.BindTexture(GL_TEXTURE_2D, name);
		g_oGl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, c_uSide, c_uSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
		g_oGl.Finish();
		g_oGl.DeleteTextures(1, &name);
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pixels.size()));
}
BENCHMARK(BM_GlTexImage2DReference)->Unit(benchmark::kMillisecond)->UseRealTime();
