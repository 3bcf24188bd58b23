#pragma once
// TarnGame started through the engine's main driver with a game class of
// the bench's own and the shipped root state, on a copy of the cooked
// TarnResources/ tree (its user data beside it), uncapped, without VSync,
// running without the focus, and played to its main menu: Space skips each
// intro clip, Return answers the press-start screen; ready once the menu
// has been on top for 60 frames. Never stopped: the bench's main ends the
// process with std::_Exit.
//
//     static oCBenchTarnGame* s_pGame = new oCBenchTarnGame("TarnMenuBench", "Menu", oCMyBenchGame::c_uClassId, false);
//     if (s_pGame->m_bReady) s_pGame->Step();
//
// With a fixed clock every step is 1/60 s of the game's time, however long
// it took (the game harness's pacing): on a loaded host the play is the same.

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ConsolesEngine/oEngagementGs.h"
#include "Engine/App/oEngineMain.h"
#include "Engine/App/oGame.h"
#include "GlEngine/oGlEngine.h"
#include "GlEngine/oGlFunctions.h"
#include "Input/oInputModule.h"
#include "Kernel/Platform/oApplication.h"
#include "Kernel/Platform/oMac.h"
#include "Render/Module/oRenderSettings.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/CookedResourceRoot.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "VideoGame/oVideoGs.h"

inline void oBenchPushKey(SDL_Scancode scancode, SDL_Keycode key, bool down)
{
	SDL_Event e;
	SDL_zero(e);
	e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
	e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
	e.key.keysym.scancode = scancode;
	e.key.keysym.sym = key;
	SDL_PushEvent(&e);
}

class oCBenchTarnGame
{
public:
	oCBenchTarnGame(char const* prefix, char const* name, unsigned gameClassId, bool fixedClock)
		: m_sRoot(oTarnCookedResourceRoot(prefix, name)), m_sOrd("-ord=" + m_sRoot), m_bFixedClock(fixedClock)
	{
		setenv("SDL_VIDEODRIVER", "offscreen", 0);
		std::string const user = m_sRoot + "../UserData";
		std::filesystem::create_directories(user);
		setenv("XDG_DATA_HOME", user.c_str(), 1);
		char const* argv[] = {prefix, m_sOrd.c_str(), "-cmdline", "-loc=EN"};
		m_pCommandLine = new oCCommandLine(4, argv);
		oMac::PreMain();
		oMac::PreMainLoop();
		m_pDriver = new oCEngineMain(m_oEngine, gameClassId, oCK7RootGs::c_uClassId, oCTStrLiteral<char>("TarnResources/"));
		oKernelMainInit();
		if (m_bFixedClock)
			m_oEngine.SetClock(&m_oClock);
		Uncap();
		m_pDriver->Init();
		oIGameState* top = nullptr;
		unsigned since = 0;
		for (unsigned frame = 0; frame < 6000 && !m_bReady; ++frame, ++since)
		{
			Step();
			oIGameState* now = Top();
			if (now != top)
				top = now, since = 0;
			bool const video = dynamic_cast<oCVideoGs*>(top) != nullptr, engagement = dynamic_cast<oCEngagementGs*>(top) != nullptr;
			if ((video || engagement) && since % 20 == 10)
				oBenchPushKey(video ? SDL_SCANCODE_SPACE : SDL_SCANCODE_RETURN, video ? SDLK_SPACE : SDLK_RETURN, true);
			else if ((video || engagement) && since % 20 == 12)
				oBenchPushKey(video ? SDL_SCANCODE_SPACE : SDL_SCANCODE_RETURN, video ? SDLK_SPACE : SDLK_RETURN, false);
			m_bReady = dynamic_cast<oCK7MainMenuGs*>(top) != nullptr && since >= 60;
		}
		g_oGl.Finish();
	}

	// The frame rate uncapped, no VSync, running without the focus (the
	// game's settings may be read again after the start).
	static void Uncap()
	{
		oCRenderSettings::Grab().m_uMaxFps = 0;
		oCRenderSettings::Grab().m_bVSync = false;
		oCRenderSettings::Grab().m_bRunIfNoFocus = true;
	}
	void Step()
	{
		m_oEngine.MainStep();
		if (m_bFixedClock)
			m_oClock.m_iNow += 16667;
	}
	static oIGame* Game() { return oIEngine::GetSingleton() ? oIEngine::GetSingleton()->GetGame() : nullptr; }
	static oIGameState* Top()
	{
		oIGame* game = Game();
		return game ? game->GetStateStack().GetTop() : nullptr;
	}

	std::string m_sRoot;
	std::string m_sOrd;
	oCCommandLine* m_pCommandLine = nullptr;
	oGlEngine m_oEngine;
	oCInputModule m_oInputs;
	oCEngineMain* m_pDriver = nullptr;
	bool m_bReady = false;

private:
	class oCFixedClock : public oIEngineClock
	{
	public:
		long long GetUpTime() override { return m_iNow; }
		void Sleep(long long microseconds) override { m_iNow += microseconds > 0 ? microseconds : 0; }
		long long m_iNow = 1000000;
	};
	bool m_bFixedClock;
	oCFixedClock m_oClock;
};
