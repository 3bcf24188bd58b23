/*
 * Moves a cinematic's playhead and turns each step into enter, update and exit calls on its
 * blocks, in list order. A normal step tests every enabled block against the time span just
 * crossed, then serves a pending fast-forward, loops or ends. A fast-forward instead replays the
 * skipped span as a sorted list of events. Stopping exits whatever is still entered and rewinds to
 * 0.
 */
#include "Cinematic/oCinematicPlayer.h"

#include <algorithm>
#include <cmath>

#include "Cinematic/oCineBloc.h"
#include "Cinematic/oCinematic.h"
#include "Engine/Scene/oGameScene.h"

oCTCallSignal1<oCCinematic&> oCCinematicPlayer::ms_oProcessOnTheFly;

namespace
{
	// The part of a step from p to t that lies inside the block [s, s + d].
	oSTime BlocTime(float s, float d, float p, float t)
	{
		// For a block at 2 lasting 3, a step from 1 to 4 gives delta 2 and current 2; a step from
		// 4 to 6 gives delta 1 and current 3.
		float const e = s + d;
		auto clamp = [&](float x) { return x <= s ? s : (x >= e ? e : x); };
		oSTime time;
		time.m_fDelta = clamp(t) - clamp(p);
		// Rounding can make (s + d) - s exceed d, hence the min.
		time.m_fCurrent = std::min(clamp(t) - s, d);
		return time;
	}
	oSTime StillTime(float current)
	{
		oSTime time;
		time.m_fCurrent = current;
		return time;
	}
} // namespace

void oCCinematicPlayer::Restart(bool looping, float startTime, bool updateNow)
{
	// The signal goes out at most once per player, and only when the scene is an oCGameScene.
	if (!m_bProcessedOnTheFly && dynamic_cast<oCGameScene*>(m_rCinematic.GetScene()))
	{
		m_bProcessedOnTheFly = true;
		ProcessCinematicOnTheFly();
	}
	if (m_oState.m_bIsPlaying)
		Stop();
	m_oState.m_fCurTime = startTime;
	m_oState.m_bIsPlaying = true;
	m_oState.m_bIsLooping = looping;
	if (updateNow)
		_ForceUpdate(0.f);
}

void oCCinematicPlayer::ProcessCinematicOnTheFly() { ms_oProcessOnTheFly.Call(m_rCinematic); }

void oCCinematicPlayer::Update(oSTime const& time)
{
	// A stuck player still steps, by 0, so entered blocks go on being updated while the playhead
	// holds.
	if (m_oState.m_bIsPlaying)
		_ForceUpdate(m_oState.m_bIsStuck ? 0.f : time.m_fDelta);
}

void oCCinematicPlayer::_ForceUpdate(float delta)
{
	float const p = m_oState.m_fCurTime;
	float const duration = m_rCinematic.GetDuration();
	bool const stuckBefore = m_oState.m_bIsStuck;
	float const u = p + delta;
	m_oState.m_fCurTime = std::min(duration, u);
	oCTVector<oICineBloc*> const& blocs = m_rCinematic.GetBlocs();
	unsigned const count = blocs.GetLength();
	// Hooks may remove blocks, so the live length is tested as well as the initial count.
	for (unsigned i = 0; i < count && i < blocs.GetLength(); ++i)
	{
		oICineBloc& bloc = *blocs[i];
		if (!bloc.IsEnabled())
			continue;
		float t = m_oState.m_fCurTime;
		float const s = bloc.GetStartTime();
		float const d = bloc.GetDuration();
		float const e = s + d;
		oSTime const blocTime = BlocTime(s, d, p, t);
		// Both ends count, so a step can't jump over a block without length: at 2, a step from 1.9
		// to 2.1 enters, updates and exits it in one turn.
		if (t >= s && e >= p && !bloc.IsEntered() && !stuckBefore)
			bloc._Entering(blocTime);
		if (bloc.IsEntered())
			bloc._Update(blocTime);
		// Read again because the hooks above may have moved the playhead, for instance by stopping
		// the player.
		t = m_oState.m_fCurTime;
		if ((s > t || t > e) && bloc.IsEntered())
		{
			bloc.PreExitingBecauseOfTime();
			// Tested after the hook, so a block that gets the player stuck from
			// PreExitingBecauseOfTime stays entered.
			if (!m_oState.m_bIsStuck)
				bloc._Exiting(blocTime);
		}
	}
	if (m_bFastForwardRequested)
	{
		// Cleared before serving, so a request made by a hook during the fast-forward is kept for
		// the next step.
		m_bFastForwardRequested = false;
		_FastForward(m_fFastForwardTarget);
		return;
	}
	// Not above 0 (or not a number): the end is never reached.
	if (!(duration > 0.f) || m_oState.m_fCurTime < duration)
		return;
	if (m_oState.m_bIsLooping)
	{
		// The remainder in (0, duration]: fmod, since repeated subtraction
		// never ends for a duration tiny against the step.
		m_oState.m_fCurTime = 0.f;
		// With duration 5, reaching 5.3 replays from 0 by 0.3. Reaching 12.3 leaves 7.3, cut to
		// 2.3, so whole passes are skipped. A block covering the full duration stays entered over
		// the wrap.
		float r = u - duration;
		if (r > duration)
		{
			r = std::fmod(r, duration);
			if (r == 0.f)
				r = duration;
		}
		_ForceUpdate(r);
		return;
	}
	// Stopped before signalling, so a listener may restart the player.
	Stop();
	m_oEndSignal.Call(*this);
}

void oCCinematicPlayer::FastForwardToTimeAsap(float target)
{
	m_fFastForwardTarget = target;
	m_bFastForwardRequested = true;
}

void oCCinematicPlayer::SkipTo(float target)
{
	FastForwardToTimeAsap(target);
	// The zero step first enters and updates blocks under the playhead, then serves the request.
	_ForceUpdate(0.f);
	m_bFastForwardRequested = false; // a player not playing leaves it unserved
}

void oCCinematicPlayer::_FastForward(float target)
{
	float const p = m_oState.m_fCurTime;
	if (!(target > p) || !m_oState.m_bIsPlaying)
		return;
	float const duration = m_rCinematic.GetDuration();
	bool const toEnd = target >= duration;
	m_aEvents.Clear();
	for (oICineBloc* bloc : m_rCinematic.GetBlocs())
	{
		if (!bloc->IsEnabled())
			continue;
		float const s = bloc->GetStartTime();
		float const e = s + bloc->GetDuration();
		if (!bloc->IsEntered())
		{
			if (s < p || s > target || bloc->IgnoreBlocOnSkip())
				continue;
			m_aEvents.AddCopy(oSCinematicFastForwardEvent{true, false, bloc, s});
		}
		// From 1 to 4, a block at 3 lasting 5 is entered, updated at block time 1 and left
		// running. Going to the end completes every block, even one reaching past the duration.
		bool const partial = !toEnd && target <= e;
		m_aEvents.AddCopy(oSCinematicFastForwardEvent{false, partial, bloc, partial ? target : e});
	}
	std::stable_sort(m_aEvents.begin(), m_aEvents.end(), [](oSCinematicFastForwardEvent const& a, oSCinematicFastForwardEvent const& b) {
		if (a.m_fTime != b.m_fTime)
			return a.m_fTime < b.m_fTime;
		if (a.m_pBloc->GetLine() != b.m_pBloc->GetLine())
			return a.m_pBloc->GetLine() < b.m_pBloc->GetLine();
		// A block without length enters and exits at the same time on the same line, so entering
		// must sort first.
		return a.m_bEntering && !b.m_bEntering;
	});
	// Indexed: a block's action may append to nothing here, but may stop the
	// player, which leaves the remaining blocks exited.
	for (unsigned i = 0; i < m_aEvents.GetLength(); ++i)
	{
		oSCinematicFastForwardEvent const ev = m_aEvents[i];
		oICineBloc& bloc = *ev.m_pBloc;
		if (ev.m_bEntering)
		{
			bloc._Entering(StillTime(0.f));
			continue;
		}
		if (!bloc.IsEntered())
			continue; // something left it meanwhile
		float const d = bloc.GetDuration();
		bloc._Update(StillTime(ev.m_bPartial ? target - bloc.GetStartTime() : d));
		if (ev.m_bPartial)
			continue;
		bloc._Exiting(StillTime(d));
		bloc.OnSkip();
	}
	m_aEvents.Clear();
	if (toEnd)
	{
		Stop();
		m_oEndSignal.Call(*this);
		return;
	}
	m_oState.m_fCurTime = target;
}

void oCCinematicPlayer::Stop()
{
	// Exiting blocks receive the playhead's time as the delta; the state is reset only after they
	// have all been called.
	oSTime time;
	time.m_fDelta = m_oState.m_fCurTime;
	for (oICineBloc* bloc : m_rCinematic.GetBlocs())
		if (bloc->IsEntered())
			bloc->_Exiting(time);
	m_oState.m_bIsPlaying = false;
	m_oState.m_bIsStuck = false;
	m_oState.m_fCurTime = 0.f;
}

void oCCinematicPlayer::ApplyState(oSCinematicPlayState const& state)
{
	if (m_oState.m_bIsPlaying)
		Stop();
	if (state.m_bIsPlaying)
		Restart(state.m_bIsLooping, state.m_fCurTime, false);
	// Set last, since Stop clears the stuck flag and Restart runs only for a playing state.
	m_oState.m_bIsLooping = state.m_bIsLooping;
	m_oState.m_bIsStuck = state.m_bIsStuck;
}

void oCCinematicPlayer::SendNamedEvent(oCGameNamedEvent const& event)
{
	// Disabled blocks get the event too. The length is read each turn because a handler may change
	// the list.
	oCTVector<oICineBloc*> const& blocs = m_rCinematic.GetBlocs();
	for (unsigned i = 0; i < blocs.GetLength(); ++i)
		blocs[i]->OnEvent(event);
}
