#pragma once
// oCK7MovingBoard: what the level objects that carry heroes share (the
// magnet-movable object, the moving platform): moving by differences of
// desired positions, the hero-detection box and the frame cut into
// sub-steps in dynamic collision mode, where the heroes on board ride
// along and are extracted after each sub-step.
//
//     board.Move(entity, desired);                 // adds desired - last
//     oCK7MovingBoard::RunSubSteps(time, 1.f / 60.f, [&](oSTime const& t) { ... });
//
// Main thread only.

#include "Math/Vectors/oQuaternion.h"
#include "Math/Vectors/oVec.h"
#include "Threading/oScheduler.h"

#include <algorithm>

class oCEntity;
class oCK7EntityCpntHeroController;
class oCK7GameScene;

// The heroes found in a board's detection box (those with an entity and a
// controller), at most two.
struct oSK7BoardHeroes
{
	oCEntity* m_apEntities[2] = {nullptr, nullptr};
	oCK7EntityCpntHeroController* m_apControllers[2] = {nullptr, nullptr};
	oCVec3 m_av3Before[2];
	unsigned m_uCount = 0;
	bool m_bAnyInside = false; // either hero in the box, controller or not
};

class oCK7MovingBoard
{
public:
	// A stored sub-step below this would never end a frame [Units: s].
	static constexpr float c_fMinSubStep = 0.001f;
	// A frame is cut into this many sub-steps at most; past it they lengthen.
	static constexpr unsigned c_uMaxSubSteps = 64;

	// The frame's delta in sub-steps of at most subStep (clamped to
	// c_fMinSubStep, the last one shorter), each sub-step's time advanced by
	// the previous ones. A delta of 0 or less runs none. Returns the count.
	template <class F>
	static unsigned RunSubSteps(oSTime const& time, float subStep, F&& step)
	{
		float const dt = time.m_fDelta;
		if (!(dt > 0.f))
			return 0;
		float sub = std::max(subStep, c_fMinSubStep);
		if (!(sub > 0.f) || dt / sub > float(c_uMaxSubSteps))
			sub = dt / float(c_uMaxSubSteps);
		float done = 0.f;
		unsigned count = 0;
		while (done < dt && count < c_uMaxSubSteps)
		{
			float const left = dt - done;
			float const d = (count + 1 == c_uMaxSubSteps || left < sub) ? left : sub;
			oSTime t;
			t.m_fCurrent = time.m_fCurrent - dt + done + d;
			t.m_fDelta = d;
			step(t);
			done += d;
			++count;
		}
		return count;
	}

	// Both heroes tested against the box around position.
	static oSK7BoardHeroes FindHeroes(oCK7GameScene* scene, oCVec3 const& position, float nearXZ, float minY, float maxY);

	// The heroes found inside ride along with the board's own move of the
	// sub-step, from `from` to `to` turning by `turn` (world frame): each is
	// set (as their extraction sets them, without a move signal) where the
	// board takes it, turned about the board's position, and faces turned by
	// the turn's part about +Y (characters stay upright).
	static void Carry(oSK7BoardHeroes const& heroes, oCVec3 const& from, oCVec3 const& to, oCQuaternion const& turn);

	// Where the board was last asked to be.
	void Reset(oCVec3 const& position) { m_v3LastDesiredPosition = position; }
	oCVec3 const& GetLastDesiredPosition() const { return m_v3LastDesiredPosition; }
	// The difference from the last desired position added to the entity's
	// position through its move, so that other movers keep their share.
	void Move(oCEntity& entity, oCVec3 const& desired);

private:
	oCVec3 m_v3LastDesiredPosition = oCVec3(0.f, 0.f, 0.f);
};
