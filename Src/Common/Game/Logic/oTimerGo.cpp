/*
 * Counts loops down on the scene clock and fires a signal as each loop ends and another after the
 * last. A run starts in _Begin, which takes a seat in the scene's timer step; the step then calls
 * _GameUpdate, and _End gives the seat back and clears the counters. The loops left, loops done,
 * run duration and time left describe the whole run, so saving and loading copy just those four
 * values.
 */
#include "Game/Logic/oTimerGo.h"

#include <cmath>

#include "Engine/Objects/oGoCategory.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oSerializer.h"
#include "Threading/oScheduler.h"

namespace
{
	// _JoinStep and _LeaveStep both name this type, so a timer leaves the same step it joined.
	typedef oCTGameAtomArrayScheduleStep<oCTimerGo, &oCTimerGo::_GameUpdate, oCTimerGo::c_iStepPriority, oCTimerGo::c_uClassId, false>
		oTTimerStep;

	// Brings a duration into the range the editor constraint also uses: 0 becomes 0.0001, 5 stays
	// 5 and 5000 becomes 1000.
	float _ClampDuration(float d)
	{
		if (!(d >= oCTimerGo::c_fMinLoopDuration))
			return oCTimerGo::c_fMinLoopDuration; // NaN, zero and negatives too
		return d > oCTimerGo::c_fMaxLoopDuration ? oCTimerGo::c_fMaxLoopDuration : d;
	}
} // namespace

void oCTimerGoState::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Timer save state");
	meta.SetVersion(oCVersion(1, 0));
	oREGISTER_ATTRIBUTE(meta, oCTimerGoState, m_uRunLoopsLeft, 142957685);
	oREGISTER_ATTRIBUTE(meta, oCTimerGoState, m_uRunLoopDone, 142957687);
	oREGISTER_ATTRIBUTE(meta, oCTimerGoState, m_fRunLoopsDuration, 142957690);
	oREGISTER_ATTRIBUTE(meta, oCTimerGoState, m_fCurrentLoopTimeLeft, 142957688);
}
oREGISTER_CLASS(oCTimerGoState)

bool oCTimerGoState::Serialize(oISerializer& s)
{
	return oISerializable::Serialize(s) && s.Serialize(m_uRunLoopsLeft, nullptr) && s.Serialize(m_uRunLoopDone, nullptr) &&
		   s.Serialize(m_fRunLoopsDuration, nullptr) && s.Serialize(m_fCurrentLoopTimeLeft, nullptr);
}

void oCTimerGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Timer");
	meta.SetVersion(oCVersion(2, 0));
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Code());
	oSGoClassIcon::Set(meta, "Editor/Icon/icon_clock.png");
	oREGISTER_ATTRIBUTE(meta, oCTimerGo, m_fLoopDuration, 8111)
	->AddConstraint(*oNew<oCTClampMetaConstraint<float>>(c_fMinLoopDuration, c_fMaxLoopDuration));
	oREGISTER_ATTRIBUTE(meta, oCTimerGo, m_uLoopsCount, 8112);
	oREGISTER_ATTRIBUTE(meta, oCTimerGo, m_bBeginOnGameStart, 8113);
	oREGISTER_ATTRIBUTE(meta, oCTimerGo, m_bLog, 8127);
	oREGISTER_METHOD(meta, oCTimerGo, Sc_IsRunning, 8114);
	oREGISTER_METHOD(meta, oCTimerGo, Sc_Begin, 8115);
	oREGISTER_METHOD(meta, oCTimerGo, Sc_GetRunLoopsTotal, 8118);
	oREGISTER_METHOD(meta, oCTimerGo, Sc_GetRunLoopsDone, 8119);
	oREGISTER_METHOD(meta, oCTimerGo, Sc_GetRunLoopsLeft, 8123);
	oREGISTER_METHOD(meta, oCTimerGo, Sc_End, 8124);
	// Stored calls name the running test by either id.
	oREGISTER_METHOD(meta, oCTimerGo, Sc_IsRunning, 8125);
	oREGISTER_METHOD(meta, oCTimerGo, Sc_AddRunLoopsLeft, c_uAddRunLoopsLeftId, "Count");
}
oREGISTER_CLASS(oCTimerGo)

oCTimerGo::~oCTimerGo() { _LeaveStep(); }

bool oCTimerGo::Serialize(oISerializer& s)
{
	// The read order is the stored order, and the first failure stops the chain, so a new field
	// needs a version check to keep old data readable.
	if (!oIImmaterialGo::Serialize(s) || !s.Serialize(m_fLoopDuration, nullptr) || !s.Serialize(m_uLoopsCount, nullptr) ||
		!s.Serialize(m_bBeginOnGameStart, nullptr) || !s.Serialize(m_bLog, nullptr) || !m_oOneLoopEndSignal.Serialize(s, nullptr) ||
		!m_oAllLoopsEndSignal.Serialize(s, nullptr))
		return false;
	// Only reading clamps; saving writes the field as it stands.
	if (!s.IsSaving())
		m_fLoopDuration = _ClampDuration(m_fLoopDuration);
	return true;
}

void oCTimerGo::OnGameRegister()
{
	oIImmaterialGo::OnGameRegister();
	m_oOneLoopEndSignal.OnGameRegister(*GetScene());
	m_oAllLoopsEndSignal.OnGameRegister(*GetScene());
}

void oCTimerGo::OnPostGameRegister()
{
	oIImmaterialGo::OnPostGameRegister();
	m_oOneLoopEndSignal.OnPostGameRegister();
	m_oAllLoopsEndSignal.OnPostGameRegister();
}

void oCTimerGo::OnGameUnregister()
{
	_LeaveStep(); // the step belongs to the scene we leave
	m_oOneLoopEndSignal.OnGameUnregister();
	m_oAllLoopsEndSignal.OnGameUnregister();
	oIImmaterialGo::OnGameUnregister();
}

void oCTimerGo::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	oIImmaterialGo::GameCheck(type, report);
	m_oOneLoopEndSignal.GameCheck(type, report, this);
	m_oAllLoopsEndSignal.GameCheck(type, report, this);
}

void oCTimerGo::GameStart()
{
	oIImmaterialGo::GameStart();
	// Clears what an earlier play session left, so a timer that doesn't begin on start, or has a
	// loops count of 0, starts out stopped.
	_End();
	if (m_bBeginOnGameStart)
		Sc_Begin();
}

void oCTimerGo::GameStop()
{
	_End();
	oIImmaterialGo::GameStop();
}

oIMetaType const* oCTimerGo::GetGoStateType() const { return oCTRegisterClass<oCTimerGoState>::MetaClass(); }

void oCTimerGo::SaveGoState(oIGoState& state) const
{
	oCTimerGoState& out = static_cast<oCTimerGoState&>(state);
	out.m_uRunLoopsLeft = m_uLoopsLeft;
	out.m_uRunLoopDone = m_uLoopsDone;
	out.m_fRunLoopsDuration = m_fRunDuration;
	out.m_fCurrentLoopTimeLeft = m_fTimeLeft;
}

void oCTimerGo::LoadGoState(oIGoState const& state)
{
	oCTimerGoState const& in = static_cast<oCTimerGoState const&>(state);
	m_uLoopsLeft = in.m_uRunLoopsLeft;
	m_uLoopsDone = in.m_uRunLoopDone;
	m_fRunDuration = in.m_fRunLoopsDuration;
	m_fTimeLeft = in.m_fCurrentLoopTimeLeft;
	// A stopped timer saves a time left of 0 and so takes no seat on loading. Neither signal fires
	// here.
	if (m_fTimeLeft > 0.0f)
		_JoinStep();
}

void oCTimerGo::_Begin(uint32_t loops, float duration)
{
	// Zero loops is no run at all: a run already going on carries on untouched.
	if (loops == 0)
		return;
	_JoinStep();
	m_uLoopsLeft = loops;
	m_uLoopsDone = 0;
	// The run keeps its own copy, so changing m_fLoopDuration mid-run has no effect until the next
	// begin.
	m_fRunDuration = duration;
	m_fTimeLeft = duration;
}

void oCTimerGo::_End()
{
	_LeaveStep();
	m_uLoopsLeft = 0;
	m_uLoopsDone = 0;
	// These are the members' initial values, so a stopped timer saves the same state as one that
	// never ran.
	m_fRunDuration = -1.0f;
	m_fTimeLeft = 0.0f;
}

void oCTimerGo::_JoinStep() { m_oSeat.Join<oTTimerStep>(GetScene(), *this); }

void oCTimerGo::_LeaveStep() { m_oSeat.Leave<oTTimerStep>(*this); }

void oCTimerGo::_GameUpdate(oSTime const&)
{
	if (m_uLoopsLeft == 0)
		return;
	// The scene's own delta, not the step's time: the same here, but the
	// scene's is the one that stands still while paused.
	m_fTimeLeft -= m_oSeat.GetScene()->GetTime().m_fDelta;
	// NaN fails every comparison, so without its own test it would end a loop on each update.
	if (m_fTimeLeft > 0.0f || std::isnan(m_fTimeLeft))
		return;
	// Both counters move before the signal is called, so the finished loop already counts as done:
	// with 3 loops, the first call sees 1 done and 2 left.
	--m_uLoopsLeft;
	++m_uLoopsDone;
	m_oOneLoopEndSignal.Call(oCGameCallSignalInfo(*this));
	if (m_uLoopsLeft != 0)
	{
		// The next loop gets the full duration: with 1 s loops, ending at -0.05 restarts at 1, not
		// 0.95.
		m_fTimeLeft = m_fRunDuration;
		return;
	}
	// The counts are still in place at this call, with every loop done and none left, and _End
	// clears them afterwards.
	m_oAllLoopsEndSignal.Call(oCGameCallSignalInfo(*this));
	_End();
}
