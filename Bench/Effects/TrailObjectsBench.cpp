// The trail objects' step on Mesa llvmpipe (SDL's offscreen driver): n trail
// objects whose one trail holds its cap of 100 points, each frame aged, fed
// by its moving head, rebuilt into its ribbon and uploaded into its dynamic
// mesh buffer by the GLSL module; beside a bare loop that writes the same
// strip vertices (200 of the module's 80-byte records a trail) and uploads
// them with one glBufferData a trail. 200 trails is the target (within 1.8x),
// 2,000 are reported only.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "GlBenchContext.h"
#include "GlEngine/oGlMeshBuffer.h"
#include "Kernel/Containers/oAlloc.h"
#include "Render/Scene/oSceneGraph.h"
#include "Render/Trails/oTrailGraphic3dObject.h"

namespace
{
	constexpr float c_fFrame = 1.f / 60.f;

	// The head of trail k at time t: on a circle of its own, fast enough to
	// fix a new point every frame.
	oCVec3 HeadAt(unsigned k, float t)
	{
		float const a = 6.f * t + 0.1f * float(k);
		return oCVec3(std::cos(a) * 2.f + 0.01f * float(k), std::sin(a) * 2.f, 0.f);
	}

	struct oSTrailWorld
	{
		oCGlBenchContext m_oGl;
		bool m_bReady = false;
		oSTrailWorld() { m_bReady = m_oGl.Open(); }
		~oSTrailWorld() { m_oGl.Close(); }
	};

	oSTrailWorld& World()
	{
		static oSTrailWorld s_oWorld;
		return s_oWorld;
	}

	// n trail objects under the root of a graph whose own scheduler runs
	// their step, warmed until every trail is at its cap.
	struct oSTrails
	{
		oCSceneGraph m_oGraph;
		std::vector<std::unique_ptr<oCTrailGraphic3dObject>> m_apObjects;
		std::vector<oCTrailEmitPoint*> m_apHeads;
		oSTime m_oTime;

		explicit oSTrails(unsigned n)
		{
			m_oGraph.SetEditorMode();
			for (unsigned k = 0; k < n; ++k)
			{
				m_apObjects.push_back(std::make_unique<oCTrailGraphic3dObject>());
				m_oGraph.GrabRootNode().AttachObject(*m_apObjects.back());
				oCTrailEmitPoint* head = m_apObjects.back()->AddEmitPoint(100.f, 1.f);
				head->m_fSegmentLength = 0.05f;
				head->m_oPoint.m_v3HalfWidth = oCVec3(0.f, 0.f, 0.25f);
				head->SetPos(HeadAt(k, 0.f));
				m_apHeads.push_back(head);
			}
			for (int i = 0; i < 120; ++i)
				Step();
		}
		~oSTrails()
		{
			for (auto& object : m_apObjects)
				m_oGraph.GrabRootNode().DetachObject(*object);
		}
		void Step()
		{
			m_oTime.Increment(c_fFrame);
			for (unsigned k = 0; k < m_apHeads.size(); ++k)
				m_apHeads[k]->SetPos(HeadAt(k, m_oTime.m_fCurrent));
			m_oGraph.GrabScheduler()->Run(m_oTime);
		}
	};
} // namespace

static void BM_TrailObjectsStep(benchmark::State& state)
{
	oSTrailWorld& w = World();
	if (!w.m_bReady)
	{
		state.SkipWithError("no GL context");
		return;
	}
	unsigned const n = unsigned(state.range(0));
	{
		oSTrails trails(n);
		if (trails.m_apObjects[0]->GetTank().GetTrail(0)->GetPointCount() != 100)
			state.SkipWithError("the trails did not reach their cap");
		g_oGl.ResetCounts();
		uint64_t const bytes = oCBasicAllocator::GetTotalAlloc();
		for (auto _ : state)
		{
			trails.Step();
			g_oGl.Finish();
		}
		oGlBenchSteadyCounters(state);
		state.counters["bytesPerFrame"] = double(oCBasicAllocator::GetTotalAlloc() - bytes) / double(state.iterations());
	}
	g_oMeshBufferLibrary.Clear();
	state.counters["trails"] = double(n);
}
BENCHMARK(BM_TrailObjectsStep)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The reference: per trail, 100 points' two edge vertices written as the
// module's 80-byte records (position, colour, coordinates) and one
// glBufferData of them into a buffer of the trail's own.
static void BM_BareTrailUpload(benchmark::State& state)
{
	oSTrailWorld& w = World();
	if (!w.m_bReady)
	{
		state.SkipWithError("no GL context");
		return;
	}
	unsigned const n = unsigned(state.range(0));
	constexpr unsigned c_uPoints = 100;
	std::vector<oCVec3> points(size_t(n) * c_uPoints);
	std::vector<oCGlMeshBuffer::VertexBase> vertices(2 * c_uPoints);
	std::vector<GLuint> buffers(n);
	g_oGl.GenBuffers(GLsizei(n), buffers.data());
	float t = 0.f;
	for (auto _ : state)
	{
		t += c_fFrame;
		for (unsigned k = 0; k < n; ++k)
		{
			oCVec3* p = points.data() + size_t(k) * c_uPoints;
			// The oldest point out, the head in.
			for (unsigned i = 0; i + 1 < c_uPoints; ++i)
				p[i] = p[i + 1];
			p[c_uPoints - 1] = HeadAt(k, t);
			for (unsigned i = 0; i < c_uPoints; ++i)
				for (unsigned e = 0; e < 2; ++e)
				{
					oCGlMeshBuffer::VertexBase& v = vertices[2 * i + e];
					v.m_afPosition[0] = p[i].m_fX;
					v.m_afPosition[1] = p[i].m_fY;
					v.m_afPosition[2] = p[i].m_fZ + (e == 0 ? 0.25f : -0.25f);
					v.m_afColor[0] = v.m_afColor[1] = v.m_afColor[2] = v.m_afColor[3] = 1.f;
					v.m_afUv1[0] = float(i) / float(c_uPoints);
					v.m_afUv1[1] = e == 0 ? 1.f : 0.f;
				}
			g_oGl.BindBuffer(GL_ARRAY_BUFFER, buffers[k]);
			g_oGl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(oCGlMeshBuffer::VertexBase)), vertices.data(), GL_DYNAMIC_DRAW);
		}
		g_oGl.BindBuffer(GL_ARRAY_BUFFER, 0);
		g_oGl.Finish();
	}
	g_oGl.DeleteBuffers(GLsizei(n), buffers.data());
	state.counters["trails"] = double(n);
}
BENCHMARK(BM_BareTrailUpload)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);
