#include "Cinematic/oCinematicPlayer.h"

#include <algorithm>

#include "Cinematic/oCineBloc.h"
#include "Cinematic/oCinematic.h"

namespace
{
	// The part of a step from p to t that lies inside the block [s, s + d].
	oSTime BlocTime(float s, float d, float p, float t)
	{
		float const e = s + d;
		auto clamp = [&](float x) { return x <= s ? s : (x >= e ? e : x); };
		oSTime time;
		time.m_fDelta = clamp(t) - clamp(p);
		time.m_fCurrent = std::min(clamp(t) - s, d);
		return time;
	}
} // namespace

void oCCinematicPlayer::Restart(bool looping, float startTime, bool updateNow)
{
	if (m_oState.m_bPlaying)
		Stop();
	m_oState.m_fTime = startTime;
	m_oState.m_bPlaying = true;
	m_oState.m_bLooping = looping;
	if (updateNow)
		_ForceUpdate(0.f);
}

void oCCinematicPlayer::Update(oSTime const& time)
{
	if (m_oState.m_bPlaying)
		_ForceUpdate(m_oState.m_bStuck ? 0.f : time.m_fDelta);
}

void oCCinematicPlayer::_ForceUpdate(float delta)
{
	float const p = m_oState.m_fTime;
	float const duration = m_rCinematic.GetDuration();
	bool const stuckBefore = m_oState.m_bStuck;
	float const u = p + delta;
	m_oState.m_fTime = std::min(duration, u);
	oCTVector<oICineBloc*> const& blocs = m_rCinematic.GetBlocs();
	unsigned const count = blocs.GetLength();
	for (unsigned i = 0; i < count && i < blocs.GetLength(); ++i)
	{
		oICineBloc& bloc = *blocs[i];
		if (!bloc.IsEnabled())
			continue;
		float t = m_oState.m_fTime;
		float const s = bloc.GetStartTime();
		float const d = bloc.GetDuration();
		float const e = s + d;
		oSTime const blocTime = BlocTime(s, d, p, t);
		if (t >= s && e >= p && !bloc.IsEntered() && !stuckBefore && !(m_bSkipping && bloc.IgnoreBlocOnSkip()))
			bloc._Entering(blocTime);
		if (bloc.IsEntered())
			bloc._Update(blocTime);
		t = m_oState.m_fTime;
		if ((s > t || t > e) && bloc.IsEntered())
		{
			bloc.PreExitingBecauseOfTime();
			if (!m_oState.m_bStuck)
				bloc._Exiting(blocTime);
		}
	}
	if (duration == 0.f || m_oState.m_fTime < duration)
		return;
	if (m_oState.m_bLooping)
	{
		m_oState.m_fTime = 0.f;
		float r = u - duration;
		while (r > duration)
			r -= duration;
		_ForceUpdate(r);
		return;
	}
	Stop();
	m_oEndSignal.Call(*this);
}

void oCCinematicPlayer::SkipTo(float time)
{
	m_bSkipping = true;
	_ForceUpdate(std::max(0.f, time - m_oState.m_fTime));
	m_bSkipping = false;
}

void oCCinematicPlayer::Stop()
{
	oSTime time;
	time.m_fDelta = m_oState.m_fTime;
	for (oICineBloc* bloc : m_rCinematic.GetBlocs())
		if (bloc->IsEntered())
			bloc->_Exiting(time);
	m_oState.m_bPlaying = false;
	m_oState.m_bStuck = false;
	m_oState.m_fTime = 0.f;
}

void oCCinematicPlayer::SendNamedEvent(oCGameNamedEvent const& event)
{
	oCTVector<oICineBloc*> const& blocs = m_rCinematic.GetBlocs();
	for (unsigned i = 0; i < blocs.GetLength(); ++i)
		blocs[i]->OnEvent(event);
}
