// The menus idle: TarnGame's root state played headless through the game
// harness (the intros skipped, the press-start screen answered, "Play"
// and Return through the new-game chain, Escape), watching 40 steady frames of the main menu and 40 of the pause
// menu through the counted GL entry table:
// - the game pipeline draws its scene once and keeps the picture: every
//   watched frame is a kept one (the front end's scene draws nothing; the
//   paused scene takes no step), so a frame is the copy into the window
//   and the UI's quads;
// - a steady frame reads nothing back from GL (no glGet*, no extension
//   list);
// - glUseProgram is never sent with the program already in use (a
//   recording entry point in the table sees each call's argument).
// Then "Back to menu" and "Quit" end the game with 0.

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <string>
#include <vector>

#include "AudioFMod/oFModModule.h"
#include "AudioFMod/oFModSeam.h"
#include "GameHarness.h"
#include "MenuQuestions.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/Menus/oK7PauseMenuGs.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/FrontEnd/Menus/oK7SelectionMenus.h"
#include "Tarn/Render/oK7RenderPipeline.h"

namespace
{
	constexpr unsigned c_uIdleSettleFrames = 20; // before watching a menu
	constexpr unsigned c_uIdleWatchedFrames = 40;
	constexpr unsigned c_uIdleFrameLimit = 2000;

	// glUseProgram as the table reaches it: the argument kept, a re-send of
	// the program in use counted.
	struct oSProgramUse
	{
		void* m_pReal = nullptr;
		GLuint m_uCurrent = ~0u;
		bool m_bKnown = false;
		unsigned m_uResent = 0;
		unsigned m_uSent = 0;
	};
	oSProgramUse s_oProgramUse;
	void GLAPIENTRY oRecordUseProgram(GLuint program)
	{
		++s_oProgramUse.m_uSent;
		if (s_oProgramUse.m_bKnown && program == s_oProgramUse.m_uCurrent)
			++s_oProgramUse.m_uResent;
		s_oProgramUse.m_uCurrent = program;
		s_oProgramUse.m_bKnown = true;
		reinterpret_cast<void(GLAPIENTRY*)(GLuint)>(s_oProgramUse.m_pReal)(program);
	}
	void* oRecordingGetProc(char const* name)
	{
		void* real = SDL_GL_GetProcAddress(name);
		if (std::string(name) == "glUseProgram")
		{
			s_oProgramUse.m_pReal = real;
			return real ? reinterpret_cast<void*>(&oRecordUseProgram) : nullptr;
		}
		return real;
	}

	// What one watched menu showed.
	struct oSWatched
	{
		unsigned m_uFrames = 0;
		unsigned m_uKeptFrames = 0;
		unsigned m_uQueries = 0; // glGet* and the like, over the frames
		unsigned m_uProgramResends = 0;
		unsigned m_uProgramSends = 0;
		uint64_t m_uCallsPerFrame = 0;
	};

	struct oSIdleSeen
	{
		oSWatched m_oMainMenu, m_oPause;
		std::vector<std::string> m_asTrace;
		bool m_bLimitHit = false;
	};
	oSIdleSeen s_oIdle;

	oCK7RenderPipeline* oGamePipeline()
	{
		oCEngineApplication* application = oCEngineApplication::GetEngineApplication();
		oCK7Game* game = application ? dynamic_cast<oCK7Game*>(application->GetGame()) : nullptr;
		return game ? game->GetRenderPipeline() : nullptr;
	}

	// Watches frames: the table's counts against the frame before.
	class oCFrameWatch
	{
	public:
		void Begin()
		{
			if (!m_bTableRecording)
			{
				// The table now reaches glUseProgram through the recorder.
				g_oGl.Load(&oRecordingGetProc);
				m_bTableRecording = true;
			}
			_Snapshot(m_auLast);
			oCK7RenderPipeline* pipeline = oGamePipeline();
			m_uKeptAtStart = pipeline ? pipeline->GetKeptFrameCount() : 0;
			m_uResentAtStart = s_oProgramUse.m_uResent;
			m_uSentAtStart = s_oProgramUse.m_uSent;
		}
		void Frame(oSWatched& watched)
		{
			std::array<uint64_t, oCGlFunctions::eCount> now;
			_Snapshot(now);
			uint64_t calls = 0;
			for (unsigned i = 0; i < oCGlFunctions::eCount; ++i)
			{
				uint64_t const delta = now[i] - m_auLast[i];
				calls += delta;
				if (oCGlFunctions::GetKind(oCGlFunctions::EIndex(i)) == oCGlFunctions::eKindQuery)
					watched.m_uQueries += unsigned(delta);
			}
			watched.m_uCallsPerFrame = calls;
			++watched.m_uFrames;
			m_auLast = now;
			oCK7RenderPipeline* pipeline = oGamePipeline();
			watched.m_uKeptFrames = (pipeline ? pipeline->GetKeptFrameCount() : 0) - m_uKeptAtStart;
			watched.m_uProgramResends = s_oProgramUse.m_uResent - m_uResentAtStart;
			watched.m_uProgramSends = s_oProgramUse.m_uSent - m_uSentAtStart;
		}

	private:
		static void _Snapshot(std::array<uint64_t, oCGlFunctions::eCount>& out)
		{
			for (unsigned i = 0; i < oCGlFunctions::eCount; ++i)
				out[i] = g_oGl.GetCount(oCGlFunctions::EIndex(i));
		}
		std::array<uint64_t, oCGlFunctions::eCount> m_auLast{};
		unsigned m_uKeptAtStart = 0, m_uResentAtStart = 0, m_uSentAtStart = 0;
		bool m_bTableRecording = false;
	};

	// What the player does, from what is on top of the stack; the watched
	// frames are those just before the swap, the keys idle.
	class oCIdlePlayer
	{
	public:
		void Frame(unsigned frame)
		{
			m_oKeys.Frame(frame);
			oCEngineApplication* application = oCEngineApplication::GetEngineApplication();
			oIGame* game = application ? application->GetGame() : nullptr;
			if (!game)
				return;
			oCGameStateStack& stack = game->GetStateStack();
			if (oCK7RootGs* root = dynamic_cast<oCK7RootGs*>(stack.GetBottom()); root && frame > c_uIdleFrameLimit && !s_oIdle.m_bLimitHit)
			{
				s_oIdle.m_bLimitHit = true;
				root->AskPopThisStateRec();
			}
			oIGameState* top = stack.GetTop();
			if (top != m_pTop)
			{
				m_pTop = top;
				m_uTopFrame = frame;
				m_uStep = 0;
				if (dynamic_cast<oCK7MainMenuGs*>(top))
					s_oIdle.m_asTrace.push_back(m_bPlayed ? "main menu again" : "main menu");
				else if (dynamic_cast<oCK7PlayGs*>(top))
					s_oIdle.m_asTrace.push_back("play"), m_bPlayed = true;
				else if (dynamic_cast<oCK7PauseMenuGs*>(top))
					s_oIdle.m_asTrace.push_back("pause menu");
			}
			if (m_oKeys.IsIdle() && top)
				_Act(*top, frame - m_uTopFrame, frame);
		}

	private:
		void _Press(unsigned frame, SDL_Scancode scancode, SDL_Keycode key) { m_oKeys.Press(frame, scancode, key); }
		// Watches c_uIdleWatchedFrames frames from c_uIdleSettleFrames on; true once done.
		bool _Watch(unsigned since, oSWatched& watched)
		{
			if (since < c_uIdleSettleFrames)
				return false;
			if (since == c_uIdleSettleFrames)
				m_oWatch.Begin();
			else if (since <= c_uIdleSettleFrames + c_uIdleWatchedFrames)
				m_oWatch.Frame(watched);
			return since > c_uIdleSettleFrames + c_uIdleWatchedFrames;
		}
		void _Act(oIGameState& top, unsigned since, unsigned frame)
		{
			if (m_oQuit.Act(top, since, frame, m_oKeys))
				return;
			if (oRoadPassFrontScreens(top, since, frame, m_oKeys))
				return;
			if (dynamic_cast<oCK7MainMenuGs*>(&top) && m_uStep < 5)
			{
				if (!m_bPlayed && !_Watch(since, s_oIdle.m_oMainMenu))
					return;
				// After play the game has saved: "Continue" comes first, four Downs reach "Quit".
				if (!m_bPlayed || m_uStep == 4)
					_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN), m_uStep = 5;
				else
					_Press(frame + 1, SDL_SCANCODE_DOWN, SDLK_DOWN), ++m_uStep;
			}
			else if (dynamic_cast<oCK7StateMenu*>(&top) && since == 30)
				// The new-game chain: Medium, the costumes shown, one player.
				_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
			else if (dynamic_cast<oCK7PlayGs*>(&top) && since == 60)
				_Press(frame + 1, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
			else if (dynamic_cast<oCK7PauseMenuGs*>(&top) && _Watch(since, s_oIdle.m_oPause))
				m_oQuit.QuitFromPause(top, since, frame, m_oKeys);
		}

		oCGameHarnessKeys m_oKeys;
		oCQuitAnswerer m_oQuit;
		oCFrameWatch m_oWatch;
		oIGameState* m_pTop = nullptr;
		unsigned m_uTopFrame = 0;
		unsigned m_uStep = 0;
		bool m_bPlayed = false;
	};

	void oMenusIdle()
	{
		// The clips' music plays into the runtime's buffer output.
		oSFModRuntimeSeam seam;
		seam.m_eOutput = oEAudioOutput::Buffer;
		seam.m_bNamedDrivers = true;
		seam.m_asDrivers = {"Test output"};
		oCFModModule audio;
		audio._SetRuntimeSeam(&seam);
		s_oIdle = oSIdleSeen();
		s_oProgramUse = oSProgramUse();
		oCIdlePlayer player;
		oCGameHarness harness(oCGameHarness::MakeRoot("MenuIdle"), oCK7Game::c_uClassId, oCK7RootGs::c_uClassId);
		harness.m_asSwitches.push_back("-loc=EN");
		harness.m_oBeforeSwap = [&](unsigned frame) { player.Frame(frame); };
		oSGameHarnessStillProgress const still;
		oSGameHarnessRun const& run = harness.Run();
		EXPECT_EQ(run.m_iResult, 0);
		EXPECT_FALSE(s_oIdle.m_bLimitHit) << "the game did not end by itself";
		// The new-game chain leaves the menu on top a frame before play comes.
		EXPECT_EQ(s_oIdle.m_asTrace, (std::vector<std::string>{"main menu", "main menu", "play", "pause menu", "main menu again"}));
		struct
		{
			char const* m_szName;
			oSWatched const& m_oSeen;
		} const menus[] = {{"main menu", s_oIdle.m_oMainMenu}, {"pause menu", s_oIdle.m_oPause}};
		for (auto const& menu : menus)
		{
			SCOPED_TRACE(menu.m_szName);
			oSWatched const& seen = menu.m_oSeen;
			ASSERT_EQ(seen.m_uFrames, c_uIdleWatchedFrames);
			EXPECT_EQ(seen.m_uKeptFrames, c_uIdleWatchedFrames) << "the scene is drawn once and kept";
			EXPECT_EQ(seen.m_uQueries, 0u) << "a steady frame reads nothing back";
			EXPECT_EQ(seen.m_uProgramResends, 0u) << "of " << seen.m_uProgramSends << " glUseProgram";
			EXPECT_GT(seen.m_uCallsPerFrame, 0u);
		}
	}
} // namespace

TEST(MenuIdle, TheMenusKeepTheirSceneAndSendNoStateTwice) { oGAME_HARNESS_ISOLATED(oMenusIdle); }
