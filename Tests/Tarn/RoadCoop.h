#pragma once
// What the roads share to play the levels with two players: a second player
// joins with a pad of their own (a virtual pad, VirtualPad.h) as the pause
// menu's "Two players" entry lets them (oK7TrySetPlayersCount, the call the
// entry makes): player one's hero keeps the keyboard, the other hero takes
// the pad, both on their player machines, and the pad's left stick moves
// that hero. Leaving sets one player again: the computer's partner machine
// takes the second hero back; the pad stays plugged in (player one's hero
// then reads it beside the keyboard) until the helper goes.
//
//     case Join:  if (m_oCoop.Join(scene)) next();           // once a frame until true
//     case Walk:  if (m_oCoop.WalkTo(scene, gorvald, point)) next();
//                 m_oWalk.Frame(scene);                       // Brannic on the keys meanwhile
//     case Leave: if (m_oCoop.Leave(scene)) next();
//     oCRoadCoop m_oCoop;

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "Basis/oCamera.h"
#include "GameEntity/oEntity.h"
#include "Input/oInputModule.h"
#include "Math/Geometry/oPlane.h"
#include "Tarn/App/oK7CommonGame.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "VirtualPad.h"

class oCRoadCoop
{
public:
	// Within this of its point, the pad's hero has arrived [Units: m].
	static constexpr float c_fReach = 0.8f;
	// Frames the join waits for the input module to find the pad before it
	// joins without one (the heroes then say who has no input).
	static constexpr unsigned c_uPadPatience = 60;

	oCRoadCoop() = default;
	oCRoadCoop(oCRoadCoop const&) = delete;
	oCRoadCoop& operator=(oCRoadCoop const&) = delete;
	~oCRoadCoop() { Close(); }

	// Once a frame until true: the pad attached on the first call; once the
	// input module has a pad (or after c_uPadPatience frames), two players;
	// true once both heroes run their player machines in co-op.
	bool Join(oCK7GameScene& scene)
	{
		if (m_pPad == nullptr && !m_bTried)
		{
			m_bTried = true;
			m_pPad = oTarnAttachVirtualPad("Second player's pad");
		}
		oCInputModule const* input = oCInputModule::GetSingleton();
		if (!scene.Get2PlayersMode())
		{
			if ((!input || !input->HasPad()) && ++m_uWaited < c_uPadPatience)
				return false;
			oK7TrySetPlayersCount(scene, 2);
		}
		return BothPlaying(scene);
	}
	// Once a frame until true: one player again, the pad's stick let go;
	// true once the hero not on player one's side runs the partner machine.
	bool Leave(oCK7GameScene& scene)
	{
		Stick(0.f, 0.f);
		if (scene.Get2PlayersMode())
			oK7TrySetPlayersCount(scene, 1);
		oCK7EntityCpntHeroController const* second = SecondHero(scene);
		return second && !second->IsPlayerDriven() && !second->m_bTwoPlayersMode;
	}

	static bool BothPlaying(oCK7GameScene& scene)
	{
		oCK7EntityCpntHeroController const* a = scene.GrabBrannic().m_pController;
		oCK7EntityCpntHeroController const* b = scene.GrabGorvald().m_pController;
		return a && b && a->m_bTwoPlayersMode && b->m_bTwoPlayersMode && a->IsPlayerDriven() && b->IsPlayerDriven();
	}
	// The hero that is not player one's (the pad's in co-op).
	static oCK7EntityCpntHeroController* SecondHero(oCK7GameScene& scene)
	{
		oCK7EntityCpntHeroController* a = scene.GrabBrannic().m_pController;
		oCK7EntityCpntHeroController* b = scene.GrabGorvald().m_pController;
		if (!a || !b)
			return nullptr;
		return a->m_bHasFirstPad ? b : a;
	}

	// The left stick, each component in [-1, 1]: right, and up (away from
	// the player).
	void Stick(float right, float up)
	{
		if (m_pPad == nullptr)
			return;
		auto axis = [](float v) { return Sint16(std::clamp(v, -1.f, 1.f) * 32767.f); };
		SDL_JoystickSetVirtualAxis(m_pPad, SDL_CONTROLLER_AXIS_LEFTX, axis(right));
		SDL_JoystickSetVirtualAxis(m_pPad, SDL_CONTROLLER_AXIS_LEFTY, axis(-up));
	}
	void Button(SDL_GameControllerButton button, bool down)
	{
		if (m_pPad != nullptr)
			SDL_JoystickSetVirtualButton(m_pPad, button, down ? 1 : 0);
	}
	// Once a frame: the stick pushed from the hero towards the point on the
	// ground, read against the game camera's flat axes as the controller
	// reads it; let go and true once within reach.
	bool WalkTo(oCK7GameScene& scene, oCEntity const* hero, oCVec3 const& point, float reach = c_fReach)
	{
		oCCamera const* camera = scene.GetGameCamera();
		oCVec3 d = hero ? point - hero->GetPosition() : oCVec3(0.f, 0.f, 0.f);
		d.m_fY = 0.f;
		float const length = d.GetNorm();
		if (!hero || !camera || length < reach)
		{
			Stick(0.f, 0.f);
			return hero && length < reach;
		}
		d = d * (1.f / length);
		Stick(-d.Dot(camera->GetLeftDirFlat()), d.Dot(camera->GetAtDirFlat()));
		return false;
	}

	// Whether the point lies inside the game camera's view of a window of
	// that size.
	static bool InView(oCK7GameScene& scene, oCVec3 const& point, oCUInt2 const& window)
	{
		oCCamera const* camera = scene.GetGameCamera();
		if (!camera)
			return false;
		oCFrustum frustum;
		camera->ComputeFrustum(frustum, window);
		return frustum.GetCount() > 0 && !frustum.IsPointOutside(point);
	}

	SDL_Joystick* GetPad() const { return m_pPad; }
	void Close()
	{
		if (m_pPad == nullptr)
			return;
		SDL_JoystickID const id = SDL_JoystickInstanceID(m_pPad);
		SDL_JoystickClose(m_pPad);
		m_pPad = nullptr;
		for (int i = 0; i < SDL_NumJoysticks(); ++i)
			if (SDL_JoystickGetDeviceInstanceID(i) == id)
			{
				SDL_JoystickDetachVirtual(i);
				break;
			}
	}

private:
	SDL_Joystick* m_pPad = nullptr;
	bool m_bTried = false;
	unsigned m_uWaited = 0;
};
