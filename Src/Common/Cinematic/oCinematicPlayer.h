#pragma once
// The player of one cinematic: the playhead advanced by the frame time over
// the blocks, entering each block when the playhead reaches its start,
// updating it while inside and exiting it once the playhead leaves its end.
// At the cinematic's duration it wraps round when looping, else it stops and
// calls its end signal. Stick() holds time still (no block is entered and
// exits by time wait) until Unstick().
//
// Each block gets the part of the step that lies inside it: for a block
// [s, e] and a step from p to t, frame delta clamp(t) - clamp(p) and current
// time min(clamp(t) - s, duration), clamp bounding to [s, e]. A step over a
// whole block enters, updates and exits it at once. Main thread only.

#include "Kernel/Runtime/oSignal.h"
#include "Threading/oScheduler.h"

class oCCinematic;
class oCGameNamedEvent;

struct oSCinematicPlayState
{
	bool m_bPlaying = false;
	bool m_bLooping = false;
	bool m_bStuck = false;
	float m_fTime = -3.4028235e38f; // seconds; 0 after a stop
};

class oCCinematicPlayer
{
public:
	explicit oCCinematicPlayer(oCCinematic& cinematic) : m_rCinematic(cinematic) {}
	oCCinematicPlayer(oCCinematicPlayer const&) = delete;
	oCCinematicPlayer& operator=(oCCinematicPlayer const&) = delete;
	virtual ~oCCinematicPlayer() = default;

	// Stops a playing run first (its blocks exit), then plays from the start
	// time; updateNow runs a step of 0 at once.
	void Restart(bool looping, float startTime, bool updateNow);
	// While playing: a step by the frame delta, by 0 while stuck.
	void Update(oSTime const& time);
	// One step of the playhead, playing or not.
	void _ForceUpdate(float delta);
	// A step straight to that time, as a skip: the blocks it passes over that
	// ignore skips (IgnoreBlocOnSkip) are not entered.
	void SkipTo(float time);
	// Exits the entered blocks, clears playing and stuck, playhead to 0; the
	// end signal is not called.
	void Stop();
	void Pause() { m_oState.m_bPlaying = false; }
	void Unpause(bool looping)
	{
		m_oState.m_bPlaying = true;
		m_oState.m_bLooping = looping;
	}
	void Stick() { m_oState.m_bStuck = true; }
	bool IsSkipping() const { return m_bSkipping; }
	void Unstick() { m_oState.m_bStuck = false; }
	// Every block's OnEvent, in order, entered or not.
	void SendNamedEvent(oCGameNamedEvent const& event);

	bool IsPlaying() const { return m_oState.m_bPlaying; }
	bool IsStuck() const { return m_oState.m_bStuck; }
	bool IsLooping() const { return m_oState.m_bLooping; }
	float GetTime() const { return m_oState.m_fTime; }
	oSCinematicPlayState const& GetState() const { return m_oState; }

	// Called after the stop when a cinematic that does not loop ends.
	oCTCallSignal1<oCCinematicPlayer const&> m_oEndSignal;

private:
	oCCinematic& m_rCinematic;
	oSCinematicPlayState m_oState;
	bool m_bSkipping = false;
};
