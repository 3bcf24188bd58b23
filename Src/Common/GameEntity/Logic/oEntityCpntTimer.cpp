/*
 * Counts a duration down in the pre-update and turns each end of a loop into an activation of
 * other components and a set of published values. The settings hold the pickers and read older
 * saved forms; Link binds them to listeners and target pointers, which the component needs before
 * it can be activated. InternActivate takes the first duration and the loop count, then _Update
 * spends the frame time, and the _Publish methods send the results. These share one value union,
 * so each fills it just before its own call.
 */
#include "GameEntity/Logic/oEntityCpntTimer.h"

#include <cmath>
#include <cstdio>

#include "Basis/oGameReport.h"
#include "GameEntity/oEntity.h"
#include "Kernel/Numbers/oRandom.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Strings/oFormat.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"

void oCEntityCpntTimerSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Timer");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::Clock);
	meta.SetHelp(oCTStrLiteral<char>("While activated, activates a cpnt each tick of a loop.\t\t\t\t\t\t\nIf a loop count is set, auto-deactivates when reached."));
}
oREGISTER_CLASS(oCEntityCpntTimerSettings)

oCEntityCpntTimerSettings::oCEntityCpntTimerSettings()
{
	// The type of each literal matches the getter that reads the value later: GetFloat, GetInt and
	// GetBool. An untouched timer runs one loop of three seconds.
	m_oLoopDuration.SetOwnerAndDefaultValue(*this, 3.f);
	m_oLoopCount.SetOwnerAndDefaultValue(*this, 1);
	m_oStopValue.SetOwnerAndDefaultValue(*this, false);
	m_oTickTarget.SetOwner(*this);
	m_oEndTarget.SetOwner(*this);
}

oIMetaClass const* oCEntityCpntTimerSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntTimer>::MetaClass(); }

bool oCEntityCpntTimerSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// Saving takes the current minor, so every newer field below is written and the old forms are
	// skipped. A minor 4 file, for example, reads the count as an unsigned but the duration as a
	// picker.
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!saving && minor <= 3)
	{
		float duration = 0.f;
		if (!s.Serialize(duration, "m_fLoopDuration"))
			return false;
		// The old plain number becomes the picker's default value, so the rest of the code knows a
		// single form.
		m_oLoopDuration.GrabDefaultValue().SetValue(duration);
	}
	if (minor >= 1 && !s.Serialize(m_fRandomVariation, "m_fRandomVariation"))
		return false;
	if (!saving && minor <= 4)
	{
		unsigned count = 0;
		if (!s.Serialize(count, "m_uLoopCount"))
			return false;
		m_oLoopCount.GrabDefaultValue().SetValue(int(count));
	}
	if (!s.Serialize(m_oTickTarget, "m_oTickTarget") || !s.Serialize(m_oEndTarget, "m_oEndTarget"))
		return false;
	// These fields are read in the order in which they are written; a new one needs a higher minor
	// and its own test, or older files would be asked for data they do not hold.
	if ((minor >= 2 && !s.Serialize(m_oStopValue, "m_oStopValue")) || (minor >= 3 && !s.Serialize(m_bUnscaledTime, "m_bUnscaledTime")) ||
		(minor >= 4 && !s.Serialize(m_oLoopDuration, "m_oLoopDuration")) || (minor >= 5 && !s.Serialize(m_oLoopCount, "m_oLoopCount")))
		return false;
	// This covers the stored numbers alone. A duration that arrives through the listener is tested
	// at activation.
	if (!saving && (std::isnan(m_fRandomVariation) || std::isnan(m_oLoopDuration.GetDefaultValue().GetFloat())))
	{
		oReportError("Entity", "a timer holds a duration or a variation that is not a number: it is not read");
		return false;
	}
	return true;
}

void oCEntityCpntTimerSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	// Register and unregister walk the same pickers, so a new one has to be added to both methods.
	// The base is registered first and unregistered last.
	for (oCEntityCpntValuePicker* value : {&m_oLoopDuration, &m_oLoopCount, &m_oStopValue})
		value->OnGameRegister();
	m_oTickTarget.OnGameRegister();
	m_oEndTarget.OnGameRegister();
}

void oCEntityCpntTimerSettings::OnGameUnregister(oCEntitySettings& owner)
{
	for (oCEntityCpntValuePicker* value : {&m_oLoopDuration, &m_oLoopCount, &m_oStopValue})
		value->OnGameUnregister();
	m_oTickTarget.OnGameUnregister();
	m_oEndTarget.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCEntityCpntTimerSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	oIEntityCpntSettings::GameCheck(type, report, owner);
	if (type != oSGameCheck::PreStart)
		return;
	// Without both a component name and a signal id, nothing can change the stop value, and a
	// default of true would make _Update return early every time.
	bool const unpicked = m_oStopValue.GetCpntName().IsEmpty() || m_oStopValue.GetSignalId() == -1;
	if (unpicked && m_oStopValue.GetDefaultValue().GetBool())
		report.AddEntry(oSGameReportLevel::Error,
			oCTFormat<char>(
				oCTStrLiteral<char>("oCEntityCpntTimer ({}) : StopTimer Value has no picker and a default value set at true. Timer will not work."),
				GetCpntId().GetName()),
			0, owner.GetGoOwner());
}

// --- component --------------------------------------------------------------------------------

void oCEntityCpntTimer::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntTimer)

void oCEntityCpntTimer::FormatRemaining(float seconds, oCTString<char>& out)
{
	// Truncated; below zero, and for what is no number, nothing is left.
	int const total = seconds > 0.f ? (seconds < 6000000.f ? int(seconds) : 5999999) : 0;
	// The cap of 5999999 seconds gives "99999:59", eight characters, so the buffer holds any
	// result and the returned length is the true one. 125.9 seconds give "02:05". Capping before
	// the cast also matters because converting a float outside the range of int is undefined.
	char text[32];
	int const length = std::snprintf(text, sizeof(text), "%02d:%02d", total / 60, total % 60);
	out = oCTStr<char>(text, uint32_t(length));
}

void oCEntityCpntTimer::Link()
{
	oIEntityCpnt::Link();
	oCEntityCpntTimerSettings const& settings = _Settings();
	m_pTickTarget = settings.m_oTickTarget.GetCpnt(GrabEntity());
	m_pEndTarget = settings.m_oEndTarget.GetCpnt(GrabEntity());
	m_oStop.Init(GrabEntity(), settings.m_oStopValue);
	m_oDuration.Init(GrabEntity(), settings.m_oLoopDuration);
	m_oCount.Init(GrabEntity(), settings.m_oLoopCount);
}

void oCEntityCpntTimer::Unlink()
{
	m_pTickTarget = m_pEndTarget = nullptr;
	m_oStop.Destroy();
	m_oDuration.Destroy();
	m_oCount.Destroy();
	oIEntityCpnt::Unlink();
}

oTEntityValueSignal* oCEntityCpntTimer::GrabValueSignal(int id)
{
	switch (id)
	{
	case c_iProgressSignalId: return &m_oProgress;
	case c_iLoopsDoneSignalId: return &m_oLoopsDone;
	case c_iRemainingTextSignalId: return &m_oRemainingText;
	default: return oIEntityCpnt::GrabValueSignal(id);
	}
}

float oCEntityCpntTimer::_ComputeLoopDuration() const
{
	float const duration = m_oDuration.GetValue().GetFloat();
	float const variation = _Settings().m_fRandomVariation;
	// Written as a negation so that a NaN variation, like zero or a negative one, leaves the
	// duration as it is.
	if (!(variation > 0.f))
		return duration;
	// The result lies from duration - variation up to just below duration + variation. With 3 and
	// 0.5, a remainder of 0 gives 2.5, 500 gives 3 and 999 gives 3.499.
	return duration + float(oRand() % 1000) * 0.001f * 2.f * variation - variation;
}

void oCEntityCpntTimer::InternActivate()
{
	m_fLoopDuration = m_fRemaining = _ComputeLoopDuration();
	// The count is taken once per activation, so a later change waits for the next one; the
	// duration is taken again for each loop.
	m_iLoopCount = m_oCount.GetValue().GetInt();
	m_iLoopsDone = 0;
	m_oValue.SetValue(0.f);
	m_oProgress.Call(m_oValue);
	_PublishLoops();
	_PublishRemaining();
	ConnectToPreUpdate(c_iUpdatePriority);
	// Not a positive length (a NaN neither): no loop can end.
	if (!(m_fLoopDuration > 0.f))
		AutoDeactivate();
}

void oCEntityCpntTimer::InternDeactivate()
{
	if (IsConnectedToPreUpdate())
		DisconnectToPreUpdate(c_iUpdatePriority);
}

void oCEntityCpntTimer::PreUpdate(oSTime const& time) { _Update(_Settings().m_bUnscaledTime ? GetLastTime().m_fDelta : time.m_fDelta); }

void oCEntityCpntTimer::_Update(float delta)
{
	// While stopped, no time is spent and nothing is published; the countdown resumes from the
	// same remaining time.
	if (m_oStop.GetValue().GetBool())
		return;
	m_fRemaining -= delta;
	if (m_fRemaining <= 0.f)
	{
		float const next = _ComputeLoopDuration();
		m_fLoopDuration = next;
		// Adding instead of assigning keeps the overshoot: 0.1 left and a delta of 0.3 give -0.2,
		// and a next loop of 3 then starts at 2.8.
		m_fRemaining += next;
		SafeActivateCpnt(m_pTickTarget);
		if (m_iLoopCount != 0)
		{
			++m_iLoopsDone;
			_PublishLoops();
			// The last loop activates the tick target as well, before the end target. A negative
			// count ends after the first loop, since 1 is already above it.
			if (m_iLoopsDone >= m_iLoopCount)
			{
				// Zero makes the two publishing calls below, which still run in this last update,
				// send progress 1 and "00:00" instead of the start of another loop.
				m_fRemaining = 0.f;
				SafeDeactivate(this);
				SafeActivateCpnt(m_pEndTarget);
			}
		}
	}
	_PublishProgress();
	_PublishRemaining();
}

void oCEntityCpntTimer::_PublishProgress()
{
	// A loop that is not positive long is over as soon as it starts.
	m_oValue.SetValue(m_fLoopDuration > 0.f ? 1.f - m_fRemaining / m_fLoopDuration : 1.f);
	m_oProgress.Call(m_oValue);
}

void oCEntityCpntTimer::_PublishLoops()
{
	m_oValue.SetValue(m_iLoopsDone);
	m_oLoopsDone.Call(m_oValue);
}

void oCEntityCpntTimer::_PublishRemaining()
{
	// The text is built only when someone listens, which spares the formatting in each update.
	if (m_oRemainingText.IsEmpty())
		return;
	oCTString<char> text;
	FormatRemaining(m_fRemaining, text);
	m_oValue.SetValue(text);
	m_oRemainingText.Call(m_oValue);
}
