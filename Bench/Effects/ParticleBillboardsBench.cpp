// Particle billboards: a rebuild of n particles (four 76-byte vertices and
// six indices each) per orientation type, beside a memcpy of as many bytes
// (the bytes-per-second figures compare directly) and beside the slower
// rebuild paths; and the listing of sort mode 2 (pointers, squared
// distances, farthest first) beside std::sort of the same keys made the
// same way.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Render/Draw/oParticleBillboards.h"

namespace
{
	struct oSFixture
	{
		oCParticleTank m_oTank;
		oSParticleDrawData m_oData;
		std::vector<oCParticlesInterlacedVertex> m_aVertices;
		std::vector<uint32_t> m_aIndices;
		oCMatrix4 m_mCamera;

		explicit oSFixture(unsigned n)
		{
			uint32_t seed = 12345;
			auto next = [&seed] {
				seed = seed * 1664525u + 1013904223u;
				return float(seed >> 8) / float(1u << 24);
			};
			for (unsigned i = 0; i < n; ++i)
			{
				oCParticleTankSprite p;
				p.m_v3Pos = oCVec3(next() * 100.f, next() * 100.f, next() * 100.f);
				p.m_v3At = oCVec3(1.f, next(), 0.f);
				p.m_v3Up = oCVec3(next(), 1.f, 0.f);
				p.m_fRot = next() * 6.f;
				p.m_fSubImage = next() * 16.f;
				m_oTank.m_aParticles.AddCopy(p);
			}
			m_oTank.m_uParticleCount = n;
			m_oData.m_uSheetColumns = 4;
			m_oData.m_uSheetRows = 4;
			m_oData.m_pTank = &m_oTank;
			m_aVertices.resize(4 * size_t(n));
			m_aIndices.resize(6 * size_t(n));
			m_mCamera.SetRow(3, oCVec3(50.f, 50.f, -20.f));
		}
		size_t Bytes(unsigned n) const { return size_t(n) * (4 * sizeof(oCParticlesInterlacedVertex) + 6 * IndexBytes(n)); }
		static unsigned IndexBytes(unsigned n) { return 4 * n <= 65535 ? 2 : 4; }
	};

	// The fastest path the processor has (BM_Rebuild), and each path on its
	// own for comparison (BM_RebuildPath: 1 one particle at a time, 2 SSE2).
	void Rebuild(benchmark::State& state, unsigned path, unsigned type, unsigned n)
	{
		oSFixture f(n);
		f.m_oData.m_uOrientType = type;
		oCParticleBillboardBuilder builder;
		builder.SetPath(path);
		for (auto _ : state)
		{
			builder.Rebuild(f.m_oData, f.m_aVertices.data(), f.m_aIndices.data(), oSFixture::IndexBytes(n), f.m_mCamera, true);
			benchmark::DoNotOptimize(f.m_aVertices.data());
			benchmark::ClobberMemory();
		}
		state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.Bytes(n)));
	}
	void BM_Rebuild(benchmark::State& state)
	{
		Rebuild(state, oCParticleBillboardBuilder::EPath::Fast, unsigned(state.range(0)), unsigned(state.range(1)));
	}
	BENCHMARK(BM_Rebuild)->ArgsProduct({{0, 1, 2, 3, 4}, {1000, 10000, 100000}});
	void BM_RebuildPath(benchmark::State& state)
	{
		Rebuild(state, unsigned(state.range(0)), unsigned(state.range(1)), unsigned(state.range(2)));
	}
	BENCHMARK(BM_RebuildPath)
		->ArgsProduct({{oCParticleBillboardBuilder::EPath::Scalar, oCParticleBillboardBuilder::EPath::Sse2}, {0, 1, 2, 3, 4}, {1000, 10000}});

	void BM_MemcpyReference(benchmark::State& state)
	{
		unsigned const n = unsigned(state.range(0));
		oSFixture f(n);
		size_t const bytes = f.Bytes(n);
		std::vector<char> from(bytes, 1), to(bytes);
		for (auto _ : state)
		{
			std::memcpy(to.data(), from.data(), bytes);
			benchmark::DoNotOptimize(to.data());
			benchmark::ClobberMemory();
		}
		state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
	}
	BENCHMARK(BM_MemcpyReference)->Arg(1000)->Arg(10000)->Arg(100000);

	// Sort mode 2's listing: particle pointers, squared distances, the sort.
	void BM_SortMode2(benchmark::State& state)
	{
		unsigned const n = unsigned(state.range(0));
		oSFixture f(n);
		oCParticleBillboardBuilder builder;
		oCVec3 const eye = f.m_mCamera.GetRow(3);
		for (auto _ : state)
		{
			benchmark::DoNotOptimize(builder.ListParticles(f.m_oTank, true, eye));
			benchmark::ClobberMemory();
		}
	}
	BENCHMARK(BM_SortMode2)->Arg(1000)->Arg(10000)->Arg(100000);

	// The reference: the same keys, made the same way, through std::sort.
	void BM_StdSortReference(benchmark::State& state)
	{
		unsigned const n = unsigned(state.range(0));
		oSFixture f(n);
		struct oSKey
		{
			oCParticleTankSprite const* m_pParticle;
			float m_fSquareDistance;
		};
		std::vector<oSKey> keys(n);
		oCVec3 const eye = f.m_mCamera.GetRow(3);
		for (auto _ : state)
		{
			for (unsigned i = 0; i < n; ++i)
				keys[i] = {&f.m_oTank.m_aParticles[i], f.m_oTank.m_aParticles[i].m_v3Pos.GetSquareDistance(eye)};
			std::sort(keys.begin(), keys.end(), [](oSKey const& a, oSKey const& b) { return a.m_fSquareDistance > b.m_fSquareDistance; });
			benchmark::DoNotOptimize(keys.data());
			benchmark::ClobberMemory();
		}
	}
	BENCHMARK(BM_StdSortReference)->Arg(1000)->Arg(10000)->Arg(100000);
}
