// The first cinematic skipped from the pause menu, as TarnGame plays it: the
// game harness (GameHarness.h) runs the game on a copy of the cooked
// TarnResources/ at 320 x 180, frames of 1/20 s; the root state pushes the
// play state as "New game" does, and Brannic runs on the arrow keys into
// the gate's zone, where "GateCinematic" starts. A second into it
// Escape opens the pause menu in its cinematic form (Resume, Skip): Down
// puts the mark on Skip, Return skips: the menu closes and play comes back
// at once, long before the cutscene's eight seconds.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "Game/Ui/oUINavigable.h"
#include "GameHarness.h"
#include "RoadWalk.h"
#include "RoadPlayer.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/Menus/oK7PauseMenuGs.h"
#include "Tarn/Scene/oK7GameScene.h"

namespace
{
	constexpr long long c_iSkipFrameMicroseconds = 50000;
	constexpr unsigned c_uSkipLastFrame = 900;
	// Inside the gate's zone (z 7 to 9 across the gate).
	oCVec3 const c_v3SkipGateZone(0.f, 0.f, 7.6f);

	struct oSSkipSeen
	{
		std::vector<std::string> m_asTrace;
		unsigned m_uCinematicFrame = 0, m_uSkippedFrame = 0, m_uPauseFrame = 0;
		bool m_bDone = false;
	};
	oSSkipSeen s_oSkip;
} // namespace

oROAD_TEST_GAME(oCSkipTestGame, 0x7E5A1120, 320, 180)

class oCSkipTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCSkipTestRootGs, oCK7RootGs, 0x7E5A1121)
public:
	oCSkipTestRootGs() : oCK7RootGs(false) {}
	void PreUpdate(oSTime const& time) override
	{
		++m_uFrame;
		if (m_uFrame > c_uSkipLastFrame || (s_oSkip.m_uSkippedFrame && m_uFrame > s_oSkip.m_uSkippedFrame + 20))
		{
			AskPopThisStateRec();
			return;
		}
		oCK7RootGs::PreUpdate(time);
		oCK7GameScene& scene = GrabK7Scene();
		if (oRoadPushPlay(*this, scene, m_uFrame, c_rrK7FirstPlayLevel))
			return;
		// The keys let go once the cutscene holds the heroes: the menu's keys follow.
		if (!s_oSkip.m_uCinematicFrame)
			m_oWalk.Frame(scene);
		else
			m_oWalk.Stop();
	}

private:
	unsigned m_uFrame = 0;
	oCRoadWalk m_oWalk{{c_v3SkipGateZone}};
};
oREGISTER_CLASS(oCSkipTestRootGs)
void oCSkipTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	class oCSkipPlayer
	{
	public:
		void Frame(unsigned frame)
		{
			m_oKeys.Frame(frame);
			oIGameState* top = m_oStack.Frame(frame);
			if (!top || !m_oKeys.IsIdle())
				return;
			oCK7PlayGs* play = dynamic_cast<oCK7PlayGs*>(top);
			if (play && play->m_bInputControlCinematic && !s_oSkip.m_uCinematicFrame)
			{
				s_oSkip.m_uCinematicFrame = frame;
				s_oSkip.m_asTrace.push_back("cinematic");
			}
			else if (play && s_oSkip.m_uCinematicFrame && !s_oSkip.m_uPauseFrame && frame >= s_oSkip.m_uCinematicFrame + 20)
				m_oKeys.Press(frame + 1, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
			else if (oCK7PauseMenuGs* pause = dynamic_cast<oCK7PauseMenuGs*>(top))
				_InPause(*pause, frame);
			else if (play && s_oSkip.m_uPauseFrame && !s_oSkip.m_uSkippedFrame)
			{
				// The skip lands within a few frames of the menu's close.
				if (!m_uBack)
					m_uBack = frame;
				if (!play->m_bInputControlCinematic || frame > m_uBack + 10)
				{
					s_oSkip.m_uSkippedFrame = frame;
					s_oSkip.m_asTrace.push_back(play->m_bInputControlCinematic ? "back in the cinematic" : "play, cinematic over");
				}
			}
		}

	private:
		void _InPause(oCK7PauseMenuGs& pause, unsigned frame)
		{
			if (!s_oSkip.m_uPauseFrame)
			{
				s_oSkip.m_uPauseFrame = frame;
				s_oSkip.m_asTrace.push_back(std::string(pause.m_bInputControlCinematic ? "cinematic pause menu" : "standard pause menu") +
											(pause.IsOffered(oCK7PauseMenuGs::SkipEntry) ? ", skip offered" : ", no skip"));
				return;
			}
			if (frame < s_oSkip.m_uPauseFrame + 10 || !pause.GetZone())
				return;
			if (pause.GetZone()->GetCurrent() == pause.GetNavigable(oCK7PauseMenuGs::SkipEntry))
			{
				if (!m_bSkipPressed)
					m_oKeys.Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
				m_bSkipPressed = true;
			}
			else
				m_oKeys.Press(frame + 1, SDL_SCANCODE_DOWN, SDLK_DOWN);
		}

		oCGameHarnessKeys m_oKeys;
		oCRoadStackWatch m_oStack{c_uSkipLastFrame + 100};
		bool m_bSkipPressed = false;
		unsigned m_uBack = 0;
	};

	void PauseSkipRun()
	{
		s_oSkip = oSSkipSeen();
		oCSkipPlayer player;
		oCGameHarness harness(oCGameHarness::MakeRoot("PauseSkipRoad"), oCSkipTestGame::c_uClassId, oCSkipTestRootGs::c_uClassId);
		harness.m_iFrameMicroseconds = c_iSkipFrameMicroseconds;
		harness.m_oBeforeSwap = [&](unsigned frame) { player.Frame(frame); };
		oSGameHarnessRun const& run = harness.Run();
		EXPECT_EQ(run.m_iResult, 0);
		EXPECT_EQ(s_oSkip.m_asTrace, (std::vector<std::string>{"cinematic", "cinematic pause menu, skip offered", "play, cinematic over"}));
		// 8 s of cutscene are 160 frames of 1/20 s.
		ASSERT_GT(s_oSkip.m_uSkippedFrame, 0u);
		EXPECT_LT(s_oSkip.m_uSkippedFrame - s_oSkip.m_uCinematicFrame, 100u) << "skipped, not played to its end";
	}
} // namespace

TEST(PauseSkipRoad, SkipInTheCinematicPauseMenuEndsTheFirstCinematic) { oGAME_HARNESS_ISOLATED(PauseSkipRun); }
