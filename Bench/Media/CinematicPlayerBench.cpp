// One frame of the cinematic player: 500 playing cinematics of 10 blocks,
// and one of 1,000 blocks, beside a plain loop over flat (start, duration,
// entered) arrays that enters, updates and exits the same no-op blocks by
// the same rule. The fast-forward of the large cinematic to its end is
// reported alone. Times per frame (per fast-forward).

#include <vector>

#include "BenchStartupHooks.h"
#include "Cinematic/oCineBloc.h"
#include "Cinematic/oCinematic.h"

#include <benchmark/benchmark.h>

// Does nothing beyond the base's flags; counts its updates so none is elided.
class oCBenchNoopBloc : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCBenchNoopBloc, oIDurationCineBloc, 95591)
public:
	oCBenchNoopBloc() : oIDurationCineBloc(1.f) {}
	void Update(oSTime const& time) override { ms_fSum += time.m_fDelta; }
	static float ms_fSum;
};
float oCBenchNoopBloc::ms_fSum = 0.f;
// clang-format off
void oCBenchNoopBloc::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCBenchNoopBloc)
// clang-format on

namespace
{
	constexpr float c_fFrame = 1.f / 60.f;
	constexpr float c_fDuration = 10.f;

	// Blocks spread over the timeline on a few lines, a third of them
	// entered at any moment.
	void Fill(oCCinematic& cine, unsigned blocks)
	{
		cine.SetDuration(c_fDuration);
		for (unsigned i = 0; i < blocks; ++i)
		{
			oCBenchNoopBloc& b = *oNew<oCBenchNoopBloc>();
			b.SetLine(i % 4);
			b.SetStartTime(c_fDuration * float(i) / float(blocks));
			b.SetDuration(c_fDuration / 3.f);
			cine.AddBloc(b);
		}
		cine.SortBlocsByLine();
		cine.LoadBlocsData();
	}

	struct oSCinematics
	{
		std::vector<oCCinematic*> m_apCines;
		oSCinematics(unsigned count, unsigned blocks)
		{
			oBenchStartupHooks();
			for (unsigned c = 0; c < count; ++c)
			{
				oCCinematic* cine = oNew<oCCinematic>();
				Fill(*cine, blocks);
				// Spread the playheads so the frames differ.
				cine->GrabPlayer().Restart(true, c_fDuration * float(c) / float(count), true);
				m_apCines.push_back(cine);
			}
		}
		~oSCinematics()
		{
			for (oCCinematic* c : m_apCines)
				oDelete(c);
		}
	};

	void PlayerFrames(benchmark::State& state, unsigned count, unsigned blocks)
	{
		oSCinematics cines(count, blocks);
		oSTime time;
		for (auto _ : state)
		{
			time.Increment(c_fFrame);
			for (oCCinematic* c : cines.m_apCines)
				c->GrabPlayer().Update(time);
		}
		benchmark::DoNotOptimize(oCBenchNoopBloc::ms_fSum);
	}

	// The reference: per cinematic, flat arrays of start, duration and the
	// entered flag, and the playhead; the same blocks' hooks called through
	// the same entry points with the same block times.
	struct oSFlat
	{
		std::vector<float> m_afStart, m_afDuration;
		std::vector<unsigned char> m_abEntered;
		std::vector<oICineBloc*> m_apBlocs;
		float m_fTime = 0.f;
	};

	void FlatFrames(benchmark::State& state, unsigned count, unsigned blocks)
	{
		oSCinematics cines(count, blocks);
		std::vector<oSFlat> flats(count);
		for (unsigned c = 0; c < count; ++c)
		{
			oCCinematic& cine = *cines.m_apCines[c];
			for (oICineBloc* b : cine.GetBlocs())
			{
				flats[c].m_afStart.push_back(b->GetStartTime());
				flats[c].m_afDuration.push_back(b->GetDuration());
				flats[c].m_abEntered.push_back(b->IsEntered());
				flats[c].m_apBlocs.push_back(b);
			}
			flats[c].m_fTime = cine.GetPlayer().GetTime();
		}
		for (auto _ : state)
		{
			for (oSFlat& f : flats)
			{
				float const p = f.m_fTime;
				float u = p + c_fFrame;
				float const t = u < c_fDuration ? u : c_fDuration;
				size_t const n = f.m_afStart.size();
				for (size_t i = 0; i < n; ++i)
				{
					float const s = f.m_afStart[i], d = f.m_afDuration[i], e = s + d;
					float const ct = t <= s ? s : (t >= e ? e : t);
					float const cp = p <= s ? s : (p >= e ? e : p);
					oSTime bt;
					bt.m_fDelta = ct - cp;
					bt.m_fCurrent = ct - s < d ? ct - s : d;
					if (t >= s && e >= p && !f.m_abEntered[i])
					{
						f.m_apBlocs[i]->_Entering(bt);
						f.m_abEntered[i] = 1;
					}
					if (f.m_abEntered[i])
					{
						f.m_apBlocs[i]->_Update(bt);
						if (s > t || t > e)
						{
							f.m_apBlocs[i]->_Exiting(bt);
							f.m_abEntered[i] = 0;
						}
					}
				}
				f.m_fTime = t >= c_fDuration ? 0.f : t;
			}
		}
		benchmark::DoNotOptimize(oCBenchNoopBloc::ms_fSum);
	}

	void BM_Player500x10(benchmark::State& state) { PlayerFrames(state, 500, 10); }
	void BM_Flat500x10(benchmark::State& state) { FlatFrames(state, 500, 10); }
	void BM_Player1x1000(benchmark::State& state) { PlayerFrames(state, 1, 1000); }
	void BM_Flat1x1000(benchmark::State& state) { FlatFrames(state, 1, 1000); }
	BENCHMARK(BM_Player500x10);
	BENCHMARK(BM_Flat500x10);
	BENCHMARK(BM_Player1x1000);
	BENCHMARK(BM_Flat1x1000);

	// Report only: a fast-forward over 1,000 blocks from the start to the end.
	void BM_FastForward1000(benchmark::State& state)
	{
		oSCinematics cines(1, 1000);
		oCCinematicPlayer& player = cines.m_apCines[0]->GrabPlayer();
		for (auto _ : state)
		{
			player.Restart(false, 0.f, true);
			player.FastForwardToTimeAsap(c_fDuration);
			player._ForceUpdate(0.f);
		}
		benchmark::DoNotOptimize(oCBenchNoopBloc::ms_fSum);
	}
	BENCHMARK(BM_FastForward1000);
} // namespace
