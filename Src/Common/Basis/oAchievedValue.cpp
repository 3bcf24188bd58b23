/*
 * Keeps progress as a flag, a float or a counter and asks the attached achievement for completion
 * when a new value reaches the goal. The setters store the value first and ignore what TryComplete
 * returns, so progress stays even when the manager refuses. Loading restores the progress without
 * asking for completion; a later setter call or TryCompleteIfAchieved does that.
 */
#include "Basis/oAchievedValue.h"

#include <cmath>

#include "Reflection/oMetaClass.h"

void oIAchievedValue::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oIAchievedValue)

// --- flag --------------------------------------------------------------------------------

void oCAchievedBool::StaticConstructor(oCMetaClass& meta)
{
}
oREGISTER_CLASS(oCAchievedBool)

bool oCAchievedBool::Serialize(oISerializer& s)
{
	return oIAchievedValue::Serialize(s) && s.Serialize(m_bAchieved, "Achieved");
}

void oCAchievedBool::SetCurrent(bool achieved)
{
	// False only lowers the flag; a completion already accepted is not taken back.
	m_bAchieved = achieved;
	if (achieved && m_oAchievement.IsCompletedInMgr() != oCAchievement::Completed)
		m_oAchievement.TryComplete();
}

void oCAchievedBool::Clear()
{
	oIAchievedValue::Clear();
	m_bAchieved = false;
}

// --- amount -------------------------------------------------------------------------------

void oCAchievedFloat::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCAchievedFloat)

bool oCAchievedFloat::Serialize(oISerializer& s)
{
	if (!oIAchievedValue::Serialize(s) || !s.Serialize(m_fCurrent, "Current"))
		return false;
	if (!s.IsSaving())
		m_fLastReported = 0.0f;
	return true;
}

void oCAchievedFloat::SetCurrent(float value)
{
	m_fCurrent = value;
	// Comparisons with a value that is not a number are false: it never reports.
	if (value >= m_fGoal && std::fabs(value - m_fLastReported) > m_fTolerance)
	{
		// With goal 10 and tolerance 0.5, 10 reports, 10.3 is skipped and 10.6 reports again. The
		// value is recorded even if the completion is refused.
		m_fLastReported = value;
		m_oAchievement.TryComplete();
	}
}

void oCAchievedFloat::Increment(float delta)
{
	if (m_oAchievement.IsCompletedInMgr() == oCAchievement::Completed)
		return;
	SetCurrent(m_fCurrent + delta);
}

void oCAchievedFloat::Clear()
{
	oIAchievedValue::Clear();
	m_fCurrent = 0.0f;
}

// --- counter -------------------------------------------------------------------------------

void oCAchievedUInt::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCAchievedUInt)

bool oCAchievedUInt::Serialize(oISerializer& s)
{
	return oIAchievedValue::Serialize(s) && s.Serialize(m_uCurrent, "Current");
}

void oCAchievedUInt::SetCurrent(unsigned value)
{
	m_uCurrent = value;
	if (value >= m_uGoal)
		m_oAchievement.TryComplete();
}

void oCAchievedUInt::Increment(unsigned count)
{
	// The count stops once completed: with goal 10, 9 plus 3 gives 12 and asks; after acceptance,
	// further calls leave it at 12.
	if (m_oAchievement.IsCompletedInMgr() == oCAchievement::Completed)
		return;
	m_uCurrent += count;
	if (m_uCurrent >= m_uGoal)
		m_oAchievement.TryComplete();
}

void oCAchievedUInt::Clear()
{
	oIAchievedValue::Clear();
	m_uCurrent = 0;
}

void oCAchievedUInt::Dbg_ForceAchieved()
{
	// Set directly, because Increment returns early on a completed achievement.
	m_uCurrent = m_uGoal;
	m_oAchievement.TryComplete();
}
