// GLSL variants on Mesa llvmpipe (SDL's offscreen driver): a compile and link
// per variant against a load from the program-binary cache, and a built-in
// 2D draw, with the GL objects it makes per draw as a counter (expected 0).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "GlBenchContext.h"
#include "GlEngine/oGlBuiltinPrograms.h"
#include "GlEngine/oGlFunctions.h"
#include "GlEngine/oGlRenderWindow.h"
#include "GlEngine/oGlsl.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Platform/oMac.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Shaders/oShader.h"
#include "Resource/oArchive.h"

namespace
{
	// One headless context and a resource root with the game's shaders, for
	// the whole run.
	struct oSGlslBenchWorld
	{
		oSGlslBenchWorld()
		{
			setenv("SDL_VIDEODRIVER", "offscreen", 0);
			// The driver allocates and frees large blocks per program; the heap
			// keeps them instead of returning them to the system each time, which
			// on virtual machines costs more than the work measured.
			mallopt(M_TRIM_THRESHOLD, 1 << 30);
			mallopt(M_TOP_PAD, 256 << 20);
			mallopt(M_MMAP_THRESHOLD, 1 << 30);
			// Mesa's own shader cache starts empty, so that a build compiles.
			char mesaPattern[] = "/tmp/tarn-bench-mesa-XXXXXX";
			m_sMesaCache = mkdtemp(mesaPattern);
			setenv("MESA_SHADER_CACHE_DIR", m_sMesaCache.c_str(), 1);
			m_bReady = m_oGl.Open(false);
			if (!m_bReady)
				return;
			m_pShader = oCShader::Request(c_rrDynamicResourceRef, oCRscRequest(0));
			m_pShader->m_pEntry = g_oArchiveManager.FindArchiveEntry(oCResourceRef("shaders", "u_Diffuse.px.ot"));
			m_pVariant = g_oShaderVariantLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
			m_pVariant->m_oWord = oCShaderCompileParam(0);
			m_pVariant->m_pShader = m_pShader.Get();
		}
		~oSGlslBenchWorld()
		{
			if (m_bReady)
			{
				m_oBuilder.UninstallShaderVariant(*m_pVariant);
				m_pShader->m_pEntry = nullptr;
				m_pVariant.Clear();
				m_pShader.Clear();
			}
			m_oGl.Close();
			std::error_code error;
			std::filesystem::remove_all(m_sMesaCache, error);
		}
		oCGlBenchContext m_oGl;
		bool m_bReady = false;
		std::string m_sMesaCache;
		oCGlslShaderBuilder m_oBuilder;
		oCTResourcePtr<oCShader> m_pShader;
		oCTResourcePtr<oCShaderVariant> m_pVariant;
	};

	oSGlslBenchWorld& World()
	{
		static oSGlslBenchWorld s_oWorld;
		return s_oWorld;
	}
} // namespace

static void BM_GlslCompileAndLink(benchmark::State& state)
{
	oSGlslBenchWorld& world = World();
	if (!world.m_bReady)
		return state.SkipWithError("no GL context");
	world.m_oBuilder.InitializeCache(false);
	// Each build another word (another define block), so no cache of the
	// driver's serves it: 4096 distinct valid words.
	oCShaderCompileParam::EField const flags[] = {oCShaderCompileParam::UserFlags0, oCShaderCompileParam::UserFlags1,
		oCShaderCompileParam::UserFlags2, oCShaderCompileParam::UserFlags3, oCShaderCompileParam::NormalMap,
		oCShaderCompileParam::OffsetMapping, oCShaderCompileParam::CustomizeOutColor, oCShaderCompileParam::FixedPipelineInputs,
		oCShaderCompileParam::LinearFog, oCShaderCompileParam::AdditiveFog, oCShaderCompileParam::BinaryDiscard,
		oCShaderCompileParam::Skinning};
	unsigned serial = 0;
	for (auto _ : state)
	{
		oCShaderCompileParam word(0);
		for (unsigned b = 0; b < 12; ++b)
			word.Set(flags[b], (serial >> b) & 1u);
		serial = (serial + 1) & 4095u;
		world.m_pVariant->m_oWord = word;
		if (!world.m_oBuilder.InstallShaderVariant(*world.m_pVariant))
			return state.SkipWithError("the variant does not build");
		world.m_oBuilder.UninstallShaderVariant(*world.m_pVariant);
	}
}
BENCHMARK(BM_GlslCompileAndLink)->Unit(benchmark::kMillisecond);

static void BM_GlslCacheHit(benchmark::State& state)
{
	oSGlslBenchWorld& world = World();
	if (!world.m_bReady)
		return state.SkipWithError("no GL context");
	world.m_oBuilder.InitializeCache(true);
	world.m_pVariant->m_oWord = oCShaderCompileParam(0);
	if (world.m_oBuilder.GetBinaryFormats().IsEmpty())
		return state.SkipWithError("no program-binary format");
	world.m_oBuilder.InstallShaderVariant(*world.m_pVariant); // writes the cache file
	world.m_oBuilder.UninstallShaderVariant(*world.m_pVariant);
	g_oGl.ResetCounts();
	for (auto _ : state)
	{
		if (!world.m_oBuilder.InstallShaderVariant(*world.m_pVariant))
			return state.SkipWithError("the cached variant does not load");
		world.m_oBuilder.UninstallShaderVariant(*world.m_pVariant);
	}
	state.counters["compiles"] = double(g_oGl.GetCount(oCGlFunctions::eCompileShader));
}
BENCHMARK(BM_GlslCacheHit)->Unit(benchmark::kMillisecond);

static void BM_BuiltinDraw2dLines(benchmark::State& state)
{
	oSGlslBenchWorld& world = World();
	if (!world.m_bReady)
		return state.SkipWithError("no GL context");
	static char const* const vertex =
		"#version 330 core\nin vec2 vPosition;\nin vec4 vColor;\nuniform mat4 m4transform;\nout vec4 c;\n"
		"void main() { c = vColor; gl_Position = vec4(vPosition, 0.0, 1.0) * m4transform; }\n";
	static char const* const fragment = "#version 330 core\nin vec4 c;\nout vec4 o;\nvoid main() { o = c; }\n";
	oCGlInternalShader shader;
	if (!shader.Load(vertex, fragment))
		return state.SkipWithError("the built-in program does not build");
	shader.Bind();
	float positions[64 * 4];
	float colors[64 * 8];
	for (unsigned i = 0; i < 64 * 4; ++i)
		positions[i] = float(i % 7) / 7.f - 0.5f;
	for (float& c : colors)
		c = 1.f;
	shader.Draw2dUnindexedLines(64, positions, colors, nullptr);
	g_oGl.Finish();
	g_oGl.ResetCounts();
	for (auto _ : state)
		shader.Draw2dUnindexedLines(64, positions, colors, nullptr);
	g_oGl.Finish();
	state.counters["glObjectsPerDraw"] = double(g_oGl.GetKindCount(oCGlFunctions::eKindCreate)) / double(state.iterations());
	state.counters["glCallsPerDraw"] = double(g_oGl.GetTotalCount()) / double(state.iterations());
	shader.Unload();
	oCGlInternalShader::FreeShared();
}
BENCHMARK(BM_BuiltinDraw2dLines);
