#pragma once
// What the roads' players share: the running game and its scene, and the
// stack watch that tells which state is on top, since which frame, and
// ends a road that runs past its frame limit (the root asked to pop, so
// that the game still ends by itself and the road fails on the flag).
//
//     oIGameState* top = m_oStack.Frame(frame);
//     if (m_oStack.Entered()) ...;                      // came this frame
//     if (top) _Act(*top, m_oStack.Since(frame), frame);
//
// or, for a player whose step restarts with each top:
//
//     m_oStack.Play(frame, m_uStep, [&](oIGameState* top) { _Entered(top); },
//         [&](oIGameState& top, unsigned since) { _Act(top, since, frame); });
//
// A road's game class, the game started in a window of the road's size:
//
//     oROAD_TEST_GAME(oCMyRoadTestGame, 0x7E5A0000, c_uMyWidth, c_uMyHeight)

#include "Engine/App/oEngineApplication.h"
#include "Engine/App/oIEngine.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/Scene/oK7GameScene.h"

inline oCK7Game* oTarnRunningGame()
{
	oCEngineApplication* application = oCEngineApplication::GetEngineApplication();
	return application ? dynamic_cast<oCK7Game*>(application->GetGame()) : nullptr;
}

inline oCK7GameScene* oTarnRunningScene()
{
	oCK7Game* game = oTarnRunningGame();
	return game ? game->GrabGameScene() : nullptr;
}

class oCRoadStackWatch
{
public:
	explicit oCRoadStackWatch(unsigned frameLimit) : m_uFrameLimit(frameLimit) {}

	// The state on top this frame; null without a game or a state.
	oIGameState* Frame(unsigned frame)
	{
		m_bEntered = false;
		oCEngineApplication* application = oCEngineApplication::GetEngineApplication();
		oIGame* game = application ? application->GetGame() : nullptr;
		if (!game)
			return nullptr;
		oCGameStateStack& stack = game->GetStateStack();
		if (frame > m_uFrameLimit && !m_bLimitHit)
		{
			m_bLimitHit = true;
			if (oIGameState* root = stack.GetBottom())
				root->AskPopThisStateRec();
		}
		oIGameState* top = stack.GetTop();
		if (top != m_pTop)
		{
			m_pTop = top;
			m_uTopFrame = frame;
			m_bEntered = true;
		}
		return top;
	}
	// Whether the top came this frame.
	bool Entered() const { return m_bEntered; }
	// Frames since the top came.
	unsigned Since(unsigned frame) const { return frame - m_uTopFrame; }
	bool LimitHit() const { return m_bLimitHit; }

	// One frame of a player: the top watched; a top that came this frame
	// sets step back to 0 and is entered; then the top, if any, is acted on
	// with the frames since it came.
	template <class Entered, class Act>
	oIGameState* Play(unsigned frame, unsigned& step, Entered&& entered, Act&& act)
	{
		oIGameState* top = Frame(frame);
		if (m_bEntered)
		{
			step = 0;
			entered(top);
		}
		if (top)
			act(*top, Since(frame));
		return top;
	}

private:
	unsigned m_uFrameLimit;
	oIGameState* m_pTop = nullptr;
	unsigned m_uTopFrame = 0;
	bool m_bEntered = false;
	bool m_bLimitHit = false;
};

// The game class of a road: the game as TarnGame builds it, started
// windowed at width x height (the harness reads that size back).
#define oROAD_TEST_GAME(name, classId, width, height) \
	class name : public oCK7Game \
	{ \
		oREFLECTED_VIRTUAL_CLASS(name, oCK7Game, classId) \
	public: \
		void PreModuleInitialization(oIGameState& root) override \
		{ \
			oCK7Game::PreModuleInitialization(root); \
			oIEngine::GetSingleton()->SetStartOptions(oCUInt2(width, height), false, oCTStr<char>(), true); \
		} \
	}; \
	oREGISTER_CLASS(name) \
	void name::StaticConstructor(oCMetaClass&) {}
