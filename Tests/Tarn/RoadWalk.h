#pragma once
// What the roads share to walk the first play level as a player walks it:
// play pushed on a level as "New game" pushes it, and Brannic run by the
// arrow keys (pushed into SDL's queue, GameHarness.h) towards each point of
// a course in turn, the keys read against the game camera's flat axes as
// the hero controller reads its stick.
//
//     void PreUpdate(oSTime const& time) override          // the road's root state
//     {
//         ...
//         oCK7RootGs::PreUpdate(time);
//         if (oRoadPushPlay(*this, GrabK7Scene(), ++m_uFrame, c_rrK7FirstPlayLevel))
//             return;
//         if (onTheRoad)
//             m_oWalk.Frame(GrabK7Scene());                // into the gate, then beyond
//         else
//             m_oWalk.Stop();
//     }
//     oCRoadWalk m_oWalk{{oCVec3(0.f, 0.f, 6.f), oCVec3(0.f, 0.f, 29.5f)}};

#include <SDL.h>

#include <cmath>
#include <vector>

#include "Basis/oCamera.h"
#include "GameEntity/oEntity.h"
#include "GameHarness.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/Scene/oK7GameScene.h"

// At frame 2, play on the level, pushed on the root as "New game" pushes it;
// true on that frame (the root has nothing more to do then).
inline bool oRoadPushPlay(oIGameState& root, oCK7GameScene& scene, unsigned frame, oCResourceRef const& level)
{
	if (frame != 2)
		return false;
	oCK7PlayGs* play = oNew<oCK7PlayGs>();
	play->m_pScene = &scene;
	play->m_rLevel = level;
	root.AskPushChildState(*play);
	return true;
}

// Brannic, the player's hero, run through a course of points on the ground
// (their heights are not looked at).
class oCRoadWalk
{
public:
	// Within this of a point, the next is the goal [Units: m].
	static constexpr float c_fReach = 0.8f;

	oCRoadWalk() = default;
	explicit oCRoadWalk(std::vector<oCVec3> course) : m_av3Course(std::move(course)) {}
	oCRoadWalk(oCRoadWalk const&) = delete;
	oCRoadWalk& operator=(oCRoadWalk const&) = delete;

	// A new course from its first point, each reached within reach.
	void Restart(std::vector<oCVec3> course, float reach = c_fReach)
	{
		m_av3Course = std::move(course);
		m_uNext = 0;
		m_fReach = reach;
	}
	static oCEntity* Hero(oCK7GameScene& scene) { return scene.GrabBrannic().m_pEntity; }

	// Once a frame: the keys towards the current point held, the others let
	// go; all let go once the course is done (true) or while Brannic or
	// the camera is missing.
	bool Frame(oCK7GameScene& scene) { return FrameOf(scene, Hero(scene)); }
	// The same for the hero on the keys after a swap (Gorvald in solo play).
	bool FrameOf(oCK7GameScene& scene, oCEntity const* hero)
	{
		oCCamera const* camera = scene.GetGameCamera();
		while (hero && m_uNext < m_av3Course.size() && _Flat(m_av3Course[m_uNext] - hero->GetPosition()).GetNorm() < m_fReach)
			++m_uNext;
		if (!hero || !camera || m_uNext >= m_av3Course.size())
		{
			Stop();
			return m_uNext >= m_av3Course.size();
		}
		oCVec3 const d = _Flat(m_av3Course[m_uNext] - hero->GetPosition());
		float const ahead = d.Dot(camera->GetAtDirFlat()), left = d.Dot(camera->GetLeftDirFlat());
		// Eight directions: an axis counts from 0.4 of the larger (about 22 degrees).
		float const most = std::max(std::fabs(ahead), std::fabs(left)) * 0.4f;
		_Hold({ahead > most, ahead<-most, left> most, left < -most});
		return false;
	}
	void Stop() { _Hold({false, false, false, false}); }
	bool IsDone() const { return m_uNext >= m_av3Course.size(); }
	// The point Brannic runs to (the course's size once done).
	size_t GetNext() const { return m_uNext; }

private:
	struct oSKeys
	{
		bool m_abDown[4];
	};
	static oCVec3 _Flat(oCVec3 v) { return oCVec3(v.m_fX, 0.f, v.m_fZ); }
	void _Hold(oSKeys const& want)
	{
		static constexpr SDL_Scancode c_aeScancodes[4] = {SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT};
		static constexpr SDL_Keycode c_aiKeys[4] = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT};
		for (int k = 0; k < 4; ++k)
			if (want.m_abDown[k] != m_abHeld[k])
			{
				oGameHarnessPushKey(c_aeScancodes[k], c_aiKeys[k], want.m_abDown[k]);
				m_abHeld[k] = want.m_abDown[k];
			}
	}

	std::vector<oCVec3> m_av3Course;
	size_t m_uNext = 0;
	float m_fReach = c_fReach;
	bool m_abHeld[4] = {false, false, false, false};
};
