// The retiming of a cinematic to its voices: 300 blocks, 100 of them
// dialogue lines whose voices (0.5 s to 2.5 s, from a bank of the audio
// module) differ from their authored lengths, beside a plain loop that
// shifts, stretches and re-sorts the same starts and durations held in flat
// arrays. Each round first puts the authored timings back, in both. The
// retiming runs once per cinematic player; its visits are n² by design
// (every block for every line), so the figure is reported, not held to a
// goal.
//
//     cmake -B build/bench -G Ninja -DTARN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//     cmake --build build/bench --target BenchDialogRetime && taskset -c 3 build/bench/Bench/BenchDialogRetime

#include "AudioFMod/oFModEvent.h"
#include "BenchAudioWav.h"
#include "BenchFModRoot.h"
#include "BenchStartupHooks.h"
#include "Cinematic/oCinematic.h"
#include "Cinematic/oFloatRampCineBlocs.h"
#include "Tarn/Cinematics/oK7DialogLineCineBloc.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace
{
	constexpr unsigned c_uBlocs = 300;
	constexpr unsigned c_uLines = 100;
	constexpr float c_fLineLength = 1.5f; // authored [Units: s]
	constexpr float c_fStep = 1.f;        // between line starts [Units: s]

	float VoiceMs(unsigned line) { return float(500 + (line * 370) % 2001); }

	// A resource root whose bank set holds one voice per line; its path.
	std::string MakeRoot()
	{
		oBenchStartupHooks();
		std::string const sources = oBenchFolder("BenchDialogRetime/Sources/");
		std::string const root = oBenchFolder("BenchDialogRetime/Root/");
		oBenchFolder("BenchDialogRetime/Root/Sounds/");
		oBenchWriteToneWav(sources + "tone.wav", 300.0);
		std::ofstream(sources + "Master.banksrc") << "bus bus:/\nbus bus:/voices bus:/\n";
		{
			std::ofstream src(sources + "Voices.banksrc");
			for (unsigned i = 0; i < c_uLines; ++i)
				src << "event event:/VO/line" << i << "\n  bus bus:/voices\n  length " << unsigned(VoiceMs(i)) << "\n  track tone.wav\n";
		}
		oBenchCookBank(sources + "Master.banksrc", root + "Sounds/Master.bank");
		oBenchCookBank(sources + "Voices.banksrc", root + "Sounds/Voices.bank");
		std::ofstream(root + "Sounds/Voices.bankset") << "[BANKSET]\nB=Master.bank\nB=Voices.bank\n";
		return root;
	}

	// One authored timing; blocks 0, 3, 6... are the lines, the others a
	// block inside each line and one spanning its end.
	struct oSTiming
	{
		float m_fStart, m_fDuration;
	};
	oSTiming Authored(unsigned i)
	{
		float const line = c_fStep * float(i / 3);
		switch (i % 3)
		{
		case 0:
			return {line, c_fLineLength};
		case 1:
			return {line + 0.2f, 0.5f};
		default:
			return {line + 1.f, 1.f};
		}
	}

	void BenchRetimeCinematic(benchmark::State& state)
	{
		oSBenchFModRoot voices(MakeRoot());
		oCCinematic cine;
		std::vector<oICineBloc*> blocs;
		for (unsigned i = 0; i < c_uBlocs; ++i)
		{
			oICineBloc* bloc = nullptr;
			if (i % 3 == 0)
			{
				oCK7DialogLineCineBloc* line = oNew<oCK7DialogLineCineBloc>();
				line->m_oVoiceEvent.SetProject(oCResourceRef(oCTStrLiteral<char>("Sounds"), oCTStrLiteral<char>("Voices.bankset")));
				std::string const path = "event:/VO/line" + std::to_string(i / 3);
				line->m_oVoiceEvent.SetEventId(oFMod::ToUniqueId(oAudioIdFromPath(path.c_str())));
				bloc = line;
			}
			else
				bloc = oNew<oCBasicFloatRampCineBloc>();
			blocs.push_back(bloc);
			cine.AddBloc(*bloc);
		}
		cine.LoadBlocsData();
		if (!static_cast<oCK7DialogLineCineBloc*>(blocs[0])->m_oVoiceEvent.IsResolved())
			std::abort();
		for (auto _ : state)
		{
			for (unsigned i = 0; i < c_uBlocs; ++i)
			{
				oSTiming const t = Authored(i);
				blocs[i]->SetStartTime(t.m_fStart);
				blocs[i]->SetDuration(t.m_fDuration);
			}
			cine.SetDuration(c_fStep * float(c_uLines) + 1.f);
			cine.SortBlocsByLine();
			_oCK7DialogLineCineBlocProcessCineOnTheFly(cine);
			benchmark::DoNotOptimize(cine.GetDuration());
		}
		state.counters["duration"] = cine.GetDuration();
		state.SetItemsProcessed(int64_t(state.iterations()) * c_uBlocs);
		cine.UnloadBlocsData();
	}
	BENCHMARK(BenchRetimeCinematic);

	// The same visits on flat arrays: every block for every line, in start
	// order, then a stable sort by start.
	void BenchPlainShiftLoop(benchmark::State& state)
	{
		std::vector<float> voice(c_uLines);
		for (unsigned i = 0; i < c_uLines; ++i)
			voice[i] = VoiceMs(i) * 0.001f;
		std::vector<oSTiming> t(c_uBlocs);
		std::vector<unsigned> order(c_uBlocs);
		float duration = 0.f;
		for (auto _ : state)
		{
			for (unsigned i = 0; i < c_uBlocs; ++i)
			{
				t[i] = Authored(i);
				order[i] = i;
			}
			duration = c_fStep * float(c_uLines) + 1.f;
			for (unsigned l = 0; l < c_uBlocs; l += 3)
			{
				float const n = voice[l / 3] + 0.1f;
				float const s = t[l].m_fStart, e = s + t[l].m_fDuration, delta = n - t[l].m_fDuration;
				t[l].m_fDuration = n;
				for (unsigned b = 0; b < c_uBlocs; ++b)
				{
					if (b == l)
						continue;
					oSTiming& o = t[b];
					if (o.m_fStart >= e - 0.01f)
						o.m_fStart += delta;
					else if (o.m_fStart + o.m_fDuration <= s || o.m_fStart + o.m_fDuration <= e - 0.01f || o.m_fDuration == 0.f)
						continue;
					else if (delta < 0.f && -delta > o.m_fDuration - 0.01f)
					{
						o.m_fStart = std::max(s, o.m_fStart - (-delta - (o.m_fDuration - 0.01f)));
						o.m_fDuration = 0.01f;
					}
					else
						o.m_fDuration = std::max(0.f, o.m_fDuration + delta);
				}
				duration += delta;
			}
			std::stable_sort(order.begin(), order.end(), [&](unsigned a, unsigned b) { return t[a].m_fStart < t[b].m_fStart; });
			benchmark::DoNotOptimize(duration);
			benchmark::DoNotOptimize(order.data());
		}
		state.counters["duration"] = duration;
		state.SetItemsProcessed(int64_t(state.iterations()) * c_uBlocs);
	}
	BENCHMARK(BenchPlainShiftLoop);
} // namespace
