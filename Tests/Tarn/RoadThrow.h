#pragma once
// What the roads share to grab and throw an enemy on the keys as a player
// does: with the combo gauge at the mode's 20 (its minimum of 15 and its
// cost of 5) he turns the combo mode on (Y), grabs the enemy in reach (P,
// held while he carries it) and throws it ahead of him by letting P go.
//
//     if (oCRoadThrow::Nearest(enemies, at) >= 0 && m_oThrow.PressMode(m_oKeys, frame)) ...
//     if (m_oThrow.ModeSettled(frame) && brannic->m_bSpecialCombosMode) m_oThrow.Grab(frame);
//     if (m_oThrow.HeldFor(frame) >= ...) m_oThrow.LetGo();

#include <SDL.h>

#include <cmath>
#include <vector>

#include "GameEntity/oEntity.h"
#include "GameHarness.h"
#include "RoadFight.h"

class oCRoadThrow
{
public:
	// The gauge the mode key needs; a standing enemy this near is within
	// the grab detector's 1.8 m; the frames the mode key takes to tell.
	static constexpr float c_fModeGauge = 20.f;
	static constexpr float c_fGrabReach = 1.5f;
	static constexpr unsigned c_uModeWait = 3;

	// The index of the standing enemy nearest the point within the grab's
	// reach (-1 when none).
	static int Nearest(std::vector<oCEntity*> const& enemies, oCVec3 const& at)
	{
		int nearest = -1;
		float best = c_fGrabReach;
		for (size_t i = 0; i < enemies.size(); ++i)
		{
			oCEntity const* enemy = enemies[i];
			if (!enemy || !oCRoadFight::IsStanding(*enemy))
				continue;
			oCVec3 const p = enemy->GetPosition();
			float const d = std::hypot(p.m_fX - at.m_fX, p.m_fZ - at.m_fZ);
			if (d <= best)
				best = d, nearest = int(i);
		}
		return nearest;
	}

	// The mode key tapped next frame once the keys are idle; false while
	// another key is still down.
	bool PressMode(oCGameHarnessKeys& keys, unsigned frame)
	{
		if (!keys.IsIdle())
			return false;
		keys.Press(frame + 1, SDL_SCANCODE_Y, SDLK_y);
		m_uModeFrame = frame + 1;
		return true;
	}
	// The mode's answer can be read from here on.
	bool ModeSettled(unsigned frame) const { return m_uModeFrame && frame >= m_uModeFrame + c_uModeWait; }
	unsigned GetModeFrame() const { return m_uModeFrame; }

	// P down: the grab, held while he carries.
	void Grab(unsigned frame)
	{
		oGameHarnessPushKey(SDL_SCANCODE_P, SDLK_p, true);
		m_bHeld = true;
		m_uGrabFrame = frame;
	}
	// P up: the one carried is thrown ahead of him.
	void LetGo()
	{
		if (!m_bHeld)
			return;
		oGameHarnessPushKey(SDL_SCANCODE_P, SDLK_p, false);
		m_bHeld = false;
	}
	bool IsHeld() const { return m_bHeld; }
	unsigned HeldFor(unsigned frame) const { return m_bHeld && frame >= m_uGrabFrame ? frame - m_uGrabFrame : 0; }

private:
	unsigned m_uModeFrame = 0;
	unsigned m_uGrabFrame = 0;
	bool m_bHeld = false;
};
