// The audio module's step with 224 plain sounds asked to play (the gate lets
// 223 through), 32 music streams playing and 200 sounds still opening,
// beside the bare runtime update plus one loop over the same pending sounds
// (goal: within 1.1x). The loop reads each pending sound's open state through
// the runtime sound the module keeps for it, not through its resource: the
// reference walks the list the way the module would, with no extra hop.
//
//     cmake --build build/bench --target BenchAudioFMod && build/bench/Bench/BenchAudioFMod

#include "Audio/oSound.h"
#include "AudioFMod/oFModModule.h"
#include "AudioFMod/oFModSeam.h"
#include "BenchAudioWav.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
	std::string Tone(char const* name)
	{
		char const* tmp = std::getenv("TMPDIR");
		std::string const path = std::string(tmp ? tmp : "/tmp") + "/" + name;
		oBenchWriteToneWav(path, 440.0);
		return path;
	}

	struct oSScene
	{
		oSFModRuntimeSeam m_oSeam;
		oCConfigFile m_oConfig;
		oCConfigFileSignal m_oSignal;
		oCFModModule m_oModule;
		std::vector<std::unique_ptr<oCSound>> m_apSounds, m_apPending;
		std::vector<oCAudioSound*> m_apPendingRuntime; // the pending sounds' runtime sounds, in order
		std::vector<std::unique_ptr<oCSoundInstance>> m_apInstances;
		std::vector<std::unique_ptr<oCMusic>> m_apMusic;

		oSScene()
		{
			m_oSeam.m_bNamedDrivers = true;
			m_oSeam.m_asDrivers = {"Bench"};
			m_oModule._SetRuntimeSeam(&m_oSeam);
			m_oModule.InitializeModule();
			std::string const tone = Tone("BenchAudioFMod.wav");
			for (int i = 0; i < 224; ++i)
			{
				m_apSounds.emplace_back(new oCSound);
				oCSound& s = *m_apSounds.back();
				s.m_oRequest = oCRscRequest(0x61);
				s._DecideKind(oCTStr<char>(tone.c_str()));
				m_oModule._LoadSound(s, oCTStr<char>(tone.c_str()));
			}
			while (m_oModule._GetPendingGroupSoundsCount() != 0)
			{
				std::this_thread::sleep_for(std::chrono::milliseconds(1));
				m_oModule.StepRun(oSTime());
			}
			for (auto& s : m_apSounds)
			{
				m_apInstances.emplace_back(new oCSoundInstance(*s));
				m_apInstances.back()->SetLoopCount(-1);
				m_apInstances.back()->Play2d();
			}
			for (int i = 0; i < 32; ++i)
			{
				m_apMusic.emplace_back(new oCMusic);
				m_apMusic.back()->m_sPath = tone.c_str();
				m_apMusic.back()->m_bLoop = true;
				m_apMusic.back()->Play();
			}
			// Held opens: they stay pending, each asked once per step.
			m_oModule.GetLowLevel()->_HoldLoader(true);
			for (int i = 0; i < 200; ++i)
			{
				m_apPending.emplace_back(new oCSound);
				m_apPending.back()->m_oRequest = oCRscRequest(0x21);
				m_oModule._LoadSound(*m_apPending.back(), oCTStr<char>(tone.c_str()));
				m_apPendingRuntime.push_back(static_cast<oCAudioSound*>(m_apPending.back()->m_pDevice));
			}
		}
		~oSScene()
		{
			m_oModule.GetLowLevel()->_HoldLoader(false);
			m_apInstances.clear();
			m_apMusic.clear();
			m_apPending.clear();
			m_apSounds.clear();
			m_oModule.TerminateModule();
		}
	};

	void BenchModuleStep(benchmark::State& state)
	{
		oSScene scene;
		oSTime time;
		for (auto _ : state)
		{
			time.Increment(0.016f);
			scene.m_oModule.StepRun(time);
		}
		state.counters["playing"] = double(scene.m_oModule.GetSystemChannelsPlaying());
		state.counters["pending"] = double(scene.m_oModule._GetPendingGroupSoundsCount());
	}
	BENCHMARK(BenchModuleStep);

	void BenchBareUpdateAndLoop(benchmark::State& state)
	{
		oSScene scene;
		oCAudioSystem* low = scene.m_oModule.GetLowLevel();
		for (auto _ : state)
		{
			low->Update();
			int loading = 0;
			for (oCAudioSound* s : scene.m_apPendingRuntime)
				loading += s->GetOpenState() == oEAudioOpenState::Loading;
			benchmark::DoNotOptimize(loading);
		}
	}
	BENCHMARK(BenchBareUpdateAndLoop);
}
