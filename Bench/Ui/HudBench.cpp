// The in-game HUD's Update, built by a game scene's start from the cooked
// HUD description on a 1280 x 720 game UI desktop (no GL: the windows are
// updated, not drawn), with both player frames driven as the heroes drive
// them: hearts stepping, combo gauges rising and falling, counters and
// timers changing, and twenty hints placed at the screen's edge from
// points of the world (the partner hint's placement, which the quest hints
// share). The quest hints and life bars themselves come with the HUD's
// remaining panels. Report only: nothing else does this work.
//
// Measured (one run, the shared machine loaded): 1.3 us of CPU a frame for
// both frames, 1.9 us with the twenty hints (some 30 ns a placement: a
// projection and the edge clamp). The frame's figure holds the desktop's
// window updates (fades and animations) and the HUD's Update together.
//
//   UpdateBothFrames       one frame: the desktop's window updates (fades,
//                          animations) and the HUD's Update
//   UpdateBothFramesHints  the same and twenty hint placements
//
//     build/bench/Bench/BenchHud --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include "BenchStartupHooks.h"
#include "Engine/App/oGameUiDesktop.h"
#include "Engine/EngineTestSupport.h"
#include "Support/TestResourceRoot.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/FrontEnd/oK7BasicHud.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Ui/oUIWindowMgr.h"

#include <cstdio>

namespace
{
	struct oSHudBench
	{
		oSHudBench()
		{
			oBenchStartupHooks();
			m_bReady = oOpenResourceRoot(TARN_RESOURCES "/");
			m_pDesktop = m_oUi._AddDesktop(nullptr, oCTStrLiteral<char>("Main"));
			m_pDesktop->SetSize(1280, 720, true);
			m_oEngine.SetUIWindowMgr(&m_oUi);
			m_oGame.PostModuleInitialization();
			if (oCGameUiDesktop* ui = m_oGame.GetGameUiDesktop())
				for (unsigned layer = 0; layer < oSK7GameUiLayer::Count; ++layer)
					ui->AddGameUiLayer(oSK7GameUiLayer::GetId(layer), oSK7GameUiLayer::GetLabel(layer));
			m_oScene._SetGame(m_oGame);
			m_oScene.GameStart();
			oCK7BasicHud& hud = m_oScene.GrabHud();
			m_bReady = m_bReady && hud.IsCreated();
			if (!m_bReady)
				return;
			hud.SetPlayer2FrameVisible(true);
			hud.SetPlayer1MaxHealth(20);
			hud.SetPlayer2MaxHealth(20);
			hud.SetCharacterHintEnable(true);
			m_oTime.m_fCurrent = 1.f;
		}

		// One frame of 1/60 s, the heroes' calls changing every few frames.
		void Frame(unsigned frame, bool hints)
		{
			oCK7BasicHud& hud = m_oScene.GrabHud();
			if (frame % 15 == 0)
				for (bool player1 : {true, false})
				{
					unsigned const step = frame / 15;
					hud.SetPlayerHealth(player1, step % 2 ? 20 : 6, true);
					hud.UpdateComboGauge(player1, 1 + step % 40, step % 2 ? 0.8f : 0.2f, false);
					hud.UpdateComboTimer(player1, step % 3 ? 1.f : 0.3f);
				}
			m_oTime.SetCurrent(m_oTime.m_fCurrent + 1.f / 60.f);
			m_oUi.CallWindowUpdates(m_oTime);
			hud.Update(m_oTime);
			if (!hints)
				return;
			oSK7HudHint hint = hud.GetCharacterHint();
			for (unsigned i = 0; i < 20; ++i)
				hud._UpdateHintPosition(hint, oCVec3(float(i) * 10.f - 100.f, 1.f, float(frame % 50)), 0.5f, true, true);
		}

		oCTestEngine m_oEngine;
		oCUIWindowMgr m_oUi;
		oCUIDesktop* m_pDesktop = nullptr;
		oCK7Game m_oGame;
		oCK7GameScene m_oScene;
		oSTime m_oTime;
		bool m_bReady = false;
	};

	oSHudBench& Bench()
	{
		static oSHudBench* s_pBench = new oSHudBench; // kept for the process: its teardown order is the process's
		return *s_pBench;
	}

	void Run(benchmark::State& state, bool hints)
	{
		oSHudBench& bench = Bench();
		if (!bench.m_bReady)
		{
			state.SkipWithError("the cooked HUD description did not build");
			return;
		}
		unsigned frame = 0;
		for (auto _ : state)
			bench.Frame(frame++, hints);
	}

	void UpdateBothFrames(benchmark::State& state) { Run(state, false); }
	void UpdateBothFramesHints(benchmark::State& state) { Run(state, true); }
} // namespace

BENCHMARK(UpdateBothFrames);
BENCHMARK(UpdateBothFramesHints);
