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
// whole block enters, updates and exits it at once.
//
//     player.Restart(false, 0.f, true);       // from 0, a step of 0 at once
//     player.Update(time);                    // each frame
//     player.FastForwardToTimeAsap(duration); // the skip: served at the end of the next step
//
// A fast-forward runs every entered block, and every block starting between
// the playhead and the target that does not ignore skips, to the target (its
// end, or inside it), in time order; blocks run through to their end are
// exited and told OnSkip. Equal keys keep block order (stable sorts), so a
// trace repeats. A cinematic whose duration is not above 0 never ends.
// Main thread only.

#include "Kernel/Containers/oVector.h"
#include "Kernel/Runtime/oSignal.h"
#include "Threading/oScheduler.h"

class oCCinematic;
class oCGameNamedEvent;
class oICineBloc;

struct oSCinematicPlayState
{
	bool m_bIsPlaying = false;
	bool m_bIsLooping = false;
	bool m_bIsStuck = false;
	float m_fCurTime = -3.4028235e38f; // seconds; 0 after a stop

	void CopyCinePlayState(oSCinematicPlayState const& other) { *this = other; }
};

// One entry of a fast-forward: a block entered at its start, or run to
// m_fTime (inside it when partial).
struct oSCinematicFastForwardEvent
{
	bool m_bEntering = false;
	bool m_bPartial = false;
	oICineBloc* m_pBloc = nullptr;
	float m_fTime = 0.f; // seconds, on the timeline
};

class oCCinematicPlayer
{
public:
	explicit oCCinematicPlayer(oCCinematic& cinematic) : m_rCinematic(cinematic) {}
	oCCinematicPlayer(oCCinematicPlayer const&) = delete;
	oCCinematicPlayer& operator=(oCCinematicPlayer const&) = delete;
	virtual ~oCCinematicPlayer() = default;

	// The first start in a game scene processes the cinematic on the fly
	// (once per player); then stops a playing run (its blocks exit) and plays
	// from the start time; updateNow runs a step of 0 at once.
	void Restart(bool looping, float startTime, bool updateNow);
	// While playing: a step by the frame delta, by 0 while stuck.
	void Update(oSTime const& time);
	// One step of the playhead, playing or not.
	void _ForceUpdate(float delta);
	// Recorded, and served at the end of the next step after its blocks were
	// visited. A target not after the playhead does nothing.
	void FastForwardToTimeAsap(float target);
	bool IsFastForwardRequested() const { return m_bFastForwardRequested; }
	// A fast-forward served at once (a step of 0 serves it).
	void SkipTo(float target);
	// Exits the entered blocks, clears playing and stuck, playhead to 0; the
	// end signal is not called.
	void Stop();
	void Pause() { m_oState.m_bIsPlaying = false; }
	void Unpause(bool looping)
	{
		m_oState.m_bIsPlaying = true;
		m_oState.m_bIsLooping = looping;
	}
	void Stick() { m_oState.m_bIsStuck = true; }
	void Unstick() { m_oState.m_bIsStuck = false; }
	// A saved play state back: a playing player stops; a playing state
	// restarts at its time without a step; looping and stuck are taken.
	void ApplyState(oSCinematicPlayState const& state);
	// Every block's OnEvent, in order, entered or not.
	void SendNamedEvent(oCGameNamedEvent const& event);
	void ProcessCinematicOnTheFly();

	bool IsPlaying() const { return m_oState.m_bIsPlaying; }
	bool IsStuck() const { return m_oState.m_bIsStuck; }
	bool IsLooping() const { return m_oState.m_bIsLooping; }
	float GetTime() const { return m_oState.m_fCurTime; }
	// Hosts that set the time directly (then step).
	void _SetTime(float seconds) { m_oState.m_fCurTime = seconds; }
	oSCinematicPlayState const& GetState() const { return m_oState; }
	oCCinematic& GrabCinematic() const { return m_rCinematic; }

	// Called after the stop when a cinematic that does not loop ends.
	oCTCallSignal1<oCCinematicPlayer const&> m_oEndSignal;
	// Called once per player at its first start in a game scene (the
	// dialogue lines retime the cinematic to their voices).
	static oCTCallSignal1<oCCinematic&> ms_oProcessOnTheFly;

private:
	void _FastForward(float target);

	oCCinematic& m_rCinematic;
	oSCinematicPlayState m_oState;
	bool m_bFastForwardRequested = false;
	float m_fFastForwardTarget = 0.f; // seconds
	bool m_bProcessedOnTheFly = false;
	oCTVector<oSCinematicFastForwardEvent> m_aEvents; // kept between fast-forwards
};
