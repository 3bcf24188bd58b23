// Particle draws of the GLSL module on the headless driver: 10,000 quads
// rebuilt at every draw (the tank's "always" policy: dynamic buffers, the
// two sets alternating), beside a bare GL loop that streams the same bytes
// with one glBufferData and draws them through one vertex array. /1 of the
// bare loop also builds the quads with the same billboard builder first, so
// it is the same work without the module; /0 streams bytes built once. Tiny
// quads in a small frame keep the rasteriser out of the figures. Every
// iteration ends with glFinish. The module's draw should stay within 1.3x of
// the bare loop /1.
//
//   SDL_VIDEODRIVER=offscreen BenchGlslDrawParticles --benchmark_counters_tabular=true

#include "GlEngine/oGlBuffer.h"
#include "GlEngine/oGlBuiltinPrograms.h"
#include "GlEngine/oGlFunctions.h"
#include "GlEngine/oGlMeshBuffer.h"
#include "GlEngine/oGlRenderWindow.h"
#include "GlEngine/oGlStates.h"
#include "GlEngine/oGlsl.h"
#include "GlEngine/oGlslRenderModule.h"
#include "Kernel/Platform/oMac.h"
#include "Render/Draw/oDrawPrimitive.h"
#include "Render/Draw/oParticleBillboards.h"
#include "Render/Module/oRenderContext.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Shaders/oShader.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace
{
	constexpr unsigned c_uQuads = 10000;

	char const* const c_szVertex = R"(#version 330 core
in vec3 position;
in vec2 inUVs;
in vec4 inColor;
uniform mat4 world;
uniform mat4 viewProj;
out vec2 vUv;
out vec4 vColor;
void main()
{
	gl_Position = viewProj * (world * vec4(position, 1.0));
	vUv = inUVs;
	vColor = inColor;
}
)";
	char const* const c_szFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragOut;
void main() { fragOut = vColor * vec4(vUv, 1.0, 1.0); }
)";

	struct oSBenchParticleWorld
	{
		oSBenchParticleWorld()
		{
			setenv("SDL_VIDEODRIVER", "offscreen", 0);
			oMac::PreMain();
			m_pWindow = new oCGlRenderWindow();
			if (!m_pWindow->Create(nullptr, oCUInt2(64, 64), false, oCTStr<char>(), false, false))
				return;
			m_pWindow->SetCurrent();
			m_pWindow->GrabGlStates().Init();
			m_oModule.InitializeModule();
			m_oInfo.m_uProgram = oCGlInternalShader::CreateProgram(c_szVertex, c_szFragment);
			if (!m_oInfo.m_uProgram)
				return;
			m_oInfo.m_uSerial = oGlNewProgramSerial();
			m_oInfo.ReadLocationsFromProgram();
			m_pVariant = g_oShaderVariantLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
			m_pVariant->m_pApiData = &m_oInfo;
			g_oGl.UseProgram(m_oInfo.m_uProgram);
			float const identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
			g_oGl.UniformMatrix4fv(g_oGl.GetUniformLocation(m_oInfo.m_uProgram, "world"), 1, GL_FALSE, identity);
			g_oGl.UniformMatrix4fv(g_oGl.GetUniformLocation(m_oInfo.m_uProgram, "viewProj"), 1, GL_FALSE, identity);
			g_oGl.UseProgram(0);

			// Tiny quads scattered over the frame.
			uint32_t seed = 12345;
			auto next = [&seed] {
				seed = seed * 1664525u + 1013904223u;
				return float(seed >> 8) / float(1u << 24);
			};
			m_oTank.m_aParticles.SetLength(c_uQuads);
			for (unsigned i = 0; i < c_uQuads; ++i)
			{
				oCParticleTankSprite p;
				p.m_v3Pos = oCVec3(next() * 2.f - 1.f, next() * 2.f - 1.f, 0.f);
				p.m_v2HalfSize = oCVec2(0.005f, 0.005f);
				p.m_fLife = 1.f;
				p.m_fSubImage = c_fParticleNoFrame;
				p.m_oColor = oCColor(next(), next(), next(), 1.f);
				m_oTank.m_aParticles[i] = p;
			}
			m_oTank.m_uParticleCount = c_uQuads;
			m_oTank.m_eRebuildMode = oCParticleTank::ERebuildMode::Always;
			m_oModule.InstallParticleTank(m_oTank);
			m_oData.m_pTank = &m_oTank;
			m_oPrimitive.m_pParticleData = &m_oTank;
			m_bReady = true;
		}
		~oSBenchParticleWorld()
		{
			if (!m_bReady)
				return;
			m_oModule.UninstallParticleTank(m_oTank);
			m_pVariant->m_pApiData = nullptr; // the info is ours
			g_oGl.DeleteProgram(m_oInfo.m_uProgram);
		}

		oCGlRenderWindow* m_pWindow = nullptr;
		oCGlslRenderModule m_oModule;
		oGlslShaderInfo m_oInfo;
		oCTResourcePtr<oCShaderVariant> m_pVariant;
		oCParticleTank m_oTank;
		oSParticleDrawData m_oData;
		oCDrawPrimitiveEx m_oPrimitive;
		oCRenderContext m_oContext;
		bool m_bReady = false;
	};

	oSBenchParticleWorld& oBenchParticleWorld()
	{
		static oSBenchParticleWorld world;
		return world;
	}

	void SetBytes(benchmark::State& state)
	{
		state.SetBytesProcessed(int64_t(state.iterations()) * c_uQuads * 4 * sizeof(oCParticlesInterlacedVertex));
	}
}

static void BM_ModuleDrawParticles(benchmark::State& state)
{
	oSBenchParticleWorld& w = oBenchParticleWorld();
	if (!w.m_bReady)
	{
		state.SkipWithError("no GL context or program");
		return;
	}
	w.m_oModule.BindShaderVariant(*w.m_pVariant);
	w.m_oModule.DrawPrimitive(w.m_oPrimitive, &w.m_oContext, nullptr); // both sets once
	w.m_oModule.DrawPrimitive(w.m_oPrimitive, &w.m_oContext, nullptr);
	g_oGl.Finish();
	g_oGl.ResetCounts();
	for (auto _ : state)
	{
		w.m_oModule.DrawPrimitive(w.m_oPrimitive, &w.m_oContext, nullptr);
		g_oGl.Finish();
	}
	state.counters["glCalls"] = benchmark::Counter(double(g_oGl.GetTotalCount()), benchmark::Counter::kAvgIterations);
	state.counters["glGen"] = double(g_oGl.GetKindCount(oCGlFunctions::eKindCreate));
	w.m_oModule.UnBindShaderVariant(*w.m_pVariant);
	SetBytes(state);
}
BENCHMARK(BM_ModuleDrawParticles)->Unit(benchmark::kMicrosecond);

// The reference: one vertex array, one static index buffer, the vertex bytes
// streamed with glBufferData (orphaning) and drawn.
static void BM_BareStreamParticles(benchmark::State& state)
{
	oSBenchParticleWorld& w = oBenchParticleWorld();
	if (!w.m_bReady)
	{
		state.SkipWithError("no GL context or program");
		return;
	}
	bool const rebuild = state.range(0) != 0;
	std::vector<oCParticlesInterlacedVertex> vertices(4 * c_uQuads);
	std::vector<unsigned short> indices(6 * c_uQuads);
	oCParticleBillboardBuilder builder;
	builder.Rebuild(w.m_oData, vertices.data(), indices.data(), 2, w.m_oContext.m_m4InvView, true);
	GLuint vao = 0, buffers[2] = {};
	g_oGl.GenVertexArrays(1, &vao);
	g_oGl.GenBuffers(2, buffers);
	g_oGl.BindVertexArray(vao);
	g_oGl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
	g_oGl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
	g_oGl.BindBuffer(GL_ARRAY_BUFFER, buffers[0]);
	GLsizeiptr const bytes = GLsizeiptr(vertices.size() * sizeof(oCParticlesInterlacedVertex));
	g_oGl.BufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
	struct
	{
		unsigned m_uIndex, m_uComponents, m_uOffset;
	} const attributes[] = {{0, 3, 40}, {6, 4, 0}, {2, 2, 28}};
	for (auto const& a : attributes)
	{
		GLint const location = w.m_oInfo.m_aiLocations[a.m_uIndex];
		if (location < 0)
			continue;
		g_oGl.VertexAttribPointer(GLuint(location), GLint(a.m_uComponents), GL_FLOAT, GL_FALSE, 76,
			reinterpret_cast<void const*>(uintptr_t(a.m_uOffset)));
		g_oGl.EnableVertexAttribArray(GLuint(location));
	}
	g_oGl.BindVertexArray(0);
	g_oGl.BindBuffer(GL_ARRAY_BUFFER, 0);
	g_oGl.UseProgram(w.m_oInfo.m_uProgram);
	for (auto _ : state)
	{
		if (rebuild)
			builder.Rebuild(w.m_oData, vertices.data(), nullptr, 2, w.m_oContext.m_m4InvView, true);
		g_oGl.BindBuffer(GL_ARRAY_BUFFER, buffers[0]);
		g_oGl.BufferData(GL_ARRAY_BUFFER, bytes, vertices.data(), GL_STREAM_DRAW);
		g_oGl.BindVertexArray(vao);
		g_oGl.DrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_SHORT, nullptr);
		g_oGl.BindVertexArray(0);
		g_oGl.Finish();
	}
	g_oGl.UseProgram(0);
	g_oGl.DeleteVertexArrays(1, &vao);
	g_oGl.DeleteBuffers(2, buffers);
	SetBytes(state);
}
BENCHMARK(BM_BareStreamParticles)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
