// The GL 2D module on Mesa llvmpipe (SDL's offscreen driver), drawing into a
// 320 x 240 render target: a menu-like frame of quads in 8 texture runs (250
// quads of 16 x 12 pixels each, blended, handed one at a time as a window
// tree hands them), beside a hand-written GL loop with the same built-in
// program that uploads each run's vertices with one glBufferData and draws
// it with one glDrawArrays. Each frame ends with glFinish, so the figures
// include llvmpipe's rasterisation. Counters: draws per frame, and the
// allocations and allocator bytes of 100 steady frames (expected 0). The
// 20,000-quad frame is reported only (the batch holds 1024 quads, so a run
// of 2,500 is three draws).
//
//     taskset -c 3 build/bench/Bench/BenchGl2d --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "GlBenchContext.h"
#include "GlEngine/oGl2dRenderModule.h"
#include "GlEngine/oGlBuffer.h"
#include "GlEngine/oGlFunctions.h"
#include "Kernel/Containers/oAlloc.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Support/CountingNew.h"

namespace
{
	constexpr unsigned c_uRuns = 8;
	constexpr unsigned c_uWidth = 320, c_uHeight = 240;

	struct oSMenu2d
	{
		oSMenu2d()
		{
			m_bReady = m_oGl.Open();
			if (!m_bReady)
				return;
			m_pTarget = oGlBench2dTarget(oCUInt2(c_uWidth, c_uHeight));
			m_bReady = bool(m_pTarget);
			for (unsigned r = 0; r < c_uRuns; ++r)
				m_apTextures.push_back(
					oGlBenchFilledTexture(oCUInt2(32u, 32u), oCColor(float(r) / c_uRuns, 0.6f, 1.f - float(r) / c_uRuns, 0.8f)));
			g_oGl.GenVertexArrays(1, &m_uVao);
			g_oGl.GenBuffers(1, &m_uBuffer);
		}
		~oSMenu2d()
		{
			if (m_oGl.m_pModule)
			{
				g_oGl.DeleteBuffers(1, &m_uBuffer);
				g_oGl.DeleteVertexArrays(1, &m_uVao);
				g_oGl2dRenderModule.FreeModuleResources();
				m_apTextures.clear();
				m_pTarget.Clear();
			}
			m_oGl.Close();
		}

		// The quads of a frame: quadsPerRun quads per run, in rows across the target.
		void Layout(unsigned quadsPerRun)
		{
			m_aQuads.assign(c_uRuns, std::vector<oC2dUvRect>());
			unsigned i = 0;
			for (std::vector<oC2dUvRect>& run : m_aQuads)
				for (unsigned k = 0; k < quadsPerRun; ++k, ++i)
				{
					oC2dUvRect q;
					float const x = float((i * 7) % (c_uWidth - 16)), y = float((i * 13 / 5) % (c_uHeight - 12));
					q.m_fLeft = x, q.m_fTop = y, q.m_fRight = x + 16.f, q.m_fBottom = y + 12.f;
					q.m_oColor = oCColor(1.f, 1.f, 1.f, 0.9f);
					run.push_back(q);
				}
			m_aVertices.resize(size_t(quadsPerRun) * 6);
		}

		void Begin()
		{
			m_oGl.m_pModule->BeginRenderingUiOnView(oCUInt2(c_uWidth, c_uHeight));
			m_oGl.m_pModule->SetRenderTarget(m_pTarget.Get());
		}

		void ModuleFrame()
		{
			Begin();
			for (unsigned r = 0; r < c_uRuns; ++r)
				for (oC2dUvRect const& q : m_aQuads[r])
					g_oGl2dRenderModule.Draw2DTexure(m_apTextures[r], q, true);
			m_oGl.m_pModule->EndRenderingUiOnView();
			g_oGl.Finish();
		}

		// What the module sends, written by hand: the program once, then per
		// run the texture, one upload of its interleaved vertices and one draw.
		void HandFrame()
		{
			Begin();
			oCGlInternalShader const& program = g_oShaderTextureColor;
			program.Bind();
			program.SetTransformMatrix(g_m2WorldViewProjMatrix2d);
			g_oGl.BindVertexArray(m_uVao);
			g_oGl.BindBuffer(GL_ARRAY_BUFFER, m_uBuffer);
			GLsizei const stride = GLsizei(sizeof(oCGlInternal2dData));
			g_oGl.VertexAttribPointer(GLuint(program.GetPositionAttribute()), 2, GL_FLOAT, GL_FALSE, stride, nullptr);
			g_oGl.EnableVertexAttribArray(GLuint(program.GetPositionAttribute()));
			g_oGl.VertexAttribPointer(GLuint(program.GetColorAttribute()), 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void const*>(8));
			g_oGl.EnableVertexAttribArray(GLuint(program.GetColorAttribute()));
			g_oGl.VertexAttribPointer(GLuint(program.GetTexCoordAttribute()), 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void const*>(24));
			g_oGl.EnableVertexAttribArray(GLuint(program.GetTexCoordAttribute()));
			g_pCurrentGlStates->EnableBlend(true);
			g_pCurrentGlStates->BlendModeAlpha(0);
			static unsigned const c_auCorners[6] = {0, 1, 2, 0, 2, 3};
			for (unsigned r = 0; r < c_uRuns; ++r)
			{
				static_cast<oCGlTexture const*>(m_apTextures[r]->m_pApiData)->BindAndSet(0, program.GetTextureLocation());
				oCGlInternal2dData* v = m_aVertices.data();
				for (oC2dUvRect const& q : m_aQuads[r])
				{
					float const xs[4] = {q.m_fLeft, q.m_fRight, q.m_fRight, q.m_fLeft};
					float const ys[4] = {q.m_fTop, q.m_fTop, q.m_fBottom, q.m_fBottom};
					for (unsigned corner : c_auCorners)
					{
						v->m_afPosition[0] = xs[corner], v->m_afPosition[1] = ys[corner];
						v->m_afColor[0] = q.m_oColor.m_fR, v->m_afColor[1] = q.m_oColor.m_fG;
						v->m_afColor[2] = q.m_oColor.m_fB, v->m_afColor[3] = q.m_oColor.m_fA;
						v->m_afTexCoord[0] = q.m_av2Uvs[corner].m_fX, v->m_afTexCoord[1] = q.m_av2Uvs[corner].m_fY;
						++v;
					}
				}
				GLsizei const count = GLsizei(v - m_aVertices.data());
				g_oGl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(count) * stride, m_aVertices.data(), GL_STREAM_DRAW);
				g_oGl.DrawArrays(GL_TRIANGLES, 0, count);
			}
			g_oGl.BindVertexArray(0);
			g_oGl.BindBuffer(GL_ARRAY_BUFFER, 0);
			m_oGl.m_pModule->SetRenderTarget(nullptr);
			g_oGl.Finish();
		}

		oCGlBenchContext m_oGl;
		bool m_bReady = false;
		oCTResourcePtr<oCRenderTarget> m_pTarget;
		std::vector<oCTResourcePtr<oCTexture>> m_apTextures;
		std::vector<std::vector<oC2dUvRect>> m_aQuads;
		std::vector<oCGlInternal2dData> m_aVertices;
		GLuint m_uVao = 0;
		GLuint m_uBuffer = 0;
	};

	oSMenu2d& Menu()
	{
		static oSMenu2d s_oMenu;
		return s_oMenu;
	}

	void BenchModule(benchmark::State& state)
	{
		oSMenu2d& m = Menu();
		if (!m.m_bReady)
			return state.SkipWithError("no GL context or no 2D programs");
		m.Layout(unsigned(state.range(0)) / c_uRuns);
		m.ModuleFrame(); // the scratch arrays and buffers grow once
		m.ModuleFrame();
		g_oGl.ResetCounts();
		uint64_t const bytes = oCBasicAllocator::GetTotalAlloc();
		oTestCountingNew::Start();
		for (int i = 0; i < 100; ++i)
			m.ModuleFrame();
		unsigned const allocs = oTestCountingNew::Stop();
		double const allocBytes = double(oCBasicAllocator::GetTotalAlloc() - bytes);
		double const draws = double(g_oGl.GetCount(oCGlFunctions::eDrawArrays)) / 100.0;
		for (auto _ : state)
			m.ModuleFrame();
		state.counters["draws"] = draws;
		state.counters["allocs100"] = allocs;
		state.counters["allocBytes100"] = allocBytes;
	}

	void BenchHand(benchmark::State& state)
	{
		oSMenu2d& m = Menu();
		if (!m.m_bReady)
			return state.SkipWithError("no GL context or no 2D programs");
		m.Layout(unsigned(state.range(0)) / c_uRuns);
		m.HandFrame();
		for (auto _ : state)
			m.HandFrame();
		state.counters["draws"] = c_uRuns;
	}
} // namespace

BENCHMARK(BenchModule)->Name("Gl2d/MenuFrame/Module")->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BenchHand)->Name("Gl2d/MenuFrame/HandWritten")->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);
